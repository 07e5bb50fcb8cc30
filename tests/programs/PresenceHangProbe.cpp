// Runs the program's windows against a presence file on a share that does not answer, and
// checks that they keep answering:
//   PresenceHangProbe PROGRAM_DIR SERVER_FILE
// PROGRAM_DIR holds a ZOLT.INI whose FollowMeFile lies on the silent share; SERVER_FILE is
// that file as the server sees it; the handle is "taro". The probe
//   1. makes the windows: the start-up update ("在席", errors shown) must give up with the
//      message within the bounded wait, the event loop going on meanwhile;
//   2. clicks START: the share is known to be silent, so the message comes at once and the
//      bar starts; the bar runs 3 s with a minute change at every tick (a read-back is asked
//      for) and must keep moving; a key ends it;
//   2b. opens the LAN dialog (LAN button) and clicks its ﾌｫﾛｰﾐｰDIR button: the dialog opens at
//      once and says the share does not answer; the chooser says so too and opens elsewhere
//      within its bounded wait for the typed directory; a remote change (行先変更, a handle
//      typed) is given up with its message within the share's wait; the event loop keeps
//      answering (the longest pause is printed);
//   2c. opens the board (AGD button) and closes it while its read hangs;
//   3. prints "resume" and waits for the share to answer again (the caller resumes it): the
//      last status ("在席", after the bar) must then reach the file, and the board opened
//      again shows the file as it is (with a line added on the server meanwhile).
// Prints what it measured; exits 0 when all of it holds, 1 otherwise, and at once when the
// windows stop answering for good (a wait on the silent share that is never given up).
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bar/BarWindow.h"
#include "core/follow_me.h"
#include "core/presence_worker.h"
#include "lan/LanDialog.h"
#include "lan/PresenceBoard.h"
#include "main/ProgramWindows.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "widgets/FontSetup.h"

namespace {

int failures = 0;

// Ends the probe with a failure: a window that waits for the silent share without a bound
// would otherwise keep it waiting until the share answers, which it does only after the probe.
[[noreturn]] void GiveUp(const std::string& what) {
  std::printf("FAILED: %s\n", what.c_str());
  std::fflush(stdout);
  std::_Exit(1);
}

void Check(bool ok, const std::string& what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
  std::fflush(stdout);
  if (!ok) ++failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: PresenceHangProbe PROGRAM_DIR SERVER_FILE\n");
    return 2;
  }
  QApplication app(argc, argv);
  zolt::RegisterFontSubstitutions();
  zolt::SetProgramDir(argv[1]);
  const std::string serverFile = argv[2];

