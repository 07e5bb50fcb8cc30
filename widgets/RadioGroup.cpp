#include "widgets/RadioGroup.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVariant>
#include <algorithm>

namespace zolt {
namespace {

QList<QRadioButton*> ButtonsOf(const QGroupBox* group) {
  return group->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Tab into the group lands on the checked button, as into the old radio group; the arrow
// keys move among the buttons. With none checked, on the first.
void KeepTabOnChecked(const QList<QRadioButton*>& buttons) {
  const bool anyChecked =
      std::any_of(buttons.begin(), buttons.end(), [](QRadioButton* b) { return b->isChecked(); });
  for (int i = 0; i < buttons.size(); ++i) {
    const bool tabStop = anyChecked ? buttons[i]->isChecked() : i == 0;
    buttons[i]->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
  }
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
    buttons[i]->setChecked(i == index);
    buttons[i]->setAutoExclusive(true);
  }
  KeepTabOnChecked(buttons);
  // A click or an arrow key moves the tab stop along with the check.
  if (group->property("zoltTabOnChecked").toBool()) return;
  group->setProperty("zoltTabOnChecked", true);
  for (QRadioButton* button : buttons) {
    QObject::connect(button, &QRadioButton::toggled, group,
                     [group] { KeepTabOnChecked(ButtonsOf(group)); });
  }
}

}  // namespace zolt
