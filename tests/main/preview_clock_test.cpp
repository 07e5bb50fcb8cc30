/*
 * Checks the preview clock's six-byte caption and the separate text used to measure it.
 */
#include "main/preview_clock.h"

#include <gtest/gtest.h>

namespace zolt {
namespace {

TEST(PreviewClockCaption, BlanksByFontSlantCutToSixBytes) {
  struct Case {
    const char* text;
    bool italic;
    const char* caption;
  };
  // Upright text matches a blank on both sides before the cut, hence two blanks for empty text;
  // italic text gets only the one behind.
  const Case cases[] = {
      {"00:00", false, " 00:00"}, {" 9:05", false, "  9:05"},  {" 9:05", true, " 9:05 "},
      {"12:30", true, "12:30 "},  {"am12:30", true, "am12:3"}, {"", false, "  "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviewClockCaption(c.text, c.italic), c.caption) << c.text;
  }
  EXPECT_EQ(PreviewClockMeasureText("am12:30"), "am12:30");
  EXPECT_EQ(PreviewClockMeasureText("12:30"), "12:300");
}

}  // namespace
}  // namespace zolt
