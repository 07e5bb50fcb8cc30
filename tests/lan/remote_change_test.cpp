#include "lan/remote_change.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/file_lock.h"
#include "core/share_worker.h"
#include "lan/presence_list.h"
#include "platform/sjis.h"
#include "remote_change_cases.h"
#include "support/message_recorder.h"
#include "support/program_home.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using test::MessageRecorder;
using test::TempDir;

// Steps as the LAN dialog gives them, recording what was asked of them.
struct RecordedSteps {
  RemoteChangeSteps Steps() {
    RemoteChangeSteps steps;
    steps.beep = [this] { ++beeps; };
    steps.askReturnTime = [this](int16_t& hour, int16_t& minute) {
      ++returnTimeAsked;
      hour = test::kAnsweredHour;
      minute = test::kAnsweredMinute;
      return returnTimeOk;
    };
    steps.askYesNo = [this](const std::string& text, const std::string& caption) {
      questions.push_back(caption + "|" + text);
      return answerYes;
    };
    return steps;
  }

  int beeps = 0;
  int returnTimeAsked = 0;
  bool returnTimeOk = true;
  std::vector<std::string> questions;
  bool answerYes = true;
  MessageRecorder messages;
};

TEST(RemoteChange, BlankHandlesAreHalfAndFullWidthSpacesOnly) {
  EXPECT_TRUE(IsBlankHandle(""));
  EXPECT_TRUE(IsBlankHandle("   "));
  EXPECT_TRUE(IsBlankHandle(Sjis("　　")));
  EXPECT_TRUE(IsBlankHandle(Sjis(" 　 ")));
  EXPECT_FALSE(IsBlankHandle(Sjis(" 　a")));
  EXPECT_FALSE(IsBlankHandle("\x81"));
  EXPECT_FALSE(IsBlankHandle(Sjis("亜")));
}

TEST(RemoteChange, ComposesHandleDestinationAndReturnTime) {
  EXPECT_EQ(ComposeRemoteLine("AB", Sjis("食堂"), ReturnTime{14, 5}),
            "AB:" + Sjis("食堂") + "@14:05");
  EXPECT_EQ(ComposeRemoteLine("AB", Sjis("食堂"), ReturnTime{9, 0}),
            "AB:" + Sjis("食堂") + "@ 9:00");
  EXPECT_EQ(ComposeRemoteLine("AB", "$x", std::nullopt), "AB:$x");
  EXPECT_EQ(ComposeRemoteLine("AB", std::string(300, 'd'), ReturnTime{1, 1}).size(), 255u);
}

// The cases the LAN dialog's 行先変更 runs too (LanDialogTest.cpp).
TEST(RemoteChange, TheChangeChecksTheHandleAsksForTheReturnTimeAndWritesTheLine) {
  for (const test::RemoteChangeCase& c : test::RemoteChangeCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.fileBefore) dir.Write(test::kSharedFileName, *c.fileBefore);
    RecordedSteps recorded;
    recorded.returnTimeOk = c.returnTimeOk;
    RemoteChangeRequest request;
    // Asked for by the name the dialog builds; found without regard to case.
    request.file = FollowMeFileIn(dir.Dir());
    request.ownHandle = test::kOwnHandle;
    request.handle = Sjis(c.handle);
    request.destination = Sjis(c.destination);
    request.withReturnTime = c.withReturnTime;
    const RemoteChangeResult result = ChangeRemoteDestination(request, recorded.Steps());
    EXPECT_EQ(recorded.returnTimeAsked, c.returnTimeAsked ? 1 : 0);
    EXPECT_EQ(recorded.messages.shown, c.messages);
    EXPECT_EQ(recorded.beeps, int(c.messages.size()));
    if (c.fileAfter) {
      EXPECT_EQ(dir.Names(), std::vector<std::string>{test::kSharedFileName});
      EXPECT_EQ(dir.Read(test::kSharedFileName), *c.fileAfter);
    } else {
      EXPECT_TRUE(dir.Names().empty());
    }
    if (c.lineIndex) {
      ASSERT_EQ(result.outcome, RemoteChangeOutcome::Written);
      EXPECT_EQ(result.lines, SplitTextLines(*c.fileAfter));
      EXPECT_EQ(result.lineIndex, *c.lineIndex);
    } else {
      // Refused before the share was asked, or failed there (the file is missing).
      EXPECT_EQ(result.outcome,
                c.fileBefore ? RemoteChangeOutcome::NotMade : RemoteChangeOutcome::Failed);
    }
  }
}

