// The presence file as the LAN dialog and the board see it: the directory and file name
// rules, the list of handles, and reads that give up when the share does not answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/presence_worker.h"
#include "platform/text_lines.h"

namespace zolt {

// How long a load of the presence file or a remote change waits for the share before it
// gives up: as long as the windows wait for the own update.
constexpr int kShareWaitMs = kPresenceAnswerMs;

// The one line of a presence file made by the LAN dialog: keeps a new file from being empty.
inline constexpr std::string_view kFillerLine = "SYS:ROSTER #01";
// The name the LAN dialog stores for the presence file in its directory.
inline constexpr std::string_view kFollowMeFileName = "FOLLOWME.DAT";

// Everything of path up to and including its last "/" (empty for a bare file name).
std::string DirectoryPart(std::string_view path);
// The presence file in dir: dir, a "/" when dir is not empty and lacks its closing one, and
// "FOLLOWME.DAT"; cut to 255 bytes.
std::string FollowMeFileIn(std::string_view dir);

// The directory a text of the LAN dialog's directory field names, as the presence file in it
// is found: a relative one lies in the program directory, an empty one is the program
// directory itself. Ends in "/".
std::string PresenceDirectoryOf(std::string_view fieldText);

// What the LAN dialog learns of a directory before it uses it.
struct DirectoryLook {
  bool exists = false;
  // Where a chooser opens when it does not: its nearest existing parent, or home when that
  // would be the root. Ends in "/".
  std::string nearest;
};
// Looks at the file system (blocks as long as the share does).
DirectoryLook LookAtDirectory(const std::string& dir, const std::string& home);

// The text before the first ":" of every line that has one, in order.
TextLines HandlesOf(const TextLines& lines);

// The lines of the file at path (name matched without regard to case) by the line reading
// rule; nothing when it cannot be read whole. Blocks as long as the share does.
std::optional<TextLines> ReadPresenceLinesNow(const std::string& path);
// The same on a thread of its own; nothing when the read does not return within waitMs.
std::optional<TextLines> ReadPresenceLines(const std::string& path, int waitMs = kShareWaitMs);

}  // namespace zolt
