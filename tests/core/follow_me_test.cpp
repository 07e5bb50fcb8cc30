// Updating the own line of the presence file and reading it back.
#include "core/follow_me.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/file_lock.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "support/message_recorder.h"
#include "support/program_home.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using namespace std::string_literals;
using test::MessageRecorder;
using test::TempDir;

// The first update finds no line of AB and appends one, and the second finds that line and
// replaces it, so the file still has two lines. The new text is longer in one case and has its own
// @ and colon. Reading back returns everything after the first colon, "@ 9:05" included.
TEST(UpdateFollowMe, AppendsAfterAnotherHandleThenReplacesInPlace) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  UpdateFollowMe("AB", dir / "FOLLOWME.DAT", Sjis("在席"), true);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nAB:" + Sjis("在席") + "\r\n");
  UpdateFollowMe("AB", dir / "FOLLOWME.DAT", Sjis("食堂") + "@ 9:05", true);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nAB:" + Sjis("食堂") + "@ 9:05\r\n");
  EXPECT_EQ(ReadOwnFollowMe(dir / "FOLLOWME.DAT", "AB"), Sjis("食堂") + "@ 9:05");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FOLLOWME.DAT"});  // no lock or temp left
}

// The handle and the path come from the settings record here, and errors are not to be shown. A
// failed update would therefore be silent, and only the read back under KATO proves that the line
// landed.
TEST(UpdateFollowMe, TheSettingsRecordNamesHandleAndFile) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  Settings settings;
  settings.HandleName = "KATO";
  settings.FollowMeFile = dir / "FOLLOWME.DAT";
  UpdateFollowMe(settings, Sjis("休止"), false);
  EXPECT_EQ(ReadOwnFollowMe(dir / "FOLLOWME.DAT", "KATO"), Sjis("休止"));
}

TEST(UpdateFollowMe, RewritesOtherLinesByTheReadingRule) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // 2 + 298 = 300 bytes. The first 255 that survive are "X:" and 253 of the y's.
  const std::string longLine = "X:" + std::string(298, 'y');
  // An update writes back the whole file, so each case fixes what happens to lines that are not
  // its own. Only the first line of AB changes, and AB:3 stays. A new line goes in front of a
  // Ctrl-Z, never behind it, and an AB line behind the Ctrl-Z does not count as the own line. The
  // s suffix keeps the embedded NULs in the string. The literals are split after \x1A because the
  // A and B that follow would be read as further hex digits.
  const Case cases[] = {
      {"line of ABC is not the line of AB", "ABC:1\r\nAB:2\r\nAB:3\r\n",
       "ABC:1\r\nAB:new\r\nAB:3\r\n"},
      {"LF-only and lone CR line ends become CR LF", "P:1\nQ:2\rR:3\n",
       "P:1\r\nQ:2\r\nR:3\r\nAB:new\r\n"},
      {"a 300-byte line is written back as its first 255 bytes", longLine + "\r\n",
       longLine.substr(0, 255) + "\r\nAB:new\r\n"},
      {"lines without colon, NULs and lone lead bytes are kept",
       "no colon\r\n\0\0:\x81\r\n\r\n\xFC\r\n"s,
       "no colon\r\n\0\0:\x81\r\n\r\n\xFC\r\nAB:new\r\n"s},
      {"bytes after a Ctrl-Z are kept behind the lines",
       "P:1\r\n\x1A"
       "AB:hidden\r\ntail",
       "P:1\r\nAB:new\r\n\x1A"
       "AB:hidden\r\ntail"},
      {"a Ctrl-Z right after a line keeps the tail too", "P:1\x1Ajunk",
       "P:1\r\nAB:new\r\n\x1Ajunk"},
      {"a lone end-of-file byte at the end is dropped", "P:1\r\n\x1A", "P:1\r\nAB:new\r\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("FOLLOWME.DAT", c.before);
    MessageRecorder messages;
    // AB has no line in most of these inputs and gets one at the end of the text. Where it has
    // two, the first is replaced in place.
    UpdateFollowMe("AB", dir / "FOLLOWME.DAT", "new", true);
    EXPECT_EQ(dir.Read("FOLLOWME.DAT"), c.after) << c.what;
    EXPECT_TRUE(messages.shown.empty()) << c.what;
  }
}

