// The display-free rules of the font dialog: which faces it lists and under which name a
// picked face is stored, its four styles, its sizes, and what of a run is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace zolt {

// A face name the settings store (Shift-JIS), and the listed face that stands in for it.
struct FaceStandIn {
  std::string stored;
  std::string listed;
};

// The name a family is listed under: without the foundry fontconfig adds to tell families
// of one name apart ("URW Gothic [UKWN]" is listed as "URW Gothic").
std::string ListedFaceName(std::string_view family);
// The faces offered, once each, in the order given; empty names left out.
std::vector<std::string> ListedFaces(const std::vector<std::string>& families);

// The name stored for a face picked from the list: the one stored name it stands in for
// (the file then reads the same on the desktops those names come from), else its own name.
std::string StoredFaceName(std::string_view listed, const std::vector<FaceStandIn>& standIns);

// The styles offered for every face, whatever styles the face itself has: a missing bold
// or slant is drawn synthetically.
constexpr const char* kFontStyleNames[] = {"標準", "斜体", "太字", "太字 斜体"};
int FontStyleIndex(bool bold, bool italic);
constexpr bool BoldOfStyle(int index) {
  return index >= 2;
}
constexpr bool ItalicOfStyle(int index) {
  return index == 1 || index == 3;
}

// Sizes in points offered in the size list; any other size in the range may be typed.
constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
constexpr int kFontSizeMin = 1;
constexpr int kFontSizeMax = 999;
// The size of a typed text: a whole number in the range, else none.
std::optional<int> FontSizeOfText(std::string_view text);

// What the dialog shows of a font: the face as listed, the style index and the size.
struct FontShown {
  std::string face;
  int style = 0;
  int size = 0;
  bool operator==(const FontShown&) const = default;
};

// The font after OK: each of face, style and size changes only where the user changed what
// was shown, so that a stored face standing in for another, or a bold this face draws
// synthetically, is kept as stored; the colour is the colour chosen.
FontSpec ChosenFont(const FontSpec& stored, const FontShown& shown, const FontShown& picked,
                    int32_t color, const std::vector<FaceStandIn>& standIns);

}  // namespace zolt
