/*
 * Decides what one tick of the idle countdown does and which phrase an expiry shows. The counter
 * itself lives behind the IdleMonitorCalls functions, and nothing is stored here between ticks.
 */
#include "main/idle_countdown.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/sjis.h"
#include "platform/text_lines.h"

namespace zolt {

int16_t EffectiveStartDelay(int16_t startDelay) {
  return startDelay < 1 ? kShortestStartDelay : startDelay;
}

// With a delay of 30, counter 29 gives 100, counter 14 gives 50 and counter 0 gives 3; counter -2
// gives -3 and so no value.
std::optional<int> IdleGaugeValue(int16_t counter, int16_t startDelay) {
  const int32_t delay = EffectiveStartDelay(startDelay);
  const int32_t value = (int32_t(counter) + 1) * 100 / delay;
  if (value < 0 || value > 100) return std::nullopt;
  return int(value);
}

IdleTick RunIdleTick(int16_t startDelay, bool dosBoxActive, const IdleMonitorCalls& idlemon) {
  const int16_t delay = EffectiveStartDelay(startDelay);
  IdleTick tick;
  if (dosBoxActive) {
    idlemon.setStartDelay(delay);
    tick.gauge = 100;
    return tick;
  }
  const int16_t counter = idlemon.decrementCounter();
  tick.counter = counter;
  tick.gauge = IdleGaugeValue(counter, delay);
  // Only exactly 0 expires, and the reload starts the next round.
  if (counter == 0) {
    tick.expired = true;
    idlemon.setStartDelay(delay);
  }
  return tick;
}

std::string ChooseSaverText(int16_t saverMode, int16_t svStrPtr,
                            const std::vector<std::string>& saverPhrases) {
  const int count = int(saverPhrases.size());
  const int index = saverMode == 1 ? int(svStrPtr) : RandomBelow(count);
  // An empty list fails here for every index, so the access below stays in range.
  if (index < 0 || index >= count) {
    static const std::string format = Sjis("リストのインデックスが範囲を超えています (%d)");
    std::string text = format;
    text.replace(text.find("%d"), 2, std::to_string(index));
    throw ZoltError(text);
  }
  return saverPhrases[std::size_t(index)];
}

std::string SaverDestination(const std::string& saverText) {
  static const std::string dateLine = Sjis("日付表示");
  if (saverText.empty() || saverText == dateLine) return saverText;
  // The "$" goes on before the cut and so counts towards the limit.
  return CutBytes("$" + saverText, kMaxLineBytes);
}

}  // namespace zolt
