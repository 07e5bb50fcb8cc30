#include "core/settings_file.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/memo_cleanup.h"
#include "core/password.h"
#include "core/scramble.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/profile_file.h"
#include "platform/sjis.h"

namespace zolt {

namespace {

// Everything ZOLT.INI holds, with the working state of the password between its two keys.
struct FileValues {
  LoadedSettings loaded;
  AgdPosition agd;
  WatchedColleagues watch;
  BoardOrder order;
  std::string storedPassword;  // PWstr as the file holds it
  int16_t passwordKey = 0;     // Kvel
};

enum class Kind { Integer, Colour, Boolean, Text };
// Keys whose value is not simply one field.
enum class Role { Plain, StoredPassword, PasswordKey, Version };
// Defaults that depend on the screen.
enum class DefaultRule { Fixed, FontSizeByScreenWidth, CentredTop, CentredLeft };
// Who reads and writes the key: the settings load/save, the board window's place, the
// colleague watches or the board's order, each on its own.
enum class Owner { Settings, Board, Watch, BoardOrder };

using Int16Field = int16_t& (*)(FileValues&);
using Int32Field = int32_t& (*)(FileValues&);
using BoolField = bool& (*)(FileValues&);
using TextField = std::string& (*)(FileValues&);

struct KeySpec {
  const char* section;
  const char* key;
  Kind kind;
  Int16Field int16 = nullptr;  // integer kinds use int16 or int32
  Int32Field int32 = nullptr;
  BoolField boolean = nullptr;
  TextField text = nullptr;
  int32_t intDefault = 0;                // integer, colour and Boolean keys
  const char* textDefault = "";          // UTF-8 source text of a text default
  std::size_t maxBytes = kMaxLineBytes;  // text keys, when read
  Role role = Role::Plain;
  DefaultRule rule = DefaultRule::Fixed;
  Owner owner = Owner::Settings;
};

#define ZOLT_FIELD(member) +[](FileValues& v) -> decltype(auto) { return (v.member); }

// ZOLT.INI, in the order in which the keys are written.
// clang-format off
constexpr KeySpec kKeys[] = {
    {.section = "Orbek", .key = "Header", .kind = Kind::Integer, .int32 = ZOLT_FIELD(loaded.boxes.Header), .intDefault = 0},
    {.section = "Orbek", .key = "Orbek", .kind = Kind::Integer, .int32 = ZOLT_FIELD(loaded.boxes.Orbek), .intDefault = 1},
    {.section = "Orbek", .key = "Footer", .kind = Kind::Integer, .int32 = ZOLT_FIELD(loaded.boxes.Footer), .intDefault = 0},
    {.section = "Bar", .key = "BarColor", .kind = Kind::Colour, .int32 = ZOLT_FIELD(loaded.settings.BarColor), .intDefault = kButtonFaceSetting},
    {.section = "Bar", .key = "BarStyle", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.BarStyle), .intDefault = 0},
    {.section = "Bar", .key = "FontName", .kind = Kind::Text, .text = ZOLT_FIELD(loaded.settings.BarFont.face), .textDefault = "ＭＳ 明朝"},
    {.section = "Bar", .key = "FontSize", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.BarFont.size), .rule = DefaultRule::FontSizeByScreenWidth},
    {.section = "Bar", .key = "FontColor", .kind = Kind::Colour, .int32 = ZOLT_FIELD(loaded.settings.BarFont.color), .intDefault = 16711935},
    {.section = "Bar", .key = "FontBold", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.BarFont.bold), .intDefault = true},
    {.section = "Bar", .key = "FontItalic", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.BarFont.italic), .intDefault = false},
    {.section = "Bar", .key = "Pattern", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.Pattern), .intDefault = true},
    {.section = "Bar", .key = "PatternFile", .kind = Kind::Text, .text = ZOLT_FIELD(loaded.settings.PatternFile), .textDefault = "mrbl_r8.bmp"},
    {.section = "Bar", .key = "DrawMode", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.DrawMode), .intDefault = 0},
    {.section = "Clock", .key = "ClkColor", .kind = Kind::Colour, .int32 = ZOLT_FIELD(loaded.settings.ClkColor), .intDefault = 8388608},
    {.section = "Clock", .key = "FontName", .kind = Kind::Text, .text = ZOLT_FIELD(loaded.settings.ClockFont.face), .textDefault = "Century Gothic"},
    {.section = "Clock", .key = "FontColor", .kind = Kind::Colour, .int32 = ZOLT_FIELD(loaded.settings.ClockFont.color), .intDefault = 16776960},
    {.section = "Clock", .key = "FontBold", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.ClockFont.bold), .intDefault = true},
    {.section = "Clock", .key = "FontItalic", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.ClockFont.italic), .intDefault = false},
    {.section = "Clock", .key = "DspMode", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.DspMode), .intDefault = 0},
    {.section = "PassWord", .key = "PWReq", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.PWReq), .intDefault = false},
    {.section = "PassWord", .key = "Scramble", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.Scramble), .intDefault = false},
    {.section = "PassWord", .key = "PWstr", .kind = Kind::Text, .text = ZOLT_FIELD(storedPassword), .textDefault = "", .role = Role::StoredPassword},
    {.section = "Misc", .key = "Kvel", .kind = Kind::Integer, .int16 = ZOLT_FIELD(passwordKey), .intDefault = 0, .role = Role::PasswordKey},
    {.section = "Saver", .key = "Mode", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.SaverMode), .intDefault = 0},
    {.section = "Saver", .key = "SvStrPtr", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.SvStrPtr), .intDefault = 0},
    {.section = "Saver", .key = "StartDelay", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.StartDelay), .intDefault = 180},
    {.section = "LAN", .key = "Operate", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.Operate), .intDefault = false},
    {.section = "LAN", .key = "HandleName", .kind = Kind::Text, .text = ZOLT_FIELD(loaded.settings.HandleName), .textDefault = "NoName", .maxBytes = kMaxHandleBytes},
    {.section = "LAN", .key = "FollowMeFile", .kind = Kind::Text, .text = ZOLT_FIELD(loaded.settings.FollowMeFile), .textDefault = "FollowMe.DAT"},
    {.section = "Position", .key = "Top", .kind = Kind::Integer, .int32 = ZOLT_FIELD(loaded.Top), .rule = DefaultRule::CentredTop},
    {.section = "Position", .key = "Left", .kind = Kind::Integer, .int32 = ZOLT_FIELD(loaded.Left), .rule = DefaultRule::CentredLeft},
    {.section = "Misc", .key = "Version", .kind = Kind::Text, .textDefault = "1.04", .role = Role::Version},
    {.section = "Misc", .key = "IconStart", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.IconStart), .intDefault = false},
    {.section = "Misc", .key = "Speed", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.Speed), .intDefault = 9},
    {.section = "Misc", .key = "BreakMode", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.BreakMode), .intDefault = 2},
    {.section = "Misc", .key = "Display", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.Display), .intDefault = 0},
    {.section = "Misc", .key = "MemDeleteMode", .kind = Kind::Integer, .int16 = ZOLT_FIELD(loaded.settings.MemDeleteMode), .intDefault = 0},
    {.section = "Misc", .key = "MouseMoveDetect", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.MouseMoveDetect), .intDefault = true},
    {.section = "Position", .key = "AgdTop", .kind = Kind::Integer, .int32 = ZOLT_FIELD(agd.Top), .intDefault = 20, .owner = Owner::Board},
    {.section = "Position", .key = "AgdLeft", .kind = Kind::Integer, .int32 = ZOLT_FIELD(agd.Left), .intDefault = 20, .owner = Owner::Board},
    {.section = "Position", .key = "AgdHeight", .kind = Kind::Integer, .int32 = ZOLT_FIELD(agd.Height), .intDefault = 478, .owner = Owner::Board},
    {.section = "Tray", .key = "Icon", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(loaded.settings.TrayIcon), .intDefault = true},
    {.section = "Watch", .key = "Handles", .kind = Kind::Text, .text = ZOLT_FIELD(watch.Handles), .owner = Owner::Watch},
    {.section = "Watch", .key = "Keep", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(watch.Keep), .intDefault = false, .owner = Owner::Watch},
    {.section = "Board", .key = "SortColumn", .kind = Kind::Integer, .int32 = ZOLT_FIELD(order.Column), .intDefault = -1, .owner = Owner::BoardOrder},
    {.section = "Board", .key = "SortDescending", .kind = Kind::Boolean, .boolean = ZOLT_FIELD(order.Descending), .intDefault = false, .owner = Owner::BoardOrder},
};
// clang-format on

