// The display-free rules of the settings dialog.
#include "settings/settings_dialog.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace zolt {
namespace {

TEST(KeptSelection, RemembersWhileTheItemIsThereElseTakesTheLastOrNone) {
  const struct {
    int32_t remembered;
    std::size_t count;
    int32_t kept;
  } cases[] = {
      {2, 5, 2},    // still there
      {2, 3, 2},    // the last item
      {2, 2, 1},    // the last two deleted around the third-to-last: the new last
      {4, 3, 2},    // beyond the end
      {0, 0, -1},   // an empty list: none
      {3, 0, -1},   // every line deleted
      {-1, 4, -1},  // nothing was selected: nothing is
      {-1, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeptSelection(c.remembered, c.count), c.kept) << c.remembered << " of " << c.count;
  }
}

TEST(PhrasesOfLines, EveryLineOnePhraseAndTheLastLineBreakEndsNoLine) {
  const struct {
    const char* text;
    std::vector<std::string> phrases;
  } cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\nb\n\n", {"a", "b", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PhrasesOfLines(c.text), c.phrases) << c.text;
    EXPECT_EQ(PhrasesOfLines(LinesOfPhrases(c.phrases)), c.phrases) << c.text;
  }
  // Cut to 255 bytes, as ZOLT.DAT reads a line back.
  EXPECT_EQ(PhrasesOfLines(std::string(300, 'x')), std::vector<std::string>{std::string(255, 'x')});
}

TEST(SpinEditValue, NumbersIntoTheRangeAnythingElseTheMinimum) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"180", 180}, {"5", 30}, {"30", 30},  {"600", 600}, {"601", 600}, {"99999999999", 30},
      {"", 30},     {"-", 30}, {"abc", 30}, {"-40", 30},  {" 45 ", 45},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SpinEditValue(c.text, kStartDelayMin, kStartDelayMax), c.value) << c.text;
  }
  EXPECT_EQ(SpinEditValue("0", kSpeedMin, kSpeedMax), 1);
  EXPECT_EQ(SpinEditValue("11", kSpeedMin, kSpeedMax), 10);
}

TEST(BarPageDefaults, FontSizesByScreenWidthAndTheRestOfThePage) {
  for (const auto& [width, size] : {std::pair{640, 22}, {700, 22}, {701, 28}, {1024, 28}}) {
    const BarPageValues d = BarPageDefaults(width);
    EXPECT_EQ(d.BarFont, (FontSpec{Sjis("ＭＳ 明朝"), int16_t(size), 0xFF00FF, true, false}))
        << width;
    EXPECT_EQ(d.ClockFont, (FontSpec{"Century Gothic", int16_t(size - 1), 0xFFFF00, true, false}))
        << width;
  }
  const BarPageValues d = BarPageDefaults(640);
  EXPECT_EQ(d.BarColor, -16);
  EXPECT_EQ(d.ClkColor, 0x800000);
  EXPECT_TRUE(d.Pattern);
  EXPECT_EQ(d.PatternFile, "mrbl_r8.bmp");
  EXPECT_EQ(d.BarStyle, 0);
  EXPECT_EQ(d.DrawMode, 0);
  EXPECT_EQ(d.DspMode, 0);
}

}  // namespace
}  // namespace zolt