// The cases the LAN dialog's 行削除 runs too (LanDialogTest.cpp).
TEST(DeleteRemoteLine, TheDeleteChecksTheHandleAndAsksFirst) {
  for (const test::RemoteDeleteCase& c : test::RemoteDeleteCases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.fileBefore) dir.Write(test::kSharedFileName, *c.fileBefore);
    RecordedSteps recorded;
    recorded.answerYes = c.answerYes;
    const RemoteChangeResult result =
        DeleteRemoteLine(FollowMeFileIn(dir.Dir()), c.handle, recorded.Steps());
    EXPECT_EQ(recorded.questions, c.questions);
    EXPECT_EQ(recorded.messages.shown, c.messages);
    EXPECT_EQ(recorded.beeps, int(c.messages.size()));
    if (c.fileAfter) {
      EXPECT_EQ(dir.Read(test::kSharedFileName), *c.fileAfter);
    } else {
      EXPECT_TRUE(dir.Names().empty());
    }
    EXPECT_EQ(result.outcome == RemoteChangeOutcome::Written, c.written);
    if (c.written) {
      EXPECT_EQ(result.lines, SplitTextLines(*c.fileAfter));
    }
  }
}

// Another PC holds the lock for the whole wait: the change and the delete fail, and the
// message names that PC.
TEST(RemoteChange, ALockHeldForTheWholeWaitIsToldWithItsHolder) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "AB:old\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  FileLock held(LockPathFor(file));
  ASSERT_TRUE(held.held());
  RecordedSteps recorded;
  RemoteChangeRequest request;
  request.file = file;
  request.ownHandle = "me";
  request.handle = "AB";
  request.destination = "new";
  EXPECT_EQ(ChangeRemoteDestination(request, recorded.Steps(), kShareWaitMs, 200).outcome,
            RemoteChangeOutcome::Failed);
  EXPECT_EQ(DeleteRemoteLine(file, "AB", recorded.Steps(), kShareWaitMs, 200).outcome,
            RemoteChangeOutcome::Failed);
  ASSERT_EQ(recorded.messages.shown.size(), 2u);
  EXPECT_EQ(recorded.beeps, 2);
  for (const std::string& shown : recorded.messages.shown) {
    EXPECT_TRUE(shown.ends_with(Sjis("」がフォローミーファイルを使用中です")))
        << Utf8FromSjis(shown);
  }
  EXPECT_TRUE(recorded.messages.shown[0].starts_with(Sjis("行先は変更できませんでした\rＰＣ「")));
  EXPECT_TRUE(recorded.messages.shown[1].starts_with(Sjis("行は削除できませんでした\rＰＣ「")));
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "AB:old\r\n");
}

// The share's worker answers after the caller gave up (as the dialog's does when the share
// comes back): the change is told as not made, and its late run writes nothing.
TEST(RemoteChange, AChangeTheCallerGaveUpOnDoesNotLandWhenItRunsLater) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "AB:old\r\n");
  RecordedSteps recorded;
  RemoteChangeSteps steps = recorded.Steps();
  std::function<RemoteChangeResult()> held;
  int waitedMs = 0;
  steps.await = [&](std::function<RemoteChangeResult()> work, int waitMs) {
    held = std::move(work);
    waitedMs = waitMs;
    return std::optional<RemoteChangeResult>();
  };
  RemoteChangeRequest request;
  request.file = dir / "FOLLOWME.DAT";
  request.ownHandle = "me";
  request.handle = "AB";
  request.destination = "new";
  EXPECT_EQ(ChangeRemoteDestination(request, steps).outcome, RemoteChangeOutcome::TimedOut);
  EXPECT_EQ(waitedMs, kShareWaitMs);
  EXPECT_EQ(recorded.messages.shown,
            std::vector<std::string>{
                Sjis("行先は変更できませんでした\rフォローミーＤＩＲの共有が応答しません")});
  EXPECT_EQ(recorded.beeps, 1);
  ASSERT_TRUE(held);
  const RemoteChangeResult late = held();
  EXPECT_EQ(late.failure.result, PresenceWriteResult::GivenUp);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "AB:old\r\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FOLLOWME.DAT"});
}

