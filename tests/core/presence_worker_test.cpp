// The presence worker: answers come back through the owner's post function, a queued
// update takes the newest status, and a job stuck on the share holds up neither the owner
// nor its end.
#include "core/presence_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/file_lock.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

// The owner's event loop: answers wait here until the test runs them.
class Mailbox {
 public:
  PresenceWorker::Post Post() {
    return [this](std::function<void()> answer) {
      std::lock_guard<std::mutex> lock(mutex_);
      answers_.push_back(std::move(answer));
      arrived_.notify_all();
    };
  }
  // Runs the answers that arrive within the time; false when none came.
  bool RunOne(std::chrono::milliseconds within = 10s) {
    std::function<void()> answer;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!arrived_.wait_for(lock, within, [&] { return !answers_.empty(); })) return false;
      answer = std::move(answers_.front());
      answers_.pop_front();
    }
    answer();
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<std::function<void()>> answers_;
};

TEST(PresenceWorker, QueuedUpdatesTakeTheNewestStatusAndEveryCallerHearsOfIt) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  Mailbox mailbox;
  PresenceWorker worker(mailbox.Post());
  std::vector<std::string> heard;
  auto note = [&](const char* what) {
    return [&heard, what](PresenceWriteResult result) {
      heard.push_back(std::string(what) + (result == PresenceWriteResult::Written ? "" : "!"));
    };
  };
  {
    // Another PC holds the lock: the first update waits in the worker, the later ones queue.
    std::optional<FileLock> other(std::in_place, LockPathFor(file));
    ASSERT_TRUE(other->held());
    worker.Update("AB", file, "1", note("1"));
    std::this_thread::sleep_for(100ms);
    worker.Update("AB", file, "2", note("2"));
    worker.Update("CD", file, "x", note("x"));
    worker.Update("AB", file, "3", note("3"));
    other.reset();
  }
  std::string readBack;
  worker.ReadOwn(file, "AB", [&](const std::string& status) { readBack = status; });
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(mailbox.RunOne());
  // "2" and "3" were one write, before the line of CD as queued; the read came last.
  EXPECT_EQ(heard, (std::vector<std::string>{"1", "2", "3", "x"}));
  EXPECT_EQ(readBack, "3");
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nAB:3\r\nCD:x\r\n");
  EXPECT_FALSE(mailbox.RunOne(50ms));
}

// Update, read-back, update, queued while another PC holds the lock: the file ends with the
// last status and every one of the three is answered.
TEST(PresenceWorker, UpdateReadUpdateEndsWithTheLastStatusAndAnswersAll) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  Mailbox mailbox;
  PresenceWorker worker(mailbox.Post());
  std::vector<std::string> heard;
  {
    std::optional<FileLock> other(std::in_place, LockPathFor(file));
    worker.Update("AB", file, "1", [&](PresenceWriteResult r) {
      heard.push_back(r == PresenceWriteResult::Written ? "1" : "1!");
    });
    worker.ReadOwn(file, "AB",
                   [&](const std::string& status) { heard.push_back("read " + status); });
    worker.Update("AB", file, "2", [&](PresenceWriteResult r) {
      heard.push_back(r == PresenceWriteResult::Written ? "2" : "2!");
    });
    std::this_thread::sleep_for(100ms);
    other.reset();
  }
  while (heard.size() < 3 && mailbox.RunOne()) {
  }
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "2"), 1);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nAB:2\r\n");
  EXPECT_FALSE(mailbox.RunOne(50ms));
}

// The lock record of a PC of another host that has gone: judged by its age only, and fresh.
constexpr const char* kGonePcsLock = "4242 far-away-pc 0 - 0123456789abcdef\n";

// A fresh lock left by a PC that has gone: the update is answered Busy (for the message) and
// stays queued, taking a newer status meanwhile; it lands as soon as the lock is gone.
TEST(PresenceWorker, AStatusRefusedForALockIsWrittenOnceTheLockCanBeHad) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  dir.Write("FOLLOWME.DAT.LCK", kGonePcsLock);
  Mailbox mailbox;
  PresenceWorker worker(mailbox.Post());
  std::vector<PresenceWriteResult> first, second;
  worker.Update("AB", file, "away", [&](PresenceWriteResult r) { first.push_back(r); });
  ASSERT_TRUE(mailbox.RunOne());
  EXPECT_EQ(first, std::vector<PresenceWriteResult>{PresenceWriteResult::Busy});
  worker.Update("AB", file, "lunch", [&](PresenceWriteResult r) { second.push_back(r); });
  ASSERT_EQ(unlink((dir / "FOLLOWME.DAT.LCK").c_str()), 0);
  ASSERT_TRUE(mailbox.RunOne());
  EXPECT_EQ(second, std::vector<PresenceWriteResult>{PresenceWriteResult::Written});
  EXPECT_EQ(first.size(), 1u);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nAB:lunch\r\n");
  // Written: not tried again.
  EXPECT_FALSE(mailbox.RunOne(1500ms));
}

