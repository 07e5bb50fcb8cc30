/*
 * Stateless conversions from the settings, texts and return time to the values one absence needs.
 * Each result is a fresh value built from the arguments, so nothing here depends on the order of
 * the calls.
 */
#include "main/absence_start.h"

#include "core/time_text.h"
#include "platform/sjis.h"

namespace zolt {

std::string StartPresenceStatus(const std::string& destination, int16_t dspMode, int16_t returnHour,
                                int16_t returnMinute) {
  // With DspMode 1 a destination "A" becomes "A@" and the time text; with other modes the return
  // time is ignored.
  if (dspMode != 1) return destination;
  return destination + "@" + TimeText(uint16_t(returnHour), uint16_t(returnMinute));
}

BarLook MakeBarLook(const Settings& settings) {
  BarLook look;
  look.WindowColor = settings.Display == 0 ? PackRgb(0, 0, 0) : PackRgb(255, 255, 255);
  look.BarFont = settings.BarFont;
  look.BarPanelColor = settings.Pattern ? kButtonFaceSetting : settings.BarColor;
  look.Sunken = settings.BarStyle != 0;
  look.ClockFont = settings.ClockFont;
  // Must follow the copy of the whole font, which would overwrite it: a bar font of size 12 gives
  // a clock of 11.
  look.ClockFont.size = int16_t(settings.BarFont.size - 1);
  look.ClockPanelColor = settings.ClkColor;
  return look;
}

AbsenceParams MakeAbsenceParams(const Settings& settings, const AbsenceTexts& texts,
                                const std::string& programDir, int16_t returnHour,
                                int16_t returnMinute) {
  AbsenceParams params;
  // The three texts share one byte limit; the password and the handle name below have their own.
  params.HeaderText = CutBytes(texts.header, kMaxLineBytes);
  params.DestText = CutBytes(texts.destination, kMaxLineBytes);
  params.FooterText = CutBytes(texts.footer, kMaxLineBytes);
  params.SaverFlag = texts.saverFlag;
  params.MemoDir = programDir;
  params.Speed = settings.Speed;
  params.PWReq = settings.PWReq;
  params.PWstr = CutBytes(settings.PWstr, kMaxPasswordBytes);
  params.MouseMoveDetect = settings.MouseMoveDetect;
  params.BreakMode = settings.BreakMode;
  params.Pattern = settings.Pattern;
  params.PatternFile = settings.PatternFile;
  params.DrawMode = settings.DrawMode;
  params.DspMode = settings.DspMode;
  // Passed on whatever DspMode is, so a reader has to look at DspMode too.
  params.ReturnHour = returnHour;
  params.ReturnMinute = returnMinute;
  params.Operate = settings.Operate;
  params.FollowMeFile = settings.FollowMeFile;
  params.HandleName = CutBytes(settings.HandleName, kMaxHandleBytes);
  return params;
}

// A value outside 0 to 2 falls to Nothing.
AfterAbsence AfterAbsenceFor(int16_t breakMode) {
  switch (breakMode) {
    case 0:
      return AfterAbsence::CloseProgram;
    case 1:
      return AfterAbsence::Minimize;
    case 2:
      return AfterAbsence::ShowMainWindow;
    default:
      return AfterAbsence::Nothing;
  }
}

}  // namespace zolt
