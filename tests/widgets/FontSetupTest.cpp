#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

#include "platform/sjis.h"
#include "widgets/FontSetup.h"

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

// A settings record names the installed face itself, so the font matcher has nothing to
// look for; an empty face keeps the default family; a record comes back from its font.
TEST(FontSetup, SettingsRecordAndFontConvertBothWays) {
  const FontSpec mincho{Sjis("ＭＳ 明朝"), 28, 255, true, false};
  const QFont font = QFontOf(mincho);
  EXPECT_EQ(font.family(), InstalledFace(QString::fromUtf8("ＭＳ 明朝")));
  if (QFontDatabase::hasFamily(QStringLiteral("IPAMincho"))) {
    EXPECT_EQ(font.family().toStdString().rfind("IPAMincho", 0), 0u) << font.family().toStdString();
  }
  EXPECT_EQ(font.pointSize(), 28);
  EXPECT_TRUE(font.bold());
  EXPECT_FALSE(font.italic());
  EXPECT_EQ(FontSpecFromFont(font, 255),
            (FontSpec{SjisFromQString(font.family()), 28, 255, true, false}));

  const QFont plain = QFontOf(FontSpec{"", 0, 0, false, true});
  EXPECT_EQ(plain.family(), QFont().family());
  EXPECT_EQ(plain.pointSize(), 1);  // a size below one point is one point
  EXPECT_TRUE(plain.italic());

  // A face that is installed, or has no substitute, is named as it is.
  EXPECT_EQ(InstalledFace(QStringLiteral("NoSuchFace")), QStringLiteral("NoSuchFace"));
}

}  // namespace
}  // namespace zolt