TEST(UpdateFollowMe, OwnLineIsCutTo255Bytes) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  // The limit counts the whole line without its line end: 255 bytes less the 3 of "AB:" leave 252
  // for the text.
  UpdateFollowMe("AB", dir / "FOLLOWME.DAT", std::string(400, 's'), true);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nAB:" + std::string(252, 's') + "\r\n");
}

TEST(UpdateFollowMe, FailuresShowTheMessageOnlyWhenAskedAndWriteNothing) {
  struct Case {
    const char* what;
    bool fileExists;
    std::string bytes;
    std::string handle;
    // Only the read-only case changes this; the check on 0444 below also uses it to choose the
    // expected message.
    mode_t mode = 0644;
  };
  // An empty file is refused under the default options, and so is one whose text ends before its
  // first line. A handle with a CR in it would split its own line in two when written.
  const Case cases[] = {
      {"missing file", false, "", "AB"},
      {"empty file", true, "", "AB"},
      {"file with no lines before its Ctrl-Z", true,
       "\x1A"
       "AB:x\r\n",
       "AB"},
      {"empty handle", true, "SYS:ROSTER #01\r\n", ""},
      {"handle with a line end", true, "SYS:ROSTER #01\r\n", "A\rB"},
      // Replacing it by a rename would need only the directory.
      {"read-only file", true, "SYS:ROSTER #01\r\n", "AB", 0444},
  };
  for (const Case& c : cases) {
    for (bool showErrors : {true, false}) {
      TempDir dir;
      if (c.fileExists) {
        dir.Write("FOLLOWME.DAT", c.bytes);
        // The mode is set after writing, since a file that starts as 0444 could not be filled by
        // an ordinary user. The umask does not affect chmod.
        ASSERT_EQ(chmod((dir / "FOLLOWME.DAT").c_str(), c.mode), 0);
      }
      MessageRecorder messages;
      UpdateFollowMe(c.handle, dir / "FOLLOWME.DAT", Sjis("在席"), showErrors);
      // The file that may not be written is named as the cause; the rest sends the user to
      // the directory setting.
      const std::string text =
          c.mode == 0444
              ? FollowMeErrorText(PresenceFailure{PresenceWriteResult::WriteFailed, {}, false})
              : FollowMeErrorText();
      // One failure gives exactly one message when asked for and none otherwise. Both runs must
      // leave the same files and bytes behind.
      EXPECT_EQ(messages.shown,
                showErrors ? std::vector<std::string>{text} : std::vector<std::string>{})
          << c.what;
      // A missing file must not be created by the attempt, and no lock or work file may stay after
      // a refusal.
      EXPECT_EQ(dir.Names(), c.fileExists ? std::vector<std::string>{"FOLLOWME.DAT"}
                                          : std::vector<std::string>{})
          << c.what;
      if (c.fileExists) {
        EXPECT_EQ(dir.Read("FOLLOWME.DAT"), c.bytes) << c.what;
      }
    }
  }
}

// A lone CR ends a line as CR LF does, also the last one; a file saved by hand without a final
// line end reads the same a moment later and is taken as it is, not as one cut off.
TEST(UpdateFollowMe, TakesCrOnlyFilesAndFilesWithoutAFinalLineEnd) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"CR-only line ends", "SYS:ROSTER #01\rCD:x\r"},
      {"no final line end", "SYS:ROSTER #01\r\nCD:x"},
      {"CR-only, no final line end", "SYS:ROSTER #01\rCD:x"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    dir.Write("FOLLOWME.DAT", c.bytes);
    MessageRecorder messages;
    UpdateFollowMe("AB", dir / "FOLLOWME.DAT", "here", true);
    EXPECT_EQ(messages.shown, std::vector<std::string>{}) << c.what;
    // All three inputs end as the same bytes: the rewrite gives every line a CR LF, also the last
    // one that had none, before the new line is added.
    EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nCD:x\r\nAB:here\r\n") << c.what;
    TextLines lines;
    EXPECT_TRUE(ReadPresenceFile(dir / "FOLLOWME.DAT", lines)) << c.what;
  }
}

