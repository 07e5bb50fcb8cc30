// The bar's text and the geometry rules of the bar and its clock box, apart from measuring.
#pragma once

#include <QRect>
#include <functional>
#include <string>

#include "core/absence_params.h"
#include "platform/clock.h"

namespace zolt {

// The text shown when the absence has no destination.
const std::string& CreditLine();
// "日付表示": the destination that shows the date line.
const std::string& DateLineDestination();
// "RETURN  AT": the label over the clock box when it shows the return time.
const std::string& ReturnAtLabel();

struct ComposedText {
  std::string barText;  // at most kMaxLineBytes; a text cut to that ends in "…"
  bool dateLineShown = false;
};
// The credit line, the date line, a "$" destination alone, or header + destination + footer.
ComposedText ComposeBarText(const AbsenceParams& params,
                            const std::function<std::string()>& dateLine);

struct ClockText {
  std::string text;  // at most 5 bytes
  bool returnLabel = false;
};
// The return time under "RETURN  AT" when the return display is on and the saver did not
// start the absence; the current minute otherwise.
ClockText GetClockText(const AbsenceParams& params, const std::string& minuteText);
// The announced return time is the current hour and minute (whatever clock shows them).
bool ReturnTimeHasCome(const LocalDateTime& now, const AbsenceParams& params);

// Where the parts of the bar stand, in bar coordinates.
struct BarLayout {
  int width = 0;  // the bar
  int height = 0;
  QRect textArea;     // surface of the bar text
  QRect clockBox;     // the clock's box
  QRect returnLabel;  // "RETURN  AT" over the clock box
  int clockLeft = 5;
  int colonLeft = 0;
  int minuteLeft = 0;
  int lineCount = 1;      // lines of the text
  int lineSpacing = 0;    // from one line of the text to the next
  int oneLineHeight = 0;  // the bar's height with one line of text
};

// Pixels kept free between the text's end and the clock box.
inline constexpr int kClockGap = 8;
// The bar's height: the text's + 30, and never too low for a clock box that holds a clock
// text of clockTextHeight (the clock's font shrinks to less than the box's height - 10).
int BarHeight(int barTextHeight, int clockTextHeight);
// The bar's width: clock text + text (its widest line) + a full-width space + 30, widened
// where the text would otherwise come within kClockGap of the clock box.
int BarWidth(int clockTextWidth, int textWidth, int spaceWidth, bool italicClock);
// The widest text a bar of at most maxBarWidth holds beside its clock.
int TextRoom(int maxBarWidth, int clockTextWidth, int spaceWidth, bool italicClock);
// The text's surface at (8, 8), 16 smaller than the bar.
QRect BarTextRect(int panelWidth, int panelHeight);

// The label across the upper edge of the clock box (its left is set by PlaceClockBox).
QRect LabelRect(int clockBoxTop, int labelTextWidth, int labelTextHeight, int oldLabelHeight);
// Height the bar's - 24, top 12; beside a text of several lines, the box of a one-line bar
// (oneLineHeight high), centred.
int ClockBoxHeight(int panelHeight, int oneLineHeight);
int ClockBoxTop(int panelHeight, int boxHeight);
// Width from the clock text (+24 italic, +20 upright), at the right end of the bar; the label
// centred over it.
void PlaceClockBox(BarLayout& layout, int clockTextWidth, bool italic);
// The digits start 3 pixels further left with an italic font.
int ClockLeft(bool italic);

// Lowers size one point at a time while tooBig(size) holds, never below minSize (a size
// already below it is left alone).
int ShrinkFontSize(int size, int minSize, const std::function<bool(int)>& tooBig);
inline constexpr int kMinBarFontPoints = 6;
inline constexpr int kMinClockFontPoints = 4;
// Down to this size a text too wide for the screen is set smaller; from it on it goes on in
// further lines, so that it stays readable from a step away (only a text that would then be
// too tall for the screen is set smaller still, down to kMinBarFontPoints).
inline constexpr int kReadableBarFontPoints = 18;
// The clock follows the text's size down to this size (or its own, when smaller) and no
// further.
inline constexpr int kReadableClockFontPoints = 16;

}  // namespace zolt
