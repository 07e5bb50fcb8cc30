// The snapshot of settings and phrases that the bar window and the password prompt use
// during one absence; filled by the main window just before the bar is shown.
#pragma once

#include <cstdint>
#include <string>

namespace zolt {

struct AbsenceParams {
  std::string HeaderText;  // Shift-JIS, at most kMaxLineBytes each
  std::string DestText;
  std::string FooterText;
  bool SaverFlag = false;  // the idle countdown started this absence
  int16_t Speed = 9;
  bool PWReq = false;
  std::string PWstr;  // plain, at most kMaxPasswordBytes
  bool MouseMoveDetect = true;
  int16_t BreakMode = 2;
  bool Pattern = false;
  std::string PatternFile;
  int16_t DrawMode = 0;
  int16_t DspMode = 0;
  std::string MemoDir;  // ends in "/"
  bool Operate = false;
  std::string FollowMeFile;
  std::string HandleName;  // at most kMaxHandleBytes
  int16_t ReturnHour = 0;
  int16_t ReturnMinute = 0;
};

}  // namespace zolt
