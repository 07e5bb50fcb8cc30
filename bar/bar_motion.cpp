/*
 * Works out, one tick at a time, where the bar and the star stand and what colour the colon has,
 * and merges a presence status into the absence. Progress lives in the caller's BarState, so one
 * call picks up where the last one stopped. AdvanceMove only flips the signs of the steps
 * StartMotion stored, and AdvanceColon blends from the channels SplitClockColor filled, so both
 * need that set-up first. ApplyPresenceStatus parses completely before it writes anything.
 */
#include "bar/bar_motion.h"

#include <algorithm>

#include "core/follow_me.h"
#include "platform/clock.h"
#include "platform/sjis.h"

namespace zolt {

const std::array<uint8_t, 40>& ColonFadeTable() {
  static const std::array<uint8_t, 40> table = {0,   16,  32,  64,  96,  128, 160, 192, 224, 255,
                                                255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                                240, 224, 208, 192, 176, 160, 144, 128, 112, 96,
                                                80,  64,  48,  32,  16,  0,   0,   0,   0,   0};
  return table;
}

const std::array<Rgb, 8>& StarColors() {
  static const std::array<Rgb, 8> colors = {
      Rgb{255, 255, 255}, Rgb{128, 0, 128}, Rgb{192, 192, 192}, Rgb{255, 0, 0},
      Rgb{0, 255, 0},     Rgb{255, 255, 0}, Rgb{255, 0, 255},   Rgb{0, 255, 255}};
  return colors;
}

// Speed 3 moves 1 pixel every 7 ticks; speed 12 moves 3 pixels on every tick. Up to 9 the speed
// shortens the wait, beyond that it lengthens the step.
int16_t MoveInterval(int16_t speed) {
  return speed <= 9 ? int16_t(10 - speed) : int16_t(1);
}

int16_t MoveStep(int16_t speed) {
  return speed <= 9 ? int16_t(1) : int16_t(speed - 9);
}

void StartMotion(BarState& state, int16_t speed) {
  state.MoveCountdown = MoveInterval(speed);
  state.StepX = state.StepY = MoveStep(speed);
}

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
void SplitClockColor(BarState& state, int32_t packed) {
  state.ClockRed = uint16_t(packed & 0xFF);
  state.ClockGreen = uint16_t((packed >> 8) & 0xFF);
  state.ClockBlue = uint16_t((packed >> 16) & 0xFF);
}

// At v 0 this is the clock colour itself, at 255 pure red. A red channel of 100 with v 128 gives
// 100 * 127 / 255 + 128 = 177; with channels up to 255 the sum cannot pass 255.
Rgb ColonColor(const BarState& state, int v) {
  const int32_t rest = 255 - v;
  return Rgb{uint8_t(int32_t(state.ClockRed) * rest / 255 + v),
             uint8_t(int32_t(state.ClockGreen) * rest / 255),
             uint8_t(int32_t(state.ClockBlue) * rest / 255)};
}

Rgb AdvanceColon(BarState& state) {
  // A phase outside the cycle (never set by the tick) restarts it rather than reading past
  // the table.
  int phase = state.ColonPhase;
  if (phase < 0 || phase >= kColonCycle) phase = 0;
  // The phase is stored before the lookup, so 79 wraps to 0 and 17 becomes 18, which reads entry
  // 9.
  state.ColonPhase = int16_t((phase + 1) % kColonCycle);
  return ColonColor(state, ColonFadeTable()[state.ColonPhase / 2]);
}

namespace {

void MoveAxis(int16_t& position, int16_t& step, int areaSize, int panelSize) {
  position = int16_t(position + step);
  // Only a move towards an edge turns: a bar that has grown past the far edge (a longer
  // destination read from the presence file) heads back in instead of turning on the spot.
  if ((position <= 0 && step < 0) || (position > areaSize - panelSize && step > 0)) {
    step = int16_t(-step);
    // Undoes the step just taken, so on this axis the bar stands still for the turning move. With
    // room for 60, a step of 1 from 60 reaches 61 and is put back to 60.
    position = int16_t(position + step);
  }
}

}  // namespace

bool AdvanceMove(BarState& state, int16_t speed, int areaWidth, int areaHeight, int panelWidth,
                 int panelHeight) {
  state.MoveCountdown = int16_t(state.MoveCountdown - 1);
  // A countdown already at 0 or below (not a state the tick leaves) moves at once.
  if (state.MoveCountdown > 0) return false;
  state.MoveCountdown = MoveInterval(speed);
  // Grace is counted in moves, not ticks, so it lasts longer at low speeds. It stops at 0.
  if (state.GraceMoves > 0) state.GraceMoves = int16_t(state.GraceMoves - 1);
  MoveAxis(state.BarX, state.StepX, areaWidth, panelWidth);
  MoveAxis(state.BarY, state.StepY, areaHeight, panelHeight);
  return true;
}

namespace {

bool KeepAxisInside(int16_t& position, int areaSize, int panelSize) {
  // The outer max wins when the panel is larger than the area, which pins the bar to 0. Otherwise
  // an area of 100 and a panel of 40 pull position 75 back to 60.
  const int inside = std::max(0, std::min(int(position), areaSize - panelSize));
  if (inside == position) return false;
  position = int16_t(inside);
  return true;
}

}  // namespace

bool KeepBarInside(BarState& state, int areaWidth, int areaHeight, int panelWidth,
                   int panelHeight) {
  // Both axes are corrected before the results are joined; a direct || of the calls would skip the
  // second axis whenever the first one moved.
  const bool x = KeepAxisInside(state.BarX, areaWidth, panelWidth);
  const bool y = KeepAxisInside(state.BarY, areaHeight, panelHeight);
  return x || y;
}

bool MaybeStartStar(BarState& state, int windowWidth, int windowHeight) {
  if (state.StarActive || RandomBelow(3) != 0) return false;
  state.StarX = int16_t(windowWidth);
  state.StarY = 0;
  if (RandomBelow(2) != 0) {
    state.StarY = int16_t(RandomBelow(windowHeight / 2));
  } else {
    state.StarX = int16_t(RandomBelow(windowWidth / 2) + windowWidth / 2);
  }
  // The mask keeps the index within the eight colours.
  state.StarColor = StarColors()[RandomBelow(8) & 7];
  state.StarActive = true;
  return true;
}

bool AdvanceStar(BarState& state, int windowHeight) {
  state.StarX = int16_t(state.StarX - 2);
  state.StarY = int16_t(state.StarY + 2);
  // X 0 still counts as flying; the star ends at the first negative X or once Y exceeds the
  // height.
  if (state.StarX < 0 || state.StarY > windowHeight) state.StarActive = false;
  return state.StarActive;
}

namespace {

// Leading blanks, then at least one decimal digit and nothing else.
bool ParseNumber(const std::string& text, int16_t& value) {
  // Blanks are accepted only in front, so " 9" parses while "9 " and an all-blank text fail. On
  // failure value is left untouched.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i == text.size()) return false;
  int result = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    result = result * 10 + (text[i] - '0');
  }
  value = int16_t(result);  // at most four digits fit in the five bytes
  return true;
}

}  // namespace

