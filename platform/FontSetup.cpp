#include "platform/FontSetup.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>

namespace zolt {

void RegisterFontSubstitutions() {
  // The face names the settings file stores, and the installed faces that stand in for them.
  QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
  QFont::insertSubstitution(QStringLiteral("Century Gothic"), QStringLiteral("URW Gothic"));
  QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
  QFont::insertSubstitution(QStringLiteral("Small Fonts"), QStringLiteral("DejaVu Sans"));
  QString desktopFamily = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  if (desktopFamily.isEmpty() || desktopFamily == QLatin1String("System")) {
    desktopFamily = QStringLiteral("DejaVu Sans");
  }
  QFont::insertSubstitution(QStringLiteral("System"), desktopFamily);
}

}  // namespace zolt
