// The display-free rules of the settings dialog: selections kept across edited lists, the
// phrase lists edited as lines, the spin edits' values and the defaults of the bar page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace zolt {

// A list's selection after its items changed (the phrase boxes on OK, the saver phrase box
// on a page change): the remembered index while the list still has that item, else its last
// item; an empty list has none (-1), and a remembered -1 stays -1.
int32_t KeptSelection(int32_t remembered, std::size_t count);

// The phrases of a list edited as lines (Shift-JIS text, lines ending in LF): every line one
// phrase, in order, empty lines included; an empty line after the last line break is none.
// Lines are read as ZOLT.DAT reads them, so that a saved list reads back the same.
std::vector<std::string> PhrasesOfLines(std::string_view sjisText);
// The lines a list is edited as.
std::string LinesOfPhrases(const std::vector<std::string>& phrases);

// A spin edit's value from its text: a number brought into min..max, whether the field lost
// the focus or Enter confirmed it; a text that is not a number reads as min.
int SpinEditValue(std::string_view text, int min, int max);

constexpr int kStartDelayMin = 30;
constexpr int kStartDelayMax = 600;
constexpr int kStartDelayStep = 10;
constexpr int kSpeedMin = 1;
constexpr int kSpeedMax = 10;

// The values of the page "バー設定", which the defaults button (ﾃﾞｨﾌｫﾙﾄ設定) restores.
struct BarPageValues {
  FontSpec BarFont;
  FontSpec ClockFont;
  int32_t BarColor = 0;
  int32_t ClkColor = 0;
  bool Pattern = false;
  std::string PatternFile;
  int16_t BarStyle = 0;
  int16_t DrawMode = 0;
  int16_t DspMode = 0;
  bool operator==(const BarPageValues&) const = default;
};
// The defaults of the bar page on a screen this wide: the bar font 22 points up to 700
// pixels, else 28; the clock font one point smaller.
BarPageValues BarPageDefaults(int screenWidth);

// Help context numbers of each page: F1 on the page, and the Help button.
struct PageHelp {
  int page;
  int button;
};
constexpr PageHelp kPageHelp[] = {{4000, 8001},  {6000, 8002}, {104, 8005},
                                  {13000, 8006}, {1000, 8007}, {14000, 8008}};
// F1 on the tabs of the pages.
constexpr int kPageTabsHelp = 100;

}  // namespace zolt