#undef ZOLT_FIELD

constexpr bool FieldMatchesKind(const KeySpec& k) {
  if (k.role == Role::Version) return k.kind == Kind::Text;
  switch (k.kind) {
    case Kind::Integer:
    case Kind::Colour:
      return (k.int16 != nullptr) != (k.int32 != nullptr) && !k.boolean && !k.text;
    case Kind::Boolean:
      return k.boolean && !k.int16 && !k.int32 && !k.text;
    case Kind::Text:
      return k.text && !k.int16 && !k.int32 && !k.boolean;
  }
  return false;
}

constexpr bool EveryFieldMatchesItsKind() {
  for (const KeySpec& k : kKeys)
    if (!FieldMatchesKind(k)) return false;
  return true;
}
static_assert(EveryFieldMatchesItsKind(), "each key needs exactly the field of its kind");

constexpr std::size_t kKeyCount = std::size(kKeys);

constexpr std::size_t IndexOf(std::string_view section, std::string_view key) {
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (kKeys[i].section == section && kKeys[i].key == key) return i;
  throw "no such key";
}
constexpr std::size_t kStartDelayKey = IndexOf("Saver", "StartDelay");

// The bar is its text's height + 30 pixels and must fit the screen. A point is 96/72 pixels
// on a desktop of 96 dots per inch, and a line of text is about 1.2 times the font's size:
// (height - 30) * 72 / (96 * 1.2) points, at least what a screen of 480 lines allows. A
// larger size only costs time: the clock's font shrinks one point at a time to fit.
int16_t MaxBarFontSize(int screenHeight) {
  const int height = std::max(screenHeight, 480);
  return int16_t(std::min((height - 30) * 5 / 8, 32767));
}

