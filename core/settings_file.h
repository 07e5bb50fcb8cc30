// ZOLT.INI: the Settings record plus the main window's box selections and position, read by
// LoadSettings and written by SaveSettings; and the board window's own three position keys.
#pragma once

#include <cstdint>
#include <string>

#include "core/phrase_file.h"
#include "core/settings.h"

namespace zolt {

// Selected item indices of the header, destination and footer boxes (-1: no selected item). The
// stored value goes to the box unchanged, even when the box has no such item.
struct BoxSelection {
  int32_t Header{};
  int32_t Orbek{};
  int32_t Footer{};
  bool operator==(const BoxSelection&) const = default;
};

// Screen size and the main window's designed outer size, for the centred default position.
struct WindowGeometry {
  int screenWidth = 640;
  int screenHeight = 480;
  int windowWidth = 0;
  int windowHeight = 0;
};

struct LoadedSettings {
  Settings settings;
  BoxSelection boxes;
  int32_t Top = 0;
  int32_t Left = 0;
};

// ZOLT.INI in programDir, found without regard to case.
std::string SettingsFilePath(const std::string& programDir);

// The settings of a missing file on a screen of this width.
Settings DefaultSettings(int screenWidth);

// Every key has its default when the file, the section or the key is missing, or when an
// integer is not a number. The bar font size defaults to 22 on a screen at most 700 pixels
// wide, else 28, and is kept within 1 and what a bar on a screen of this height can show;
// the clock font is always one point smaller than the bar font.
LoadedSettings LoadSettings(const std::string& programDir, const WindowGeometry& geometry);

// Writes every key in its order (the password scrambled with a fresh key 0..12 when Scramble
// is on), then ZOLT.DAT from the joined phrase lists, then runs DeleteOldMemos. A failed
// write throws ZoltError and stops the save at that point.
void SaveSettings(const std::string& programDir, const Settings& settings,
                  const BoxSelection& boxes, int32_t top, int32_t left, const PhraseLists& phrases);

// The board window's keys AgdTop, AgdLeft, AgdHeight of section Position, read and written on
// their own; nothing else in the file changes.
struct AgdPosition {
  int32_t Top{};
  int32_t Left{};
  int32_t Height{};
  bool operator==(const AgdPosition&) const = default;
};
AgdPosition ReadAgdPosition(const std::string& programDir);
// Throws ZoltError when the file cannot be written.
void WriteAgdPosition(const std::string& programDir, const AgdPosition& position);

// Section Watch: the colleagues whose return is told (handles joined by ":", which no handle
// holds), and whether a watch stays after it has told.
struct WatchedColleagues {
  std::string Handles;
  bool Keep{};
  bool operator==(const WatchedColleagues&) const = default;
};
WatchedColleagues ReadWatchedColleagues(const std::string& programDir);
void WriteWatchedColleagues(const std::string& programDir, const WatchedColleagues& watch);

// Section Board: the board's sort column (-1: the file's order) and direction.
struct BoardOrder {
  int32_t Column = -1;
  bool Descending{};
  bool operator==(const BoardOrder&) const = default;
};
BoardOrder ReadBoardOrder(const std::string& programDir);
void WriteBoardOrder(const std::string& programDir, const BoardOrder& order);

}  // namespace zolt
