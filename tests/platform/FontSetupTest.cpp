#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include "platform/FontSetup.h"

namespace zolt {
namespace {

// The test program's entry registers the substitutions, as the program's entry does.
TEST(FontSetup, SettingsFacesResolveToInstalledFonts) {
  struct Case {
    const char* face;
    const char* installed;
  } cases[] = {
      {"ＭＳ 明朝", "IPAMincho"},       {"ＭＳ ゴシック", "IPAGothic"},
      {"Century Gothic", "URW Gothic"}, {"Arial", "Liberation Sans"},
      {"Small Fonts", "DejaVu Sans"},
  };
  for (const Case& c : cases) {
    QString face = QString::fromUtf8(c.face);
    // Qt keeps substitutes in lower case.
    EXPECT_EQ(QFont::substitute(face).toLower().toStdString(),
              QString::fromUtf8(c.installed).toLower().toStdString())
        << c.face;
    if (!QFontDatabase::hasFamily(QString::fromUtf8(c.installed))) continue;
    // The family may carry its foundry: "URW Gothic [UKWN]".
    std::string matched = QFontInfo(QFont(face, 12)).family().toStdString();
    EXPECT_EQ(matched.rfind(c.installed, 0), 0u) << c.face << " -> " << matched;
  }
  QString desktop = QFont::substitute(QStringLiteral("System"));
  EXPECT_FALSE(desktop.isEmpty());
  EXPECT_NE(desktop, QStringLiteral("System"));
}

}  // namespace
}  // namespace zolt
