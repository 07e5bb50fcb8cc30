// org.freedesktop.ScreenSaver: Inhibit(application, reason) -> cookie, UnInhibit(cookie).
// The service ends an inhibition by itself when the program's bus connection goes away.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>

#include "platform/DesktopSaver.h"

namespace zolt {
namespace {

// A desktop without the service answers at once; a hung one must not hold up the bar.
constexpr int kCallTimeoutMs = 1000;

QDBusMessage SaverCall(const char* method) {
  return QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
      QStringLiteral("org.freedesktop.ScreenSaver"), QString::fromLatin1(method));
}

}  // namespace

void DesktopSaverHold::Hold() {
  if (held()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = SaverCall("Inhibit");
  call << QStringLiteral("ZOLT") << QString::fromUtf8(reason_);
  const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return;
  cookie_ = reply.arguments().first().toUInt();
  held_ = true;
}

void DesktopSaverHold::Release() {
  if (!held()) return;
  held_ = false;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage call = SaverCall("UnInhibit");
  call << cookie_;
  bus.call(call, QDBus::Block, kCallTimeoutMs);
}

void HoldDesktopSaver(bool hold) {
  // Never destroyed: the bus is not to be used once the application object is gone.
  static DesktopSaverHold* const idleStart = new DesktopSaverHold("不在表示の自動起動");
  if (hold) {
    idleStart->Hold();
  } else {
    idleStart->Release();
  }
}

}  // namespace zolt
