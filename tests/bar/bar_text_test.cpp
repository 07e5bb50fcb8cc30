#include "bar/bar_text.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace zolt {
namespace {

AbsenceParams Phrases(const char* dest) {
  AbsenceParams params;
  params.HeaderText = Sjis("私は");
  params.DestText = Sjis(dest);
  params.FooterText = Sjis("にいます");
  return params;
}

TEST(BarText, ComposeTakesCreditDateLineDollarOrThreePhrases) {
  const auto dateLine = [] { return Sjis("令和８年１２月２０日"); };
  struct Case {
    const char* dest;
    std::string expected;
    bool dateLineShown;
  } cases[] = {
      {"", CreditLine(), false},
      {"日付表示", Sjis("令和８年１２月２０日"), true},
      {"$会議中です", Sjis("会議中です"), false},
      {"食堂", Sjis("私は食堂にいます"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest);
    const ComposedText composed = ComposeBarText(Phrases(c.dest), dateLine);
    EXPECT_EQ(composed.barText, c.expected);
    EXPECT_EQ(composed.dateLineShown, c.dateLineShown);
  }
}

// A text cut to the 255 bytes of a line says so with "…", and the cut falls at a whole
// character: the footer it drops shows as the mark.
TEST(BarText, ACutTextEndsInAnEllipsisWithinTheLimit) {
  const auto dateLine = [] { return std::string(); };
  const std::string ellipsis = Sjis("…");
  struct Case {
    std::string header;
    std::string dest;
    std::string expected;
  } cases[] = {
      // 253 bytes of "a" then a two-byte character: the character goes whole.
      {std::string(253, 'a'), Sjis("食堂"), std::string(253, 'a') + ellipsis},
      // One byte short of a character at the cut: that byte is not split off it.
      {std::string(252, 'a'), Sjis("食堂"), std::string(252, 'a') + ellipsis},
      // Exactly 255 bytes: nothing cut, no mark.
      {std::string(243, 'a'), Sjis("食堂"), std::string(243, 'a') + Sjis("食堂にいます")},
      {"", "$" + std::string(254, 'b'), std::string(254, 'b')},
  };
  for (const Case& c : cases) {
    AbsenceParams params = Phrases("");
    params.HeaderText = c.header;
    params.DestText = c.dest;
    const std::string text = ComposeBarText(params, dateLine).barText;
    EXPECT_EQ(text, c.expected) << c.header.size();
    EXPECT_LE(text.size(), 255u);
  }
}

TEST(BarText, ClockShowsReturnTimeOnlyWithDisplayOnAndNoSaver) {
  AbsenceParams params;
  params.ReturnHour = 9;
  params.ReturnMinute = 5;
  struct Case {
    int16_t dspMode;
    bool saver;
    const char* text;
    bool label;
  } cases[] = {{0, false, "12:34", false},
               {1, false, " 9:05", true},
               {1, true, "12:34", false},
               {0, true, "12:34", false}};
  for (const Case& c : cases) {
    params.DspMode = c.dspMode;
    params.SaverFlag = c.saver;
    // The six-character time shows that only "12:34" is kept.
    const ClockText clock = GetClockText(params, "12:345");
    EXPECT_EQ(clock.text, c.text) << c.dspMode << c.saver;
    EXPECT_EQ(clock.returnLabel, c.label) << c.dspMode << c.saver;
  }
}

TEST(BarText, BarAndClockBoxGeometry) {
  EXPECT_EQ(BarHeight(40, 20), 70);
  EXPECT_EQ(BarHeight(10, 20), 55);  // high enough for the clock's text + 10 in its box
  EXPECT_EQ(BarWidth(100, 260, 40, false), 430);
  // A narrow full-width space would bring the text within 8 of the clock box: wider.
  EXPECT_EQ(BarWidth(100, 260, 10, false), 16 + 260 + 8 + 120 + 12);
  EXPECT_EQ(BarWidth(100, 260, 10, true), 16 + 260 + 8 + 124 + 12);
  EXPECT_EQ(TextRoom(430, 100, 40, false), 260);
  EXPECT_EQ(BarTextRect(430, 70), QRect(8, 8, 414, 54));
  EXPECT_EQ(ClockBoxHeight(70, 70), 46);
  EXPECT_EQ(ClockBoxTop(70, 46), 12);
  // Beside three lines the box of a one-line bar, centred.
  EXPECT_EQ(ClockBoxHeight(150, 70), 46);
  EXPECT_EQ(ClockBoxTop(150, 46), 52);
  // The label sits across the upper edge of the clock box.
  EXPECT_EQ(LabelRect(12, 60, 11, 14), QRect(0, 7, 66, 13));

  for (bool italic : {false, true}) {
    SCOPED_TRACE(italic);
    BarLayout layout;
    layout.width = 430;
    layout.clockBox = QRect(0, 12, 10, 46);
    layout.returnLabel = QRect(0, 7, 66, 13);
    PlaceClockBox(layout, 100, italic);
    const int width = italic ? 124 : 120;  // 4 wider
    EXPECT_EQ(layout.clockBox.width(), width);
    EXPECT_EQ(layout.clockBox.left(), 430 - width - 12);
    EXPECT_EQ(layout.returnLabel.left(), width / 2 + layout.clockBox.left() - 33);
    EXPECT_EQ(ClockLeft(italic), italic ? 2 : 5);  // 3 further left
  }
}

TEST(BarText, ShrinkingStopsWhenItFitsOrAtTheFloor) {
  // The predicate answers true while the text is too big; 20 is the first size it accepts.
  EXPECT_EQ(ShrinkFontSize(28, 6, [](int size) { return size > 20; }), 20);
  EXPECT_EQ(ShrinkFontSize(28, 6, [](int) { return true; }), 6);
  // A start already below the floor is returned unchanged, not raised to 6.
  EXPECT_EQ(ShrinkFontSize(3, 6, [](int) { return true; }), 3);
}

}  // namespace
}  // namespace zolt