// The delete, like the change: given up on by the window (the share silent past the wait),
// it is told with its cause and does not land when the share answers later.
TEST(DeleteRemoteLine, ADeleteTheCallerGaveUpOnDoesNotLandWhenItRunsLater) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "AB:old\r\n");
  RecordedSteps recorded;
  RemoteChangeSteps steps = recorded.Steps();
  steps.askYesNo = [](const std::string&, const std::string&) { return true; };
  std::function<RemoteChangeResult()> held;
  steps.await = [&](std::function<RemoteChangeResult()> work, int) {
    held = std::move(work);
    return std::optional<RemoteChangeResult>();
  };
  EXPECT_EQ(DeleteRemoteLine(dir / "FOLLOWME.DAT", "AB", steps).outcome,
            RemoteChangeOutcome::TimedOut);
  EXPECT_EQ(recorded.messages.shown,
            std::vector<std::string>{
                Sjis("行は削除できませんでした\rフォローミーＤＩＲの共有が応答しません")});
  ASSERT_TRUE(held);
  EXPECT_EQ(held().failure.result, PresenceWriteResult::GivenUp);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "AB:old\r\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FOLLOWME.DAT"});
}

TEST(RemoteChange, ReplacesTheTargetsLineInPlaceOrAppendsIt) {
  struct Case {
    std::string file;
    std::string expected;
    std::size_t index;
  };
  const std::string line = "AB:" + Sjis("食堂") + "@14:05";
  const Case cases[] = {
      // The line of XAB is not the line of AB; the old return time goes.
      {"XAB:1\r\nAB:old@ 9:00\r\nC:x\r\n", "XAB:1\r\n" + line + "\r\nC:x\r\n", 1},
      {"XAB:1\r\nABC:2\n", "XAB:1\r\nABC:2\r\n" + line + "\r\n", 2},
      // An empty file takes the line as its only one.
      {"", line + "\r\n", 0},
      {"AB:first\r\nAB:second\r\n", line + "\r\nAB:second\r\n", 0},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("FollowMe.DAT", c.file);
    // Asked for by the name the dialog builds; found without regard to case.
    const RemoteChangeResult result =
        ChangeRemoteLine(FollowMeFileIn(dir.Dir()), "AB", line, kShareWaitMs);
    ASSERT_EQ(result.outcome, RemoteChangeOutcome::Written) << c.file;
    EXPECT_EQ(dir.Read("FollowMe.DAT"), c.expected) << c.file;
    EXPECT_EQ(result.lines, SplitTextLines(c.expected));
    EXPECT_EQ(result.lineIndex, c.index) << c.file;
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"FollowMe.DAT"});
  }
}

TEST(RemoteChange, MissingFileFailsAndIsNotCreated) {
  TempDir dir;
  EXPECT_EQ(ChangeRemoteLine(dir / "FOLLOWME.DAT", "AB", "AB:x", kShareWaitMs).outcome,
            RemoteChangeOutcome::Failed);
  EXPECT_TRUE(dir.Names().empty());
}

TEST(RemoteChange, ALockHeldTooLongFailsAndAShareThatDoesNotAnswerIsGivenUpOn) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "AB:old\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  {
    // Another writer holds the lock for the whole wait.
    FileLock held(LockPathFor(file));
    ASSERT_TRUE(held.held());
    EXPECT_EQ(ChangeRemoteLine(file, "AB", "AB:new", kShareWaitMs, 200).outcome,
              RemoteChangeOutcome::Failed);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ChangeRemoteLine(file, "AB", "AB:new", 100, 1000).outcome,
              RemoteChangeOutcome::TimedOut);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
    // The abandoned change waits on; it gives up before the lock is let go.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  }
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "AB:old\r\n");
}

TEST(RemoteChange, AChangeGivenUpOnDoesNotLandWhenTheLockIsLetGoLater) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "AB:old\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  {
    FileLock held(LockPathFor(file));
    ASSERT_TRUE(held.held());
    // The change still waits for the lock when the caller gives up on it.
    EXPECT_EQ(ChangeRemoteLine(file, "AB", "AB:new", 100, 5000).outcome,
              RemoteChangeOutcome::TimedOut);
  }
  // Let go well within the change's lock wait: it takes the lock, and writes nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "AB:old\r\n");
  // It let the lock go again.
  FileLockOptions quick;
  quick.waitMs = 100;
  EXPECT_TRUE(FileLock(LockPathFor(file), quick).held());
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"FOLLOWME.DAT"});
}

