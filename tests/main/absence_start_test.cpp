/*
 * Checks how stored settings and chosen phrases turn into what an absence starts with: the status
 * text, the look of the bar, the parameters handed over and the step that follows the return. Each
 * test feeds plain values to one function and compares the result, so the tests share no state and
 * need no order.
 */
#include "main/absence_start.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace zolt {
namespace {

TEST(StartPresenceStatus, ReturnTimeJoinsTheDestinationOnlyWhenDspModeIsOne) {
  const std::string status = StartPresenceStatus(Sjis("食堂"), 1, 9, 5);
  EXPECT_EQ(status, "\x90\x48\x93\xb0@ 9:05");
  // Four bytes of the destination, "@", blank, "9", ":", "05".
  EXPECT_EQ(status.size(), 10u);
  // With mode 0 the time passed in is ignored and the destination comes back unchanged.
  EXPECT_EQ(StartPresenceStatus(Sjis("食堂"), 0, 9, 5), Sjis("食堂"));
  EXPECT_EQ(StartPresenceStatus("x", 1, 12, 30), "x@12:30");
}

TEST(MakeBarLook, FollowsDisplayPatternStyleAndFonts) {
  Settings s;
  s.BarFont = {Sjis("ＭＳ 明朝"), 22, 255, true, false};
  s.ClockFont = {"Century Gothic", 40, 65535, false, true};
  s.BarColor = 255;
  s.ClkColor = 128;

  s.Display = 0;
  s.Pattern = true;
  s.BarStyle = 0;
  BarLook look = MakeBarLook(s);
  EXPECT_EQ(look.WindowColor, 0);
  // With Pattern on, the panel takes the button face colour and the stored BarColor of 255 is not
  // used; the second look below, with Pattern off, does use it.
  EXPECT_EQ(look.BarPanelColor, kButtonFaceSetting);
  EXPECT_FALSE(look.Sunken);
  EXPECT_EQ(look.BarFont, s.BarFont);
  EXPECT_EQ(look.ClockFont.face, "Century Gothic");
  // The stored size of 40 does not carry over, while the face and the italic flag do.
  EXPECT_EQ(look.ClockFont.size, 21);
  EXPECT_TRUE(look.ClockFont.italic);
  EXPECT_EQ(look.ClockPanelColor, 128);

  s.Display = 1;
  s.Pattern = false;
  s.BarStyle = 1;
  look = MakeBarLook(s);
  EXPECT_EQ(look.WindowColor, PackRgb(255, 255, 255));
  EXPECT_EQ(look.BarPanelColor, 255);
  EXPECT_TRUE(look.Sunken);
}

TEST(MakeAbsenceParams, CopiesTheSnapshotAndCutsTheLimits) {
  Settings s;
  s.Speed = 4;
  s.PWReq = true;
  s.PWstr = "123456789";
  s.HandleName = "ABCDEFGHIJ";
  s.BreakMode = 1;
  s.Pattern = false;
  s.PatternFile = "p.bmp";
  s.DrawMode = 1;
  s.DspMode = 1;
  s.Operate = true;
  s.FollowMeFile = "/x/FOLLOWME.DAT";
  s.MouseMoveDetect = false;
  const AbsenceParams p =
      MakeAbsenceParams(s, {"h", std::string(300, 'd'), "f", true}, "/home/u/zolt/", 14, 7);
  EXPECT_EQ(p.HeaderText, "h");
  // The 300 bytes given are cut to 255.
  EXPECT_EQ(p.DestText.size(), 255u);
  EXPECT_EQ(p.FooterText, "f");
  EXPECT_TRUE(p.SaverFlag);
  EXPECT_EQ(p.MemoDir, "/home/u/zolt/");
  EXPECT_EQ(p.Speed, 4);
  EXPECT_TRUE(p.PWReq);
  // The password and the handle name are both held to eight bytes, dropping the end: nine digits
  // lose the "9", ten letters lose "IJ".
  EXPECT_EQ(p.PWstr, "12345678");
  EXPECT_EQ(p.HandleName, "ABCDEFGH");
  EXPECT_FALSE(p.MouseMoveDetect);
  EXPECT_EQ(p.BreakMode, 1);
  EXPECT_FALSE(p.Pattern);
  EXPECT_EQ(p.PatternFile, "p.bmp");
  EXPECT_EQ(p.DrawMode, 1);
  EXPECT_EQ(p.DspMode, 1);
  EXPECT_TRUE(p.Operate);
  EXPECT_EQ(p.FollowMeFile, "/x/FOLLOWME.DAT");
  EXPECT_EQ(p.ReturnHour, 14);
  EXPECT_EQ(p.ReturnMinute, 7);
}

TEST(AfterAbsenceFor, BreakModes) {
  EXPECT_EQ(AfterAbsenceFor(0), AfterAbsence::CloseProgram);
  EXPECT_EQ(AfterAbsenceFor(1), AfterAbsence::Minimize);
  EXPECT_EQ(AfterAbsenceFor(2), AfterAbsence::ShowMainWindow);
  // Values outside 0 to 2, on either side, leave the program as it is instead of falling back to
  // closing it.
  EXPECT_EQ(AfterAbsenceFor(3), AfterAbsence::Nothing);
  EXPECT_EQ(AfterAbsenceFor(-1), AfterAbsence::Nothing);
}

}  // namespace
}  // namespace zolt
