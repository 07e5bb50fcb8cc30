#include "settings/CommonDialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ColorsQt.h"
#include "platform/FontSetup.h"
#include "platform/TitleBar.h"
#include "platform/UiText.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

void ShowSwatch(QPushButton* button, const QColor& color) {
  QPixmap swatch(32, 14);
  swatch.fill(color);
  button->setIcon(QIcon(swatch));
  button->setIconSize(swatch.size());
}

}  // namespace

bool ColorDialog::Execute(QWidget* parent) {
  const QColor shown = ColorFromSetting(Color);
  QColorDialog dialog(shown, parent);
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  dialog.setWindowTitle(UiText("色の設定"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor picked = dialog.selectedColor();
  if (picked.rgb() != shown.rgb()) Color = SettingFromColor(picked);
  return true;
}

bool FontDialog::Execute(QWidget* parent) {
  QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                             Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog.setObjectName(QStringLiteral("FontDialog"));
  dialog.setWindowTitle(UiText("フォント"));
  TellTitleBarButtons(&dialog);

  auto* chooser = new QFontDialog(&dialog);
  chooser->setObjectName(QStringLiteral("FontChooser"));
  chooser->setWindowFlags(Qt::Widget);
  chooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  chooser->setSizeGripEnabled(false);
  // A stored face that is not installed shows as the face that stands in for it.
  chooser->setCurrentFont(QFontOf(Font));
  // What the chooser shows of the font: a face without a bold style shows regular.
  const QFont initial = chooser->currentFont();

  ColorDialog color{Font.color};
  auto* colorLabel = new QLabel(UiText("色:"), &dialog);
  auto* colorButton = new QPushButton(&dialog);
  colorButton->setObjectName(QStringLiteral("FontColor"));
  ShowSwatch(colorButton, ColorFromSetting(color.Color));
  QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
    if (color.Execute(&dialog)) ShowSwatch(colorButton, ColorFromSetting(color.Color));
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(UiText("キャンセル"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(colorLabel);
  colorRow->addWidget(colorButton);
  colorRow->addStretch();
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(chooser);
  layout->addLayout(colorRow);
  layout->addWidget(buttons);

  if (dialog.exec() != QDialog::Accepted) return false;
  // Face, size, bold and italic each change only when the user changed them.
  const QFont chosen = chooser->currentFont();
  if (chosen.family() != initial.family()) Font.face = FontSpecFromFont(chosen, Font.color).face;
  if (chosen.pointSize() > 0 && chosen.pointSize() != initial.pointSize()) {
    Font.size = int16_t(chosen.pointSize());
  }
  if (chosen.bold() != initial.bold()) Font.bold = chosen.bold();
  if (chosen.italic() != initial.italic()) Font.italic = chosen.italic();
  Font.color = color.Color;
  return true;
}

}  // namespace zolt
