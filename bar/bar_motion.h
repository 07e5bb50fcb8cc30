// The bar's run-time state and the arithmetic of its tick: the move and bounce, the colon
// fade, the shooting star, and the presence status read back once a minute.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/absence_params.h"
#include "platform/colors.h"

namespace zolt {

inline constexpr int16_t kGraceMoves = 50;
inline constexpr int kColonCycle = 80;  // ticks

struct BarState {
  int16_t BarX = 0;
  int16_t BarY = 0;
  int16_t StepX = 1;
  int16_t StepY = 1;
  int16_t MoveCountdown = 1;
  int16_t GraceMoves = kGraceMoves;
  bool MouseOriginPending = true;
  int16_t MouseOriginX = 0;
  int16_t MouseOriginY = 0;
  int16_t SavedCursorX = 0;
  int16_t SavedCursorY = 0;
  int16_t InterruptCount = 0;
  bool RelayoutPending = false;
  bool TextRedrawPending = false;
  bool ReturnReached = false;
  bool DateLineShown = false;
  std::string MinuteText;  // at most 6 bytes
  std::string ClockShown;  // at most 5 bytes
  std::string BarText;     // at most kMaxLineBytes
  int16_t ColonPhase = 0;  // 0..79
  uint16_t ClockRed = 0;
  uint16_t ClockGreen = 0;
  uint16_t ClockBlue = 0;
  int16_t ClockLeft = 0;
  int16_t ColonLeft = 0;
  int16_t MinuteLeft = 0;
  bool StarActive = false;
  int16_t StarX = 0;
  int16_t StarY = 0;
  Rgb StarColor;
};

// 40 brightness values, one per two ticks of the 80-tick cycle.
const std::array<uint8_t, 40>& ColonFadeTable();
// White, purple, silver, red, lime, yellow, fuchsia, aqua.
const std::array<Rgb, 8>& StarColors();

// Ticks between two moves: 10 - speed up to speed 9, else 1.
int16_t MoveInterval(int16_t speed);
// Pixels of one move: 1 up to speed 9, else speed - 9.
int16_t MoveStep(int16_t speed);
// The motion of a new showing: countdown and both steps from the speed.
void StartMotion(BarState& state, int16_t speed);

// Splits a packed RGB colour into ClockRed, ClockGreen and ClockBlue.
void SplitClockColor(BarState& state, int32_t packed);
// The colon colour for fade value v: the clock colour blended towards pure red.
Rgb ColonColor(const BarState& state, int v);
// Advances ColonPhase by one tick and returns the colon colour of the new phase.
Rgb AdvanceColon(BarState& state);

// One tick of the move countdown. When the countdown runs out, restarts it, lowers the grace
// and moves the bar by its steps inside an area of areaWidth x areaHeight, reversing a
// direction whose edge would reach 0 or less or pass the far edge. Returns whether it moved.
bool AdvanceMove(BarState& state, int16_t speed, int areaWidth, int areaHeight, int panelWidth,
                 int panelHeight);

// Puts the bar back inside an area that has shrunk under it (the window manager granted the
// bar window less than it asked for, or took some back): each edge is kept 0 or more and
// the far edge inside the area, as far as the panel fits. Returns whether the bar moved.
bool KeepBarInside(BarState& state, int areaWidth, int areaHeight, int panelWidth, int panelHeight);

// A new star with one chance in three, when none is flying: it enters from the right edge
// (upper half) or from the top edge (right half). Returns whether one started.
bool MaybeStartStar(BarState& state, int windowWidth, int windowHeight);
// Moves the star one step down and left; it ends when it leaves the left or the bottom edge.
// Returns whether it is still flying.
bool AdvanceStar(BarState& state, int windowHeight);

// A presence status read back once a minute, split at its return mark. A return time whose
// hour or minute is not a number counts as no return mark: the whole status is the
// destination (such text comes from other PCs and must not stop the bar).
struct PresenceStatus {
  std::string destination;
  bool hasReturnTime = false;
  // A return time whose hour or minute is not a number ("会議@xx:yy"): the status changes
  // nothing, neither the destination nor the return time.
  bool brokenReturnTime = false;
  int16_t hour = 0;
  int16_t minute = 0;
};
PresenceStatus ParsePresenceStatus(const std::string& status);

// Applies a status read back from the presence file to the absence: a return time switches
// the return display on (and clears the saver flag) and, when it differs, stores it and clears
// ReturnReached; a destination that is neither "休止" nor empty and differs replaces the
// destination. Returns whether anything the bar shows changed (destination, return time or the
// return display): the bar must be composed and laid out again.
bool ApplyPresenceStatus(const std::string& status, AbsenceParams& params, BarState& state);

}  // namespace zolt