// Only the empty handle names no line: one of blanks writes its line and finds it again.
TEST(UpdateFollowMe, HandleOfBlanksHasItsOwnLine) {
  // The first handle is two single-byte blanks, the second two double-byte ones in CP932. Trimming
  // either would make it the empty handle, which is refused.
  for (const std::string handle : {"  ", "\x81\x40\x81\x40"}) {
    TempDir dir;
    dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
    MessageRecorder messages;
    UpdateFollowMe(handle, dir / "FOLLOWME.DAT", Sjis("在席"), true);
    // The second update must find the line the first one wrote. If blanks did not match
    // themselves, it would append a second line instead.
    UpdateFollowMe(handle, dir / "FOLLOWME.DAT", Sjis("食堂"), true);
    EXPECT_EQ(messages.shown, std::vector<std::string>{});
    EXPECT_EQ(dir.Read("FOLLOWME.DAT"),
              "SYS:ROSTER #01\r\n" + handle + ":" + Sjis("食堂") + "\r\n");
    EXPECT_EQ(ReadOwnFollowMe(dir / "FOLLOWME.DAT", handle), Sjis("食堂"));
  }
}

TEST(UpdateFollowMe, MessageTextHasThreeLinesSeparatedByCr) {
  const std::string& text = FollowMeErrorText();
  EXPECT_EQ(Utf8FromSjis(text),
            "フォローミーファイルが正しく設定されていません\r"
            "ＬＡＮボタン｜基本設定｜フォローミーＤＩＲ\r"
            "で正しく設定してください");
  // Second bytes of CP932 characters start at 0x40, so neither '?' (0x3F) nor a line feed can be
  // half of a character, and a plain byte search is enough.
  EXPECT_EQ(text.find('?'), std::string::npos);  // every character had a CP932 form
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST(UpdateFollowMe, KeepsThePermissionsOfTheFile) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  // 0660 differs from what a newly created file gets under the usual umask of 022 (0644), so a
  // replacement that did not carry the mode over would show here.
  ASSERT_EQ(chmod((dir / "FOLLOWME.DAT").c_str(), 0660), 0);
  UpdateFollowMe("AB", dir / "FOLLOWME.DAT", "x", true);
  struct stat st;
  ASSERT_EQ(stat((dir / "FOLLOWME.DAT").c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permissions with setuid, setgid and sticky.
  EXPECT_EQ(st.st_mode & 07777, 0660u);
  EXPECT_EQ(ReadOwnFollowMe(dir / "FOLLOWME.DAT", "AB"), "x");
}

TEST(UpdateFollowMe, FindsTheFileWithoutRegardToCase) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  // The update and the read below use two different spellings, neither of them the real one. A
  // second file in the listing would mean that the name was taken literally.
  UpdateFollowMe("AB", dir / "FollowMe.DAT", "x", true);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FOLLOWME.DAT"});
  EXPECT_EQ(ReadOwnFollowMe(dir / "followme.dat", "AB"), "x");
}

TEST(UpdateFollowMe, LargeFileOfGarbageKeepsEveryLine) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 10000; ++i) {
    // The byte after the colon runs through all 256 values. At i = 10 and i = 13 it is itself a
    // line end and splits that entry, so the file has more than 10000 lines. H9999 gets 9999 % 256
    // = 15, no line end, and stays one line.
    bytes += "H" + std::to_string(i) + ":" + std::string(1, char(i % 256)) + "\x81\x40\r\n";
  }
  // Every byte value but Ctrl-Z, which ends the text (a case of its own above).
  std::string clean;
  for (char c : bytes) clean += (c == '\x1A') ? 'z' : c;
  dir.Write("FOLLOWME.DAT", clean);
  // The expected lines come from splitting the input by the program's own rule, because the
  // entries and the lines do not match one to one.
  const TextLines before = SplitTextLines(clean);

  UpdateFollowMe("H9999", dir / "FOLLOWME.DAT", "moved", true);
  UpdateFollowMe("NEW", dir / "FOLLOWME.DAT", "added", true);
  TextLines after = SplitTextLines(dir.Read("FOLLOWME.DAT"));
  // Replacing adds no line and appending adds one. This stops the test before the loop could index
  // past the end of a shorter result.
  ASSERT_EQ(after.size(), before.size() + 1);
  for (std::size_t i = 0; i < before.size(); ++i) {
    // The colon belongs to the prefix, so the line is matched by its whole handle.
    if (before[i].rfind("H9999:", 0) == 0) {
      EXPECT_EQ(after[i], "H9999:moved");
    } else {
      ASSERT_EQ(after[i], before[i]) << "line " << i;
    }
  }
  EXPECT_EQ(after.back(), "NEW:added");
}

