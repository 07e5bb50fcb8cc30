#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <cstring>
#include <thread>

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
    handedOver = other.HandOverToRunningInstance();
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
  ASSERT_FALSE(first.HandOverToRunningInstance());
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
  EXPECT_FALSE(first.HandOverToRunningInstance());
  EXPECT_TRUE(SecondStartHandsOver(key));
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
