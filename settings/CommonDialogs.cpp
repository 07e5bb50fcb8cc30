/*
 * Runs Qt's own colour dialog modally on the stored colour and writes a new pick back.
 */
#include "settings/CommonDialogs.h"

#include <QColorDialog>

#include "widgets/ColorsQt.h"
#include "widgets/UiText.h"

namespace zolt {

bool ColorDialog::Execute(QWidget* parent) {
  const QColor shown = ColorFromSetting(Color);
  QColorDialog dialog(shown, parent);
  dialog.setObjectName(QStringLiteral("ColorDialog"));
  dialog.setWindowTitle(UiText("色の設定"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor picked = dialog.selectedColor();
  // Compared by rgb(), since QColor's == also tells apart equal colours held in different specs.
  if (picked.rgb() != shown.rgb()) Color = SettingFromColor(picked);
  return true;
}

}  // namespace zolt
