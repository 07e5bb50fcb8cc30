#include "bar/bar_text.h"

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

ComposedText ComposeBarText(const AbsenceParams& params,
                            const std::function<std::string()>& dateLine) {
  ComposedText result;
  if (params.DestText.empty()) {
    result.barText = CreditLine();
  } else if (params.DestText == DateLineDestination()) {
    result.barText = CutBytes(dateLine(), kMaxLineBytes);
    result.dateLineShown = true;
  } else if (params.DestText[0] == '$') {
    result.barText = CutBytes(params.DestText.substr(1), kMaxLineBytes);
  } else {
    result.barText =
        CutBytes(params.HeaderText + params.DestText + params.FooterText, kMaxLineBytes);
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

int BarHeight(int barTextHeight) {
  return barTextHeight + 30;
}

int BarWidth(int clockTextWidth, int barTextWithSpaceWidth) {
  return clockTextWidth + barTextWithSpaceWidth + 30;
}

QRect BarTextRect(int panelWidth, int panelHeight) {
  return QRect(8, 8, panelWidth - 16, panelHeight - 16);
}

QRect LabelRect(int clockBoxTop, int labelTextWidth, int labelTextHeight, int oldLabelHeight) {
  return QRect(0, clockBoxTop + 2 - oldLabelHeight / 2, labelTextWidth + 6, labelTextHeight + 2);
}

int ClockBoxTop() {
  return 12;
}

int ClockBoxHeight(int panelHeight) {
  return panelHeight - 24;
}

void PlaceClockBox(BarLayout& layout, int clockTextWidth, bool italic) {
  layout.clockBox.setWidth(clockTextWidth + (italic ? 24 : 20));
  layout.clockBox.moveLeft(layout.width - layout.clockBox.width() - 12);
  layout.returnLabel.moveLeft(layout.clockBox.width() / 2 + layout.clockBox.left() -
                              layout.returnLabel.width() / 2);
}

int ClockLeft(bool italic) {
  return italic ? 2 : 5;
}

int ShrinkFontSize(int size, int minSize, const std::function<bool(int)>& tooBig) {
  while (size > minSize && tooBig(size)) --size;
  return size;
}

}  // namespace zolt