// Refused once, and no later status comes: the retry alone writes it.
TEST(PresenceWorker, AStatusRefusedForALockIsRetriedWithNoLaterUpdate) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  dir.Write("FOLLOWME.DAT.LCK", kGonePcsLock);
  Mailbox mailbox;
  PresenceWorker worker(mailbox.Post());
  std::vector<PresenceWriteResult> answers;
  worker.Update("AB", file, "away", [&](PresenceWriteResult r) { answers.push_back(r); });
  ASSERT_TRUE(mailbox.RunOne());
  EXPECT_EQ(answers, std::vector<PresenceWriteResult>{PresenceWriteResult::Busy});
  ASSERT_EQ(unlink((dir / "FOLLOWME.DAT.LCK").c_str()), 0);
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (dir.Read("FOLLOWME.DAT") == "SYS:ROSTER #01\r\n" &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(20ms);
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\nAB:away\r\n");
}

// The same handle in another file (the share changed in the LAN dialog) is another line: it
// is not folded into the update that waits for the old file's lock.
TEST(PresenceWorker, AnUpdateOfAnotherFileIsNotTakenIntoOneWaitingForALock) {
  TempDir dir;
  dir.Write("OLD.DAT", "SYS:ROSTER #01\r\n");
  dir.Write("NEW.DAT", "SYS:ROSTER #01\r\n");
  dir.Write("OLD.DAT.LCK", kGonePcsLock);
  Mailbox mailbox;
  PresenceWorker worker(mailbox.Post());
  std::vector<PresenceWriteResult> answers;
  std::string holder;
  worker.Update("AB", dir / "OLD.DAT", "away", [&](const PresenceFailure& f) {
    answers.push_back(f.result);
    holder = f.lockHolder;  // the message names the PC that holds the file
  });
  ASSERT_TRUE(mailbox.RunOne());
  EXPECT_EQ(holder, "far-away-pc");
  worker.Update("AB", dir / "NEW.DAT", "home",
                [&](PresenceWriteResult r) { answers.push_back(r); });
  // The old file's retries answer nobody meanwhile.
  while (answers.size() < 2 && mailbox.RunOne(std::chrono::milliseconds(2 * kPresenceAnswerMs))) {
  }
  EXPECT_EQ(answers, (std::vector<PresenceWriteResult>{PresenceWriteResult::Busy,
                                                       PresenceWriteResult::Written}));
  EXPECT_EQ(dir.Read("NEW.DAT"), "SYS:ROSTER #01\r\nAB:home\r\n");
  EXPECT_EQ(dir.Read("OLD.DAT"), "SYS:ROSTER #01\r\n");
}

TEST(PresenceWorker, EndsAtOnceWhileAJobWaitsAndAnswersNothingAfterwards) {
  TempDir dir;
  dir.Write("FOLLOWME.DAT", "SYS:ROSTER #01\r\n");
  const std::string file = dir / "FOLLOWME.DAT";
  FileLock other(LockPathFor(file));
  ASSERT_TRUE(other.held());
  Mailbox mailbox;
  const auto start = std::chrono::steady_clock::now();
  {
    PresenceWorker worker(mailbox.Post());
    worker.Update("AB", file, "1", [](PresenceWriteResult) {});
    worker.Update("CD", file, "2", [](PresenceWriteResult) {});
    std::this_thread::sleep_for(100ms);  // the first update is waiting for the lock
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  // The waiting update gives up after the lock wait; its answer goes nowhere, and the
  // queued one is never run.
  EXPECT_FALSE(mailbox.RunOne(std::chrono::milliseconds(kPresenceAnswerMs)));
  EXPECT_EQ(dir.Read("FOLLOWME.DAT"), "SYS:ROSTER #01\r\n");
}

}  // namespace
}  // namespace zolt
