// What the main window decides around one absence, apart from any window: the presence
// status of START, the snapshot for the bar and the step after the bar has closed.
#pragma once

#include <cstdint>
#include <string>

#include "core/absence_params.h"
#include "core/bar_look.h"
#include "core/settings.h"

namespace zolt {

// The destination, and with DspMode 1 "@" and the return time's time text.
std::string StartPresenceStatus(const std::string& destination, int16_t dspMode, int16_t returnHour,
                                int16_t returnMinute);

struct AbsenceTexts {
  std::string header;
  std::string destination;
  std::string footer;
  bool saverFlag = false;
};

// The look of the bar window: black screen for CRT, white otherwise; the button face under a
// pattern; the clock one point smaller than the bar font.
BarLook MakeBarLook(const Settings& settings);

AbsenceParams MakeAbsenceParams(const Settings& settings, const AbsenceTexts& texts,
                                const std::string& programDir, int16_t returnHour,
                                int16_t returnMinute);

enum class AfterAbsence { CloseProgram, Minimize, ShowMainWindow, Nothing };
AfterAbsence AfterAbsenceFor(int16_t breakMode);

}  // namespace zolt
