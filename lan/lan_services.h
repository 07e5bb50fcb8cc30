// What the LAN dialog and the AGD board ask of the main window and of the desktop; main/
// hands the real ones in, tests hand in fakes. A desktop call left empty uses the plain
// Qt form (the beep, a message box, the file dialog).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/settings_file.h"
#include "platform/text_lines.h"

namespace zolt {

struct LanDialogServices {
  // The main window's settings record: the dialog shows it and OK writes three of it.
  std::function<Settings&()> settings;
  // The items of the main window's destination box.
  std::function<std::vector<std::string>()> destinations;
  // After OK: the main window's AGD button follows LAN operation.
  std::function<void(bool enabled)> enableAgdButton;
  // After OK: the settings file's one save (ZOLT.INI, ZOLT.DAT); a refused save throws.
  std::function<void()> saveSettings;
  // The return-time dialog: opens at the current time, writes hour and minute, true for OK.
  std::function<bool(int16_t& hour, int16_t& minute)> askReturnTime;
  // The default beep.
  std::function<void()> beep;
  // A Yes/No box with its own caption; true for Yes.
  std::function<bool(const std::string& text, const std::string& caption)> askYesNo;
  // The file-open dialog for the presence file; the chosen path, nothing on Cancel.
  std::function<std::optional<std::string>(const std::string& startDir)> choosePresenceFile;
};

struct BoardServices {
  // The board's place in ZOLT.INI (section Position), read at creation and written at the end.
  std::function<AgdPosition()> readPosition;
  std::function<void(const AgdPosition&)> writePosition;
  // Reads the presence file, on the board's reading thread; empty: the file system's own.
  std::function<std::optional<TextLines>(const std::string& path)> readPresence;
  // The sort order in ZOLT.INI (section Board); empty: the file's order, not kept.
  std::function<BoardOrder()> readOrder;
  std::function<void(const BoardOrder&)> writeOrder;
  // 戻ったら知らせる: whether a colleague is watched, and a watch set or ended from a row's
  // menu; whether watches stay after telling. Empty: the rows have no menu.
  std::function<bool(const std::string& handle)> isWatched;
  std::function<void(const std::string& handle, bool watched)> setWatched;
  std::function<bool()> keepsWatches;
  std::function<void(bool keep)> setKeepsWatches;
  // The lines of each read of the board, for the watches (which then skip a read of their own).
  std::function<void(const TextLines& lines)> linesRead;
};

}  // namespace zolt
