#include "settings/CommonDialogs.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ColorsQt.h"
#include "platform/UiText.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

// A family name without the foundry the font database may add: "URW Gothic [UKWN]".
QStringView FamilyName(const QString& family) {
  return QStringView(family).left(family.indexOf(QLatin1String(" [")));
}

bool SameFamily(const QString& a, const QString& b) {
  return FamilyName(a).compare(FamilyName(b), Qt::CaseInsensitive) == 0;
}

// The installed face a stored face name is shown as: itself when installed, else the
// installed face registered to stand in for it.
QString InstalledFamily(const QString& face) {
  const QStringList families = QFontDatabase::families();
  for (const QString& candidate : {face, QFont::substitute(face)})
    for (const QString& family : families)
      if (SameFamily(family, candidate)) return family;
  return face;
}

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

  auto* chooser = new QFontDialog(&dialog);
  chooser->setObjectName(QStringLiteral("FontChooser"));
  chooser->setWindowFlags(Qt::Widget);
  chooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  QFont shown(InstalledFamily(QStringFromSjis(Font.face)));
  if (Font.size > 0) shown.setPointSize(Font.size);
  shown.setBold(Font.bold);
  shown.setItalic(Font.italic);
  chooser->setCurrentFont(shown);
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
  // Each part changes only when the user changed it.
  const QFont chosen = chooser->currentFont();
  if (!SameFamily(chosen.family(), initial.family())) Font.face = SjisFromQString(chosen.family());
  if (chosen.pointSize() > 0 && chosen.pointSize() != initial.pointSize()) {
    Font.size = int16_t(chosen.pointSize());
  }
  if (chosen.bold() != initial.bold()) Font.bold = chosen.bold();
  if (chosen.italic() != initial.italic()) Font.italic = chosen.italic();
  Font.color = color.Color;
  return true;
}

}  // namespace zolt