constexpr std::size_t kMaxStoredPasswordBytes = 2 * kMaxPasswordBytes;  // two digits a byte
constexpr int kPasswordKeyCount = int(ScrambleOffsets.size());

// The Shift-JIS form of each text default, converted once.
const std::string& TextDefault(std::size_t index) {
  static const std::vector<std::string> defaults = [] {
    std::vector<std::string> texts;
    for (const KeySpec& k : kKeys) texts.push_back(Sjis(k.textDefault));
    return texts;
  }();
  return defaults[index];
}

int32_t IntegerDefault(const KeySpec& k, const WindowGeometry& g) {
  switch (k.rule) {
    case DefaultRule::FontSizeByScreenWidth:
      return g.screenWidth <= 700 ? 22 : 28;
    case DefaultRule::CentredTop:
      return (g.screenHeight - g.windowHeight) / 2;
    case DefaultRule::CentredLeft:
      return (g.screenWidth - g.windowWidth) / 2;
    case DefaultRule::Fixed:
      break;
  }
  return k.intDefault;
}

void ReadKey(const ProfileFile& file, std::size_t index, const WindowGeometry& g, FileValues& v) {
  const KeySpec& k = kKeys[index];
  switch (k.role) {
    case Role::Version:
      return;  // written only
    case Role::PasswordKey:
      // Scramble and PWstr come before Kvel in the table. The key matters only for a scrambled
      // password; without one the stored text is the password.
      if (v.loaded.settings.Scramble) {
        v.passwordKey = int16_t(file.ReadInteger(k.section, k.key, k.intDefault));
        v.loaded.settings.PWstr =
            UnscramblePassword(CutBytes(v.storedPassword, kMaxStoredPasswordBytes), v.passwordKey);
      } else {
        v.loaded.settings.PWstr = v.storedPassword;
      }
      v.loaded.settings.PWstr = CutPassword(v.loaded.settings.PWstr);
      return;
    case Role::StoredPassword:
    case Role::Plain:
      break;
  }
  switch (k.kind) {
    case Kind::Integer:
    case Kind::Colour: {
      const int32_t value = file.ReadInteger(k.section, k.key, IntegerDefault(k, g));
      if (k.int16) {
        k.int16(v) = int16_t(value);  // 16-bit fields keep the low 16 bits
      } else {
        k.int32(v) = value;
      }
      return;
    }
    case Kind::Boolean:
      k.boolean(v) = file.ReadBool(k.section, k.key, k.intDefault != 0);
      return;
    case Kind::Text:
      // Whole characters only: a handle ending in half a character would take the ":" after it
      // in a presence line for its second byte.
      k.text(v) = CutWholeChars(file.ReadString(k.section, k.key, TextDefault(index)), k.maxBytes);
      return;
  }
}

