/*
 * Translates between a number and the checked button of a group box, reading and setting over the
 * same list of child buttons.
 */
#include "platform/RadioGroup.h"

#include <QGroupBox>
#include <QRadioButton>

namespace zolt {
namespace {

// Buttons inside nested widgets are left out, so they do not shift the numbering.
QList<QRadioButton*> ButtonsOf(const QGroupBox* group) {
  return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

int RadioItemIndex(const QGroupBox* group) {
  const QList<QRadioButton*> buttons = ButtonsOf(group);
  for (int i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return i;
  return -1;
}

void SetRadioItemIndex(QGroupBox* group, int index) {
  const QList<QRadioButton*> buttons = ButtonsOf(group);
  if (index >= buttons.size()) index = int(buttons.size()) - 1;
  for (int i = 0; i < buttons.size(); ++i) {
    // Exclusive buttons cannot all be unchecked: lift the rule while setting them.
    buttons[i]->setAutoExclusive(false);
    // With index -1 no i matches, so every button ends up unchecked.
    buttons[i]->setChecked(i == index);
    buttons[i]->setAutoExclusive(true);
  }
}

}  // namespace zolt
