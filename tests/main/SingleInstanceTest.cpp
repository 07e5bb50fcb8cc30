#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "platform/SingleInstance.h"

namespace zolt {
namespace {

QString TestKey(const char* name) {
  return QStringLiteral("zolt-test-%1-%2").arg(getpid()).arg(QString::fromUtf8(name));
}

// Runs a second start on its own thread (it blocks for the answer) while this thread's event
// loop lets the first one answer.
bool SecondStartHandsOver(const QString& key) {
  std::atomic<bool> done = false;
  bool handedOver = false;
  std::thread second([&] {
    SingleInstance other(key);
    handedOver = other.HandOverToRunningInstance() == SingleInstance::HandOver::HandedOver;
    done = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!done && timer.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  second.join();
  return handedOver;
}

TEST(SingleInstance, SecondStartAsksTheFirstToShowItselfAndEnds) {
  const QString key = TestKey("second");
  SingleInstance first(key);
  int shown = 0;
  QObject::connect(&first, &SingleInstance::ShowRequested, [&] { ++shown; });
  ASSERT_EQ(first.HandOverToRunningInstance(), SingleInstance::HandOver::RunHere);
  EXPECT_TRUE(SecondStartHandsOver(key));
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(SecondStartHandsOver(key));
  QCoreApplication::processEvents();
  EXPECT_EQ(shown, 2);
}

TEST(SingleInstance, SocketLeftByADeadProgramIsTakenOver) {
  const QString key = TestKey("stale");
  const std::string path = SingleInstanceSocketPath(key);
  ASSERT_FALSE(path.empty());
  // A bound socket whose owner is gone: the file stays, nobody listens.
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), path.size());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);

  SingleInstance first(key);
  EXPECT_EQ(first.HandOverToRunningInstance(), SingleInstance::HandOver::RunHere);
  EXPECT_TRUE(SecondStartHandsOver(key));
}

// A program that holds the name but never answers (hung or stopped): the second start gives
// up within a few seconds and says so, whether the connection was taken into the queue or the
// queue is full. (A thread of its own, so that a hang fails the test instead of stopping it.)
TEST(SingleInstance, RunningInstanceThatDoesNotAnswerIsGivenUpOn) {
  for (int queued : {0, 4}) {
    const QString key = TestKey("silent");
    const std::string path = SingleInstanceSocketPath(key);
    ASSERT_FALSE(path.empty());
    unlink(path.c_str());
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 0), 0);
    // Fill the queue of a listener that never accepts (queued > 0).
    std::vector<int> waiting;
    for (int i = 0; i < queued; ++i) {
      const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
      if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        break;
      }
      waiting.push_back(fd);
    }
    auto outcome = std::make_shared<std::promise<SingleInstance::HandOver>>();
    std::future<SingleInstance::HandOver> result = outcome->get_future();
    std::thread([key, outcome] {
      SingleInstance second(key);
      outcome->set_value(second.HandOverToRunningInstance());
    }).detach();
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready) << queued;
    EXPECT_EQ(result.get(), SingleInstance::HandOver::NoAnswer) << queued;
    for (int fd : waiting) close(fd);
    close(listener);
    unlink(path.c_str());
  }
}

TEST(SingleInstance, KeyIsPerUserAndDisplay) {
  const QByteArray saved = qgetenv("DISPLAY");
  qputenv("DISPLAY", ":12.0");
  EXPECT_EQ(SingleInstanceKey(), QStringLiteral("zolt-%1-_12.0").arg(getuid()));
  qputenv("DISPLAY", "../x");
  EXPECT_FALSE(SingleInstanceKey().contains(u'/'));
  qputenv("DISPLAY", saved);
}

}  // namespace
}  // namespace zolt
