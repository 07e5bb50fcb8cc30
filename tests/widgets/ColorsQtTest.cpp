/*
 * Checks how a stored integer setting becomes a colour and back. A negative setting picks a system
 * colour, which is looked up in the application palette; others carry packed red, green and blue.
 * The fixture installs a marked palette before each test and puts the old one back after it, and
 * the expected system colours are read through Role from that same palette.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/colors.h"
#include "widgets/ColorsQt.h"

namespace zolt {
namespace {

// A palette where every role has its own colour, so a wrong role shows.
class ColorsQtTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = QGuiApplication::palette();
    QPalette palette;
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
      if (role == QPalette::NoRole) continue;
      for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Green tells the role and red the group: Highlight (12) in Active (0) gives (0, 96, 99),
        // Text (6) in Disabled (1) gives (10, 48, 99).
        palette.setColor(group, QPalette::ColorRole(role), QColor(group * 10, role * 8, 99));
      }
    }
    QGuiApplication::setPalette(palette);
  }
  void TearDown() override { QGuiApplication::setPalette(saved_); }

  static QColor Role(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) {
    return QGuiApplication::palette().color(group, role);
  }

 private:
  QPalette saved_;
};

TEST_F(ColorsQtTest, SystemColoursComeFromThePalette) {
  struct Case {
    // System colours are stored as -(index + 1), so -24 means index 23. For INT32_MIN, -(setting +
    // 1) is 2147483647, while negating first would overflow.
    int32_t setting;
    QPalette::ColorRole role;
    QPalette::ColorGroup group;
  } cases[] = {
      {kButtonFaceSetting, QPalette::Button, QPalette::Active},
      {-(kColorHighlight + 1), QPalette::Highlight, QPalette::Active},
      {-(kColorHighlightText + 1), QPalette::HighlightedText, QPalette::Active},
      {-(kColorWindowText + 1), QPalette::WindowText, QPalette::Active},
      {-(kColorWindow + 1), QPalette::Base, QPalette::Active},
      {-(kColorBtnShadow + 1), QPalette::Dark, QPalette::Active},
      {-(kColorBtnHighlight + 1), QPalette::Light, QPalette::Active},
      {-(kColorBtnText + 1), QPalette::ButtonText, QPalette::Active},
      {-(kColorGrayText + 1), QPalette::Text, QPalette::Disabled},
      {-24, QPalette::ToolTipText, QPalette::Active},
      {-26, QPalette::Button, QPalette::Active},    // an index with no colour
      {-1000, QPalette::Button, QPalette::Active},  // beyond the list
      {INT32_MIN, QPalette::Button, QPalette::Active},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColorFromSetting(c.setting), Role(c.role, c.group)) << c.setting;
    // The role alone can't tell disabled Text from active Text; the colour checks before and after
    // this one see the group.
    EXPECT_EQ(PaletteRoleOfSystemColor(SystemColorIndex(c.setting)), c.role) << c.setting;
    EXPECT_EQ(ColorOfSystemIndex(SystemColorIndex(c.setting)), Role(c.role, c.group)) << c.setting;
  }
}

TEST_F(ColorsQtTest, PackedRgbBothWays) {
  EXPECT_EQ(ColorFromSetting(0), QColor(0, 0, 0));
  EXPECT_EQ(ColorFromSetting(255), QColor(255, 0, 0));  // red is the low byte
  EXPECT_EQ(ColorFromSetting(0x00C08040), QColor(0x40, 0x80, 0xC0));
  EXPECT_EQ(ColorFromSetting(0x7FFFFFFF), QColor(255, 255, 255));  // the high byte is ignored
  EXPECT_EQ(SettingFromColor(QColor(0x40, 0x80, 0xC0)), 0x00C08040);
  // Hue 0 at full saturation and value is pure red, so an HSV colour has to be turned into RGB
  // before packing.
  EXPECT_EQ(SettingFromColor(QColor::fromHsv(0, 255, 255)), 255);
  EXPECT_EQ(UnpackRgb(PackRgb(1, 2, 3)), (Rgb{1, 2, 3}));
}

}  // namespace
}  // namespace zolt