TEST(PresenceList, ABareFileNameIsTheProgramDirectorysFileWhateverTheWorkingDirectory) {
  test::ProgramHomeElsewhere where;
  where.Home().Write("FollowMe.DAT", "SYS:ROSTER #01\r\nAB:x\r\n");
  // The name the dialog builds from an empty directory field.
  const std::string bare = FollowMeFileIn("");
  EXPECT_EQ(ReadPresenceLines(bare), (TextLines{"SYS:ROSTER #01", "AB:x"}));
  EXPECT_EQ(ReadPresenceLinesNow(bare), (TextLines{"SYS:ROSTER #01", "AB:x"}));  // the board
  EXPECT_EQ(ChangeRemoteLine(bare, "AB", "AB:y", kShareWaitMs).outcome,
            RemoteChangeOutcome::Written);
  EXPECT_EQ(where.Home().Read("FollowMe.DAT"), "SYS:ROSTER #01\r\nAB:y\r\n");
  EXPECT_TRUE(where.Cwd().Names().empty());
}

TEST(PresenceList, DirectoryPartAndTheFileNameBuiltFromIt) {
  EXPECT_EQ(DirectoryPart("/mnt/office/FOLLOWME.DAT"), "/mnt/office/");
  EXPECT_EQ(DirectoryPart("FollowMe.DAT"), "");
  EXPECT_EQ(DirectoryPart("/"), "/");
  EXPECT_EQ(FollowMeFileIn("/mnt/office/"), "/mnt/office/FOLLOWME.DAT");
  // A directory typed without its closing "/" gets one.
  EXPECT_EQ(FollowMeFileIn("/mnt/office"), "/mnt/office/FOLLOWME.DAT");
  EXPECT_EQ(FollowMeFileIn(""), "FOLLOWME.DAT");
  EXPECT_EQ(FollowMeFileIn("/" + std::string(300, 'd')).size(), 255u);
}

TEST(PresenceList, HandlesAreTheTextsBeforeTheFirstColon) {
  EXPECT_EQ(HandlesOf({"SYS:ROSTER #01", "no colon", ":empty", "a:b:c"}),
            (TextLines{"SYS", "", "a"}));
}

TEST(PresenceList, ReadsFindTheFileWithoutRegardToCaseAndRefuseACutOffText) {
  TempDir dir;
  dir.Write("followme.dat", "a:1\nb:2\n");
  EXPECT_EQ(ReadPresenceLines(dir / "FOLLOWME.DAT"), (TextLines{"a:1", "b:2"}));
  // A text without a final line end that reads the same again is taken as it is.
  dir.Write("followme.dat", "a:1\r\nb:");
  EXPECT_EQ(ReadPresenceLines(dir / "FOLLOWME.DAT"), (TextLines{"a:1", "b:"}));
  EXPECT_EQ(ReadPresenceLines(dir / "other.dat"), std::nullopt);
}

TEST(RunWithin, GivesUpOnWorkThatDoesNotReturnAndDropsItsLateResult) {
  std::atomic<bool> release{false};
  std::atomic<bool> finished{false};
  const auto start = std::chrono::steady_clock::now();
  const std::optional<int> result = RunWithin<int>(
      [&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        finished = true;
        return 7;
      },
      100);
  EXPECT_EQ(result, std::nullopt);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  release = true;
  while (!finished) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(RunWithin<int>([] { return 3; }, 5000), 3);
}

// The delete removes the first line of the handle only, keeps the others in their order, and
// leaves a file without that handle as it is.
TEST(DeleteRemoteLine, RemovesTheHandlesFirstLineUnderTheLock) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\nXAB:1\r\nAB:2\r\nCD:3\r\nAB:4\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  RemoteChangeResult result = DeleteRemoteLineNow(file, "AB");
  EXPECT_EQ(result.outcome, RemoteChangeOutcome::Written);
  EXPECT_EQ(result.lines, (TextLines{"SYS:ROSTER #01", "XAB:1", "CD:3", "AB:4"}));
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nXAB:1\r\nCD:3\r\nAB:4\r\n");
  result = DeleteRemoteLineNow(file, "ZZ");
  EXPECT_EQ(result.outcome, RemoteChangeOutcome::Written);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nXAB:1\r\nCD:3\r\nAB:4\r\n");
  // Under the lock: another PC's lock is waited for and named.
  FileLock other(LockPathFor(file));
  result = DeleteRemoteLineNow(file, "CD", 100);
  EXPECT_EQ(result.outcome, RemoteChangeOutcome::Failed);
  EXPECT_EQ(result.failure.result, PresenceWriteResult::Busy);
  EXPECT_FALSE(result.failure.lockHolder.empty());
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nXAB:1\r\nCD:3\r\nAB:4\r\n");
}

}  // namespace
}  // namespace zolt