// A field of a key set to its default. The password keys stand for no password, which the
// record holds already, and the version is written only.
void SetDefault(std::size_t index, const WindowGeometry& g, FileValues& v) {
  const KeySpec& k = kKeys[index];
  if (k.role != Role::Plain) return;
  switch (k.kind) {
    case Kind::Integer:
    case Kind::Colour:
      if (k.int16) {
        k.int16(v) = int16_t(IntegerDefault(k, g));
      } else {
        k.int32(v) = IntegerDefault(k, g);
      }
      return;
    case Kind::Boolean:
      k.boolean(v) = k.intDefault != 0;
      return;
    case Kind::Text:
      k.text(v) = TextDefault(index);
      return;
  }
}

// The clock font has no size of its own: one point smaller than the bar font.
void SizeClockFont(Settings& s) {
  s.ClockFont.size = int16_t(s.BarFont.size - 1);
}

void WriteKey(ProfileFile& file, std::size_t index, FileValues& v) {
  const KeySpec& k = kKeys[index];
  const Settings& s = v.loaded.settings;
  switch (k.role) {
    case Role::Version:
      file.WriteString(k.section, k.key, TextDefault(index));
      return;
    case Role::StoredPassword:
      if (s.Scramble) {
        SeedRandomFromClock();
        v.passwordKey = int16_t(RandomBelow(kPasswordKeyCount));
        v.storedPassword = ScramblePassword(CutPassword(s.PWstr), v.passwordKey);
      } else {
        v.storedPassword = CutPassword(s.PWstr);
      }
      break;
    case Role::PasswordKey:
      if (!s.Scramble) return;  // an earlier key stays in the file
      break;
    case Role::Plain:
      break;
  }
  switch (k.kind) {
    case Kind::Integer:
    case Kind::Colour:
      file.WriteInteger(k.section, k.key, k.int16 ? int32_t(k.int16(v)) : k.int32(v));
      return;
    case Kind::Boolean:
      file.WriteBool(k.section, k.key, k.boolean(v));
      return;
    case Kind::Text:
      file.WriteString(k.section, k.key, CutWholeChars(k.text(v), k.maxBytes));
      return;
  }
}

void ReadKeysOf(Owner owner, const ProfileFile& file, const WindowGeometry& g, FileValues& v) {
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (kKeys[i].owner == owner) ReadKey(file, i, g, v);
}

