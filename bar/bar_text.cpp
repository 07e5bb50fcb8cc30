/*
 * Chooses the texts of the bar and its clock and does the arithmetic that sizes and places them.
 * Measured sizes come in as arguments, and nothing here draws. BarWidth and PlaceClockBox share
 * ClockBoxWidth, so the space reserved for the clock box matches the box that is placed.
 */
#include "bar/bar_text.h"

#include <algorithm>

#include "core/time_text.h"
#include "platform/sjis.h"
#include "platform/text_lines.h"

namespace zolt {

const std::string& CreditLine() {
  static const std::string text = Sjis("ＺＯＬＴ　ただいま席を外しています");
  return text;
}

const std::string& DateLineDestination() {
  static const std::string text = Sjis("日付表示");
  return text;
}

const std::string& ReturnAtLabel() {
  static const std::string text = "RETURN  AT";
  return text;
}

namespace {

// At most kMaxLineBytes, cut at a whole character; a cut text says so with "…".
std::string CutToLine(const std::string& text) {
  if (text.size() <= kMaxLineBytes) return text;
  static const std::string ellipsis = Sjis("…");
  // The ellipsis is taken off the limit before the cut, so the joined text still fits in
  // kMaxLineBytes.
  return CutWholeChars(text, kMaxLineBytes - ellipsis.size()) + ellipsis;
}

int ClockBoxWidth(int clockTextWidth, bool italic) {
  return clockTextWidth + (italic ? 24 : 20);
}

}  // namespace

ComposedText ComposeBarText(const AbsenceParams& params,
                            const std::function<std::string()>& dateLine) {
  ComposedText result;
  // The first matching case wins. dateLine is called only for the date destination, and "$Lunch"
  // gives "Lunch" without header or footer.
  if (params.DestText.empty()) {
    result.barText = CreditLine();
  } else if (params.DestText == DateLineDestination()) {
    result.barText = CutToLine(dateLine());
    result.dateLineShown = true;
  } else if (params.DestText[0] == '$') {
    result.barText = CutToLine(params.DestText.substr(1));
  } else {
    result.barText = CutToLine(params.HeaderText + params.DestText + params.FooterText);
  }
  return result;
}

ClockText GetClockText(const AbsenceParams& params, const std::string& minuteText) {
  if (params.DspMode == 0 || params.SaverFlag) return ClockText{CutBytes(minuteText, 5), false};
  return ClockText{TimeText(uint16_t(params.ReturnHour), uint16_t(params.ReturnMinute)), true};
}

bool ReturnTimeHasCome(const LocalDateTime& now, const AbsenceParams& params) {
  return now.hour == params.ReturnHour && now.minute == params.ReturnMinute;
}

// With a text height of 20 and a clock height of 30 the second term wins: 65, leaving a box of 41,
// just over 30 + 10.
int BarHeight(int barTextHeight, int clockTextHeight) {
  // The box is the bar's height - 24 and must be more than the clock text + 10 high.
  return std::max(barTextHeight + 30, clockTextHeight + 35);
}

// The second term wins while the space is narrower than 26 (30 in italic): clock 50, text 200,
// space 16 upright gives 306 instead of 296.
int BarWidth(int clockTextWidth, int textWidth, int spaceWidth, bool italicClock) {
  // The text starts 16 in; the clock box ends 12 before the bar's right end.
  return std::max(clockTextWidth + textWidth + spaceWidth + 30,
                  16 + textWidth + kClockGap + ClockBoxWidth(clockTextWidth, italicClock) + 12);
}

int TextRoom(int maxBarWidth, int clockTextWidth, int spaceWidth, bool italicClock) {
  // Both widths in BarWidth grow pixel for pixel with the text, so the width for an empty text is
  // the fixed share. The result is negative when even that does not fit.
  return maxBarWidth - BarWidth(clockTextWidth, 0, spaceWidth, italicClock);
}

QRect BarTextRect(int panelWidth, int panelHeight) {
  return QRect(8, 8, panelWidth - 16, panelHeight - 16);
}

QRect LabelRect(int clockBoxTop, int labelTextWidth, int labelTextHeight, int oldLabelHeight) {
  return QRect(0, clockBoxTop + 2 - oldLabelHeight / 2, labelTextWidth + 6, labelTextHeight + 2);
}

int ClockBoxHeight(int panelHeight, int oneLineHeight) {
  // A bar 120 high whose one-line height is 60 gets a box of 36, which ClockBoxTop puts at 42.
  return std::min(panelHeight, oneLineHeight) - 24;
}

int ClockBoxTop(int panelHeight, int boxHeight) {
  return (panelHeight - boxHeight) / 2;
}

void PlaceClockBox(BarLayout& layout, int clockTextWidth, bool italic) {
  // The order matters: the box's left edge needs its new width, and the label is centred on the
  // final box. The bar's width and the label's width must already be set.
  layout.clockBox.setWidth(ClockBoxWidth(clockTextWidth, italic));
  layout.clockBox.moveLeft(layout.width - layout.clockBox.width() - 12);
  layout.returnLabel.moveLeft(layout.clockBox.width() / 2 + layout.clockBox.left() -
                              layout.returnLabel.width() / 2);
}

int ClockLeft(bool italic) {
  return italic ? 2 : 5;
}

// Returns the first size that fits, or minSize even if that is still too big.
int ShrinkFontSize(int size, int minSize, const std::function<bool(int)>& tooBig) {
  while (size > minSize && tooBig(size)) --size;
  return size;
}

}  // namespace zolt