TEST(ReadOwnFollowMe, EmptyWhenThereIsNothingToRead) {
  TempDir dir;
  EXPECT_EQ(ReadOwnFollowMe(dir / "FOLLOWME.DAT", "AB"), "");  // missing
  EXPECT_EQ(ReadOwnFollowMe(dir.Dir(), "AB"), "");             // a directory
  dir.Write("FOLLOWME.DAT", "");
  EXPECT_EQ(ReadOwnFollowMe(dir / "FOLLOWME.DAT", "AB"), "");
  // The first line has an empty handle, yet asking for the empty handle gives nothing, not
  // "status". ABC begins with AB but is another handle.
  dir.Write("FOLLOWME.DAT", ":status\r\nABC:x\r\n");
  EXPECT_EQ(ReadOwnFollowMe(dir / "FOLLOWME.DAT", ""), "");
  EXPECT_EQ(ReadOwnFollowMe(dir / "FOLLOWME.DAT", "AB"), "");
  // The first line is 302 bytes, and the 47 past the limit must not turn up as a line of their
  // own. The second has no line end and is cut to 255 bytes, 252 of them text.
  dir.Write("FOLLOWME.DAT", "X:" + std::string(300, 'a') + "\r\nAB:" + std::string(300, 'b'));
  EXPECT_EQ(ReadOwnFollowMe(dir / "FOLLOWME.DAT", "AB"), std::string(252, 'b'));
}

TEST(WritePresenceLine, RemoteChangeAppendsToAnEmptyFileAndReportsTheLine) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "");
  PresenceWriteOptions options;
  // With this off an empty file is accepted and gets its first line. A missing file is still
  // refused, as the second call shows.
  options.refuseEmptyFile = false;
  TextLines lines;
  // Starts as "no line", so the 0 expected below can only come from the call.
  std::size_t index = kNoPresenceLine;
  EXPECT_EQ(WritePresenceLine(dir / "FOLLOWME.DAT", "AB", "AB:x", options, &lines, &index),
            PresenceWriteResult::Written);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "AB:x\r\n");
  EXPECT_EQ(lines, TextLines{"AB:x"});
  EXPECT_EQ(index, 0u);

  EXPECT_EQ(WritePresenceLine(dir / "OTHER.DAT", "AB", "AB:x", options),
            PresenceWriteResult::Missing);
  EXPECT_FALSE(std::filesystem::exists(dir / "OTHER.DAT"));
}

TEST(PresenceFilePath, ARelativePathIsTheProgramDirectorysFileWhateverTheWorkingDirectory) {
  // Both directories hold a file of the same name and content. A lookup in the wrong one would
  // succeed, so only the returned path and the changed bytes tell them apart.
  test::ProgramHomeElsewhere where;
  where.Home().Write("FollowMe.DAT", "SYS:ROSTER #01\r\n");
  where.Cwd().Write("FollowMe.DAT", "SYS:ROSTER #01\r\n");
  EXPECT_EQ(PresenceFilePath("FollowMe.DAT"), where.Home() / "FollowMe.DAT");
  // The name is matched without regard to case in the program directory, not here.
  EXPECT_EQ(PresenceFilePath("FOLLOWME.DAT"), where.Home() / "FollowMe.DAT");
  // Nothing exists under this name, and the path is still placed in the program directory with its
  // spelling unchanged.
  EXPECT_EQ(PresenceFilePath("sub/F.DAT"), where.Home() / "sub/F.DAT");

  EXPECT_EQ(TryUpdateFollowMe("AB", "FollowMe.DAT", "x"), PresenceWriteResult::Written);
  EXPECT_EQ(where.Home().Read("FollowMe.DAT"), "SYS:ROSTER #01\r\nAB:x\r\n");
  EXPECT_EQ(ReadOwnFollowMe("FOLLOWME.DAT", "AB"), "x");
  EXPECT_EQ(where.Home().Names(), std::vector<std::string>{"FollowMe.DAT"});  // lock gone too

  // An absolute path is the file it names.
  const std::string here = where.Cwd() / "FollowMe.DAT";
  EXPECT_EQ(PresenceFilePath(here), here);
  EXPECT_EQ(TryUpdateFollowMe("CD", here, "y"), PresenceWriteResult::Written);
  EXPECT_EQ(where.Cwd().Read("FollowMe.DAT"), "SYS:ROSTER #01\r\nCD:y\r\n");
  // The update through the absolute path must not have touched the program directory's file of the
  // same name.
  EXPECT_EQ(where.Home().Read("FollowMe.DAT"), "SYS:ROSTER #01\r\nAB:x\r\n");
}