PresenceStatus ParsePresenceStatus(const std::string& status) {
  PresenceStatus result;
  result.destination = status;
  const int mark = FindReturnMark(status);
  if (mark <= 0) return result;
  // The mark value is one more than the index of the mark's byte: with 5, the time is read from
  // index 5 and the destination is the first 4 bytes. Without a colon in those five bytes there is
  // no return time, but the destination is still cut at the mark.
  const std::string time = status.substr(std::size_t(mark), 5);
  const std::size_t colon = time.find(':');
  if (colon != std::string::npos) {
    int16_t hour = 0;
    int16_t minute = 0;
    if (!ParseNumber(time.substr(0, colon), hour) ||
        !ParseNumber(time.substr(colon + 1, 2), minute)) {
      result.brokenReturnTime = true;
      return result;
    }
    result.hasReturnTime = true;
    result.hour = hour;
    result.minute = minute;
  }
  result.destination = status.substr(0, std::size_t(mark - 1));
  return result;
}

bool ApplyPresenceStatus(const std::string& status, AbsenceParams& params, BarState& state) {
  const PresenceStatus parsed = ParsePresenceStatus(status);
  if (parsed.brokenReturnTime) return false;
  // Starting from the stored time makes a status without a return time compare equal below and
  // leave it alone.
  int16_t hour = params.ReturnHour;
  int16_t minute = params.ReturnMinute;
  bool changed = false;
  if (parsed.hasReturnTime) {
    hour = parsed.hour;
    minute = parsed.minute;
    // The clock shows the return time from now on, even when it is the one already stored.
    changed = params.SaverFlag || params.DspMode != 1;
    params.SaverFlag = false;
    params.DspMode = 1;
  }
  if (parsed.destination != PausedStatus() && !parsed.destination.empty() &&
      parsed.destination != params.DestText) {
    state.DateLineShown = false;
    params.DestText = parsed.destination;
    changed = true;
  }
  if (hour != params.ReturnHour || minute != params.ReturnMinute) {
    params.ReturnHour = hour;
    params.ReturnMinute = minute;
    // Cleared only for a different time, so reading the same status again does not undo a return
    // already reached.
    state.ReturnReached = false;
    changed = true;
  }
  return changed;
}

}  // namespace zolt
