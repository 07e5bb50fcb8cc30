// What the settings dialog needs of the main window and of the pattern chooser, windows of
// other floors: main/ hands the real ones in, tests hand in fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/phrase_file.h"
#include "core/settings.h"
#include "core/settings_file.h"

namespace zolt {

// The main window's values the dialog is filled from.
struct MainWindowValues {
  Settings settings;
  // Header, Orbek, Footer: the items of the three phrase boxes; Saver: SaverPhrases.
  PhraseLists phrases;
  BoxSelection selection;  // selected item of each box, -1 for none
  std::string programDir;
  int screenWidth = 640;
};

struct SettingsDialogServices {
  std::function<MainWindowValues()> values;
  // The items and selected items of the three boxes, and SaverPhrases.
  std::function<void(const PhraseLists& phrases, const BoxSelection& selection)> setPhrases;
  std::function<void(const Settings& settings)> setSettings;
  // The one idle-hook switch of the main window; the settings already hold the new mode.
  std::function<void(int16_t oldSaverMode, int16_t newSaverMode)> switchIdleHook;
  // ZOLT.INI and ZOLT.DAT, then the memo clean-up.
  std::function<void()> saveSettings;
  // The preview of the bar in the main window.
  std::function<void()> applyBarLook;
  std::function<void()> focusStart;
  // The pattern chooser, opened at startDir with patternFile: true with OK, patternFile then
  // the chosen name; with Cancel patternFile stays.
  std::function<bool(const std::string& startDir, std::string& patternFile)> choosePattern;
};

}  // namespace zolt
