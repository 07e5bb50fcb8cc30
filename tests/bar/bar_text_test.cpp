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
  AbsenceParams longParams = Phrases("食堂");
  longParams.HeaderText = std::string(250, 'a');
  EXPECT_EQ(ComposeBarText(longParams, dateLine).barText.size(), 255u);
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
    const ClockText clock = GetClockText(params, "12:345");
    EXPECT_EQ(clock.text, c.text) << c.dspMode << c.saver;
    EXPECT_EQ(clock.returnLabel, c.label) << c.dspMode << c.saver;
  }
}

TEST(BarText, BarAndClockBoxGeometry) {
  EXPECT_EQ(BarHeight(40), 70);
  EXPECT_EQ(BarWidth(100, 300), 430);
  EXPECT_EQ(BarTextRect(430, 70), QRect(8, 8, 414, 54));
  EXPECT_EQ(ClockBoxHeight(70), 46);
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
  EXPECT_EQ(ShrinkFontSize(28, 6, [](int size) { return size > 20; }), 20);
  EXPECT_EQ(ShrinkFontSize(28, 6, [](int) { return true; }), 6);
  EXPECT_EQ(ShrinkFontSize(3, 6, [](int) { return true; }), 3);
}

}  // namespace
}  // namespace zolt