// What happens to the file while an update reads it, during the wait before its second read
// of a text that looks cut off.
struct DuringSecondRead {
  const char* what;
  const char* before;
  // Runs on a second thread while the update waits, so it plays the part of another PC.
  std::function<void(const TempDir&)> meanwhile;
  PresenceWriteResult expected;
  // In each case these are the bytes on disk once meanwhile is done: the update itself must add
  // nothing.
  const char* after;
};

TEST(FollowMe, WhatChangesWhileAReadLooksCutOffIsNeverWrittenOver) {
  // The wait is made long enough for the other thread to act inside it: it wakes after 120 ms,
  // which leaves about 180 ms before the second read.
  SetSecondReadWaitForTest(std::chrono::milliseconds(300));
  const DuringSecondRead cases[] = {
      // A share that cut the first read short: the rest of the file arrives meanwhile.
      {"the read was cut short", "SYS:ROSTER #01\r\nCD:",
       [](const TempDir& dir) {
         ASSERT_TRUE(ReplaceFile(dir / "FOLLOWME.DAT", "SYS:ROSTER #01\r\nCD:lunch\r\nEF:in\r\n"));
       },
       PresenceWriteResult::Missing, "SYS:ROSTER #01\r\nCD:lunch\r\nEF:in\r\n"},
      // Another PC judged this holding stale and broke it (its record replaced, its work file
      // taken): nothing lands, and it is told as a lock that was not had, to be tried again.
      {"the lock was broken", "SYS:ROSTER #01",
       [](const TempDir& dir) {
         for (const std::string& name : dir.Names()) {
           // The dot at the end picks out the work files beside the lock and passes over the lock
           // itself, whose record is replaced afterwards.
           if (name.starts_with("FOLLOWME.DAT.LCK.")) {
             ASSERT_EQ(unlink((dir / name).c_str()), 0);
           }
         }
         dir.Write("FOLLOWME.DAT.LCK", "4242 far-away-pc 0 - 0123456789abcdef\n");
       },
       PresenceWriteResult::Busy, "SYS:ROSTER #01"},
  };
  for (const DuringSecondRead& c : cases) {
    TempDir dir;
    dir.Write("FOLLOWME.DAT", c.before);
    std::thread other([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(120));
      c.meanwhile(dir);
    });
    // An EXPECT, not an ASSERT: returning here would destroy a thread that is not yet joined,
    // which ends the whole program.
    EXPECT_EQ(TryUpdateFollowMe("AB", dir / "FOLLOWME.DAT", "x"), c.expected) << c.what;
    // The thread uses the directory and the case by reference, so it must end before the file is
    // read and before either goes out of scope.
    other.join();
    EXPECT_EQ(dir.Read("FOLLOWME.DAT"), c.after) << c.what;
  }
  // The wait is held in shared state, so it is set again for the tests that run later in this
  // process.
  SetSecondReadWaitForTest(std::chrono::milliseconds(150));
}

TEST(FollowMe, DeletingAHandleThatIsNotThereLeavesTheFileUntouched) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\nAB:x\r\n");
  struct stat before;
  ASSERT_EQ(stat((dir / "FOLLOWME.DAT").c_str(), &before), 0);
  TextLines lines;
  // An absent handle counts as success, since the wanted state is already there, and the caller
  // still gets the file's lines.
  EXPECT_EQ(RemovePresenceLine(dir / "FOLLOWME.DAT", "CD", {}, &lines),
            PresenceWriteResult::Written);
  EXPECT_EQ(lines, (TextLines{"SYS:ROSTER #01", "AB:x"}));
  struct stat after;
  ASSERT_EQ(stat((dir / "FOLLOWME.DAT").c_str(), &after), 0);
  // A rewrite puts a new file in place by rename, which would show as another inode even with
  // equal bytes.
  EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten";
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FOLLOWME.DAT"});
}

}  // namespace
}  // namespace zolt
