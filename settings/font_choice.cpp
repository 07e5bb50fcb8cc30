/*
 * Translates between the fonts a FontSpec stores and what the font dialog shows. Family names are
 * cleaned and made unique for the list, typed sizes are parsed, and ChosenFont merges the user's
 * picks into the stored font, using StoredFaceName to turn a picked face back into a stored one.
 * The functions keep no state.
 */
#include "settings/font_choice.h"

#include <algorithm>
#include <charconv>

#include "platform/sjis.h"
#include "platform/text_lines.h"

namespace zolt {

std::string ListedFaceName(std::string_view family) {
  const std::size_t foundry = family.rfind(" [");
  // back() is only reached when " [" was found, so family is not empty here.
  if (foundry != std::string_view::npos && family.back() == ']') family = family.substr(0, foundry);
  return std::string(family);
}

std::vector<std::string> ListedFaces(const std::vector<std::string>& families) {
  std::vector<std::string> listed;
  for (const std::string& family : families) {
    std::string name = ListedFaceName(family);
    if (name.empty()) continue;
    // Compared after the foundry is cut and without regard to case, so the first spelling met is
    // the one listed.
    if (std::none_of(listed.begin(), listed.end(),
                     [&](const std::string& known) { return EqualNoCase(known, name); })) {
      listed.push_back(std::move(name));
    }
  }
  return listed;
}

std::string StoredFaceName(std::string_view listed, const std::vector<FaceStandIn>& standIns) {
  const FaceStandIn* only = nullptr;
  for (const FaceStandIn& standIn : standIns) {
    if (!EqualNoCase(standIn.listed, listed)) continue;
    // A face standing in for two names ("System" and "Small Fonts" may share one) is
    // stored as itself: neither name is what the user picked.
    if (only) return std::string(listed);
    only = &standIn;
  }
  return only ? only->stored : std::string(listed);
}

int FontStyleIndex(bool bold, bool italic) {
  // Gives the positions in kFontStyleNames: italic 1, bold 2, both 3. BoldOfStyle and
  // ItalicOfStyle undo it.
  return (bold ? 2 : 0) + (italic ? 1 : 0);
}

std::optional<int> FontSizeOfText(std::string_view text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  // The whole text must be the number: "12pt" stops early and gives none, as does a value too
  // large for int.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  if (size < kFontSizeMin || size > kFontSizeMax) return {};
  return size;
}

FontSpec ChosenFont(const FontSpec& stored, const FontShown& shown, const FontShown& picked,
                    int32_t color, const std::vector<FaceStandIn>& standIns) {
  FontSpec font = stored;
  if (!picked.face.empty() && !EqualNoCase(picked.face, shown.face)) {
    font.face = CutWholeChars(StoredFaceName(picked.face, standIns), kMaxLineBytes);
  }
  if (picked.style != shown.style) {
    font.bold = BoldOfStyle(picked.style);
    font.italic = ItalicOfStyle(picked.style);
  }
  // A size of 0, as in a default FontShown, keeps the stored size.
  if (picked.size != shown.size && picked.size >= kFontSizeMin) font.size = int16_t(picked.size);
  font.color = color;
  return font;
}

}  // namespace zolt