  QElapsedTimer clock;
  clock.start();
  std::vector<qint64> messagesAt;
  std::vector<std::string> allMessages;
  zolt::SetMessagePresenter([&](const std::string& text, zolt::MessageButtons) {
    // The first line of the presence message; the advice line names the silent share.
    const std::string& usual = zolt::FollowMeErrorText();
    if (text.compare(0, usual.find('\r'), usual, 0, usual.find('\r')) == 0) {
      messagesAt.push_back(clock.elapsed());
    }
    allMessages.push_back(text);
    return zolt::MessageResult::Ok;
  });
  // The event loop's heartbeat: the longest time between two beats is how long the windows
  // did not answer.
  qint64 lastBeat = 0;
  qint64 longestPause = 0;
  // Counts the time since the last beat too: a loop that never ran has no beats at all.
  auto longestPauseNow = [&] { return std::max(longestPause, clock.elapsed() - lastBeat); };
  QTimer heartbeat;
  heartbeat.setInterval(20);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longestPause = std::max(longestPause, now - lastBeat);
    lastBeat = now;
  });
  heartbeat.start();
  // A GUI thread blocked on the share runs no timer at all: watched from a thread of its own.
  std::atomic<qint64> beatAt{clock.elapsed()};
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { beatAt = clock.elapsed(); });
  std::jthread watchdog([&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (clock.elapsed() - beatAt > 10000)
        GiveUp("the windows did not answer for 10 s: a wait on the silent share on the GUI thread");
    }
  });
  // A minute passes at every reading of the clock: the bar reads its line back every move.
  int minutes = 0;
  zolt::SetClockForTest([&] {
    zolt::LocalDateTime now;
    now.year = 2026;
    now.month = 12;
    now.day = 20;
    now.hour = 9 + (minutes / 60) % 12;
    now.minute = minutes % 60;
    ++minutes;
    return now;
  });

  // 1. Start-up. The windows are made inside the running event loop, as the program does.
  // Local loops: QApplication::quit() would close the windows.
  QEventLoop loop;
  zolt::ProgramWindows* windows = nullptr;
  QTimer::singleShot(0, [&] {
    windows = new zolt::ProgramWindows;
    windows->mainWindow().show();
    windows->CreateOtherWindows();
    loop.quit();
  });
  loop.exec();
  Check(messagesAt.size() == 1 && messagesAt[0] <= zolt::kPresenceAnswerMs + 1000,
        "start-up update given up with the message after " +
            (messagesAt.empty() ? std::string("(none)") : std::to_string(messagesAt[0])) +
            " ms (bound " + std::to_string(zolt::kPresenceAnswerMs) + " ms)");
  const qint64 startUpPause = longestPauseNow();
  Check(startUpPause < 500, "event loop kept running during the start-up wait: longest pause " +
                                std::to_string(startUpPause) + " ms");

  // 2. START and the bar.
  zolt::BarWindow& bar = windows->bar();
  int moves = 0;
  int ticks = 0;
  int lastX = -1, lastY = -1;
  bar.SetTickObserver([&] {
    ++ticks;
    if (bar.State().BarX != lastX || bar.State().BarY != lastY) ++moves;
    lastX = bar.State().BarX;
    lastY = bar.State().BarY;
  });
  qint64 barShownAt = -1;
  QTimer::singleShot(0, [&] {
    const qint64 clickAt = clock.elapsed();
    QTimer::singleShot(3000, [&] {
      barShownAt = bar.isVisible() ? clock.elapsed() : -1;
      QTest::keyClick(&bar, Qt::Key_X);
    });
    longestPause = 0;
    lastBeat = clock.elapsed();
    QTest::mouseClick(windows->mainWindow().startButton, Qt::LeftButton);
    Check(messagesAt.size() == 2 && messagesAt[1] - clickAt < 500,
          "START on the silent share: the message at once (" +
              (messagesAt.size() < 2 ? std::string("none")
                                     : std::to_string(messagesAt[1] - clickAt)) +
              " ms)");
    loop.quit();
  });
  loop.exec();
  Check(barShownAt > 0, "the bar ran");
  Check(moves >= 20, "the bar kept moving: " + std::to_string(moves) + " moves in " +
                         std::to_string(ticks) + " ticks");
  const qint64 barPause = longestPauseNow();
  Check(barPause < 500, "event loop kept running with the bar up: longest pause " +
                            std::to_string(barPause) + " ms");

  // 2b. The LAN dialog and its directory chooser on the silent share, through real clicks:
  // the dialog opens at once and says the share does not answer; the chooser is not opened
  // on the silent directory; the event loop answers throughout.
  {
    zolt::LanDialog& dialog = windows->lanDialog();
    const std::size_t messagesBefore = allMessages.size();
    qint64 clickAt = 0, openedAt = -1, silentToldAt = -1, chooserAt = -1;
    qint64 dirClickAt = -1, chooserToldAt = -1, changeClickAt = -1, changeToldAt = -1;
    QString chooserDir;
    int step = 0;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      if (openedAt < 0 && dialog.isVisible()) openedAt = now;
      for (std::size_t i = messagesBefore; i < allMessages.size(); ++i) {
        if (silentToldAt < 0 &&
            allMessages[i].find(zolt::Sjis("応答しません")) != std::string::npos)
          silentToldAt = now;
        if (dirClickAt >= 0 && chooserToldAt < 0 &&
            allMessages[i].find(zolt::Sjis("別のディレクトリを選んでください")) !=
                std::string::npos)
          chooserToldAt = now;
        if (changeClickAt >= 0 && changeToldAt < 0 &&
            allMessages[i].find(zolt::Sjis("行先は変更できませんでした")) != std::string::npos)
          changeToldAt = now;
      }
      if (changeClickAt >= 0 && changeToldAt < 0 && now - changeClickAt > 15000)
        GiveUp("the remote change on the silent share was not given up within 15 s");
      if (dirClickAt >= 0 && chooserAt < 0 && now - dirClickAt > 10000)
        GiveUp("the ﾌｫﾛｰﾐｰDIR chooser did not open within 10 s on the silent share");
      if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
        chooserAt = now;
        chooserDir = chooser->directory().absolutePath();
        chooser->reject();
        return;
      }
      if (step == 0 && silentToldAt >= 0) {
        step = 1;
        QTimer::singleShot(0, [&] {
          dirClickAt = clock.elapsed();
          QTest::mouseClick(dialog.followMeDirButton, Qt::LeftButton);
        });
      } else if (step == 1 && chooserAt >= 0 && QApplication::activeModalWidget() == &dialog) {
        step = 2;
        QTimer::singleShot(0, [&] {
          QTest::keyClicks(dialog.targetHandleBox->lineEdit(), QStringLiteral("jiro"));
          changeClickAt = clock.elapsed();
          QTest::mouseClick(dialog.changeDestinationButton, Qt::LeftButton);
        });
      } else if (step == 2 && changeToldAt >= 0 && QApplication::activeModalWidget() == &dialog) {
        step = 3;
        QTimer::singleShot(0, [&] { QTest::mouseClick(dialog.cancelButton, Qt::LeftButton); });
      } else if (now - clickAt > 20000 && dialog.isVisible()) {
        dialog.reject();  // the probe gives up; the checks below tell what was missing
      }
    });
    QTimer::singleShot(0, [&] {
      longestPause = 0;
      lastBeat = clock.elapsed();
      clickAt = clock.elapsed();
      driver.start();
      QTest::mouseClick(windows->mainWindow().lanButton, Qt::LeftButton);
      driver.stop();
      loop.quit();
    });
    loop.exec();
    Check(openedAt >= 0 && openedAt - clickAt < 500,
          "LAN dialog on the silent share opened after " + std::to_string(openedAt - clickAt) +
              " ms");
    Check(silentToldAt >= 0, "the LAN dialog said the share does not answer (after " +
                                 std::to_string(silentToldAt - clickAt) + " ms)");
    // The typed directory is looked at on the share's worker, which the dialog's own read
    // keeps busy: the chooser gives up on it after its wait, not later.
    const qint64 chooserAfter = chooserAt - dirClickAt;
    Check(chooserToldAt >= 0 && chooserAt >= 0 && chooserAfter >= zolt::kDirectoryAnswerMs - 100 &&
              chooserAfter < zolt::kDirectoryAnswerMs + 1000,
          "the chooser said the directory does not answer and opened " +
              std::to_string(chooserAfter) + " ms after the click (its wait " +
              std::to_string(zolt::kDirectoryAnswerMs) + " ms)");
    Check(changeToldAt >= 0 && changeToldAt - changeClickAt < zolt::kShareWaitMs + 1000,
          "the remote change was given up with its message after " +
              std::to_string(changeToldAt - changeClickAt) + " ms (bound " +
              std::to_string(zolt::kShareWaitMs) + " ms)");
    Check(chooserAt >= 0 && !chooserDir.contains(QStringLiteral("/silent")),
          "the chooser opened elsewhere than the silent directory: " + chooserDir.toStdString());
    const qint64 dialogPause = longestPauseNow();
    std::printf("longest GUI pause with the LAN dialog and its chooser: %lld ms\n",
                static_cast<long long>(dialogPause));
    Check(dialogPause < 500,
          "event loop kept running in the LAN dialog and its chooser: "
          "longest pause " +
              std::to_string(dialogPause) + " ms");
  }

  // 2c. The board opened on the silent share and closed again, its read hanging; meanwhile a
  // colleague's line reaches the file on the server.
  zolt::PresenceBoard& board = windows->presenceBoard();
  // Clicks the AGD button and, once the board is up, runs whileOpen from a timer until it
  // returns true (or 20 s passed), then closes the board with its OK button.
  auto withBoard = [&](const std::function<bool()>& whileOpen) {
    QTimer driver;
    driver.setInterval(20);
    const qint64 start = clock.elapsed();
    QObject::connect(&driver, &QTimer::timeout, [&] {
      if (!board.isVisible()) return;
      if (whileOpen() || clock.elapsed() - start > 20000) {
        driver.stop();
        QTimer::singleShot(0, [&] { QTest::mouseClick(board.okButton, Qt::LeftButton); });
      }
    });
    QTimer::singleShot(0, [&] {
      driver.start();
      QTest::mouseClick(windows->mainWindow().agdButton, Qt::LeftButton);
      loop.quit();
    });
    loop.exec();
  };
  longestPause = 0;
  lastBeat = clock.elapsed();
  const qint64 boardOpenedAt = clock.elapsed();
  withBoard([&] { return clock.elapsed() - boardOpenedAt > 500; });
  Check(longestPauseNow() < 500,
        "event loop kept running with the board on the silent share: "
        "longest pause " +
            std::to_string(longestPauseNow()) + " ms");
  {
    std::string bytes;
    zolt::ReadWholeFile(serverFile, bytes);
    bytes += "jiro:" + zolt::Sjis("食堂") + "\r\n";
    zolt::ReplaceFile(serverFile, bytes);
  }

  // 3. The share answers again: the status queued last is written.
  std::printf("resume\n");
  std::fflush(stdout);
  const std::string present = zolt::Sjis("在席");
  const qint64 resumeAt = clock.elapsed();
  auto ownLine = [&] { return zolt::ReadOwnFollowMe(serverFile, "taro"); };
  while (ownLine() != present && clock.elapsed() - resumeAt < 30000) QTest::qWait(50);
  const qint64 writtenAfter = clock.elapsed() - resumeAt;
  QTest::qWait(1000);  // and nothing older comes after it
  const std::string last = ownLine();
  Check(last == present, "the last status (now \"" + zolt::Utf8FromSjis(last) +
                             "\") reached the file " + std::to_string(writtenAfter) +
                             " ms after the share answered");

  // The board opened again shows the file as it is now, not the answer of the read that hung.
  auto boardShows = [&](const std::string& handle, const std::string& status) {
    for (int row = 1; row <= board.DataRows(); ++row) {
      if (board.Row(row).handle == handle) return board.Row(row).status == status;
    }
    return false;
  };
  bool fresh = false;
  withBoard([&] {
    fresh = !board.ReadPending() && boardShows("jiro", zolt::Sjis("食堂")) &&
            boardShows("taro", present);
    return fresh;
  });
  Check(fresh, "the board opened again after the stall shows the file as it is");
  delete windows;
  return failures == 0 ? 0 : 1;
}