void WriteKeysOf(Owner owner, ProfileFile& file, FileValues& v) {
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (kKeys[i].owner == owner) WriteKey(file, i, v);
}

// The keys of one owner besides the settings (the board's place, the watches, the board's
// order): read alone, or written over what the file holds.
template <typename Values>
Values ReadSection(const std::string& programDir, Owner owner, Values FileValues::*field) {
  const ProfileFile file(SettingsFilePath(programDir));
  FileValues v;
  ReadKeysOf(owner, file, WindowGeometry{}, v);
  return v.*field;
}

template <typename Values>
void WriteSection(const std::string& programDir, Owner owner, Values FileValues::*field,
                  const Values& values) {
  ProfileFile file(SettingsFilePath(programDir));
  FileValues v;
  v.*field = values;
  WriteKeysOf(owner, file, v);
  file.Save();
}

}  // namespace

std::string SettingsFilePath(const std::string& programDir) {
  return ResolveFileName(programDir, "ZOLT.INI");
}

Settings DefaultSettings(int screenWidth) {
  FileValues v;
  const WindowGeometry geometry{.screenWidth = screenWidth};
  for (std::size_t i = 0; i < kKeyCount; ++i)
    if (kKeys[i].owner == Owner::Settings) SetDefault(i, geometry, v);
  SizeClockFont(v.loaded.settings);
  return v.loaded.settings;
}

LoadedSettings LoadSettings(const std::string& programDir, const WindowGeometry& geometry) {
  const ProfileFile file(SettingsFilePath(programDir));
  FileValues v;
  ReadKeysOf(Owner::Settings, file, geometry, v);
  Settings& s = v.loaded.settings;
  s.BarFont.size =
      int16_t(std::clamp<int>(s.BarFont.size, 1, MaxBarFontSize(geometry.screenHeight)));
  SizeClockFont(s);
  // The idle countdown divides by the delay; a value the settings dialog never writes
  // counts as missing.
  if (s.StartDelay < 1) s.StartDelay = int16_t(kKeys[kStartDelayKey].intDefault);
  return v.loaded;
}

void SaveSettings(const std::string& programDir, const Settings& settings,
                  const BoxSelection& boxes, int32_t top, int32_t left,
                  const PhraseLists& phrases) {
  ProfileFile file(SettingsFilePath(programDir));
  FileValues v;
  v.loaded = LoadedSettings{settings, boxes, top, left};
  WriteKeysOf(Owner::Settings, file, v);
  file.Save();
  try {
    WritePhraseLines(programDir, JoinPhraseLines(phrases));
  } catch (const ZoltError& error) {
    // The settings file is already replaced: the user is told that only the lists are lost.
    static const std::string saved = Sjis("設定は %s に保存しました。");
    throw ZoltError(error.what() + std::string("\n") + MessageNaming(saved, file.Path()));
  }
  DeleteOldMemos(programDir, settings.MemDeleteMode);
}

AgdPosition ReadAgdPosition(const std::string& programDir) {
  return ReadSection(programDir, Owner::Board, &FileValues::agd);
}

void WriteAgdPosition(const std::string& programDir, const AgdPosition& position) {
  WriteSection(programDir, Owner::Board, &FileValues::agd, position);
}

WatchedColleagues ReadWatchedColleagues(const std::string& programDir) {
  return ReadSection(programDir, Owner::Watch, &FileValues::watch);
}

void WriteWatchedColleagues(const std::string& programDir, const WatchedColleagues& watch) {
  WriteSection(programDir, Owner::Watch, &FileValues::watch, watch);
}

BoardOrder ReadBoardOrder(const std::string& programDir) {
  return ReadSection(programDir, Owner::BoardOrder, &FileValues::order);
}

void WriteBoardOrder(const std::string& programDir, const BoardOrder& order) {
  WriteSection(programDir, Owner::BoardOrder, &FileValues::order, order);
}

}  // namespace zolt
