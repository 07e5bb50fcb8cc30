/*
 * Builds the preview clock's strings within byte limits.
 */
#include "main/preview_clock.h"

#include "platform/sjis.h"

namespace zolt {

// Upright, "12:34" becomes " 12:34 " and the cut drops the trailing blank.
std::string PreviewClockCaption(const std::string& text, bool italic) {
  const std::string s = CutBytes(text, 6);
  return CutBytes(italic ? s + " " : " " + s + " ", 6);
}

std::string PreviewClockMeasureText(const std::string& text) {
  return CutBytes(text, 6) + "0";
}

}  // namespace zolt
