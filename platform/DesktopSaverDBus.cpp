// The desktop's saver is held through every service a desktop offers for it:
// - org.freedesktop.ScreenSaver: Inhibit(application, reason) -> cookie, UnInhibit(cookie)
//   (KDE Plasma, Xfce, LXQt; GNOME's gsd-screensaver-proxy);
// - the session manager's org.gnome.SessionManager: Inhibit(app_id, toplevel_xid, reason,
//   flags) -> cookie, Uninhibit(cookie), with the idle flag (GNOME's, MATE's and Cinnamon's
//   session managers; MATE's and Cinnamon's screen savers start when the session goes idle,
//   and neither desktop offers org.freedesktop.ScreenSaver).
// Each service ends an inhibition by itself when the program's bus connection goes away.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <iterator>

#include "platform/DesktopSaver.h"

namespace zolt {
namespace {

// A desktop without a service answers at once; a hung one must not hold up the bar.
constexpr int kCallTimeoutMs = 1000;
constexpr unsigned kInhibitIdle = 8;  // GsmInhibitorFlag: the session is not marked idle

// Each service's name is also its interface; its object path is the name with "/" for ".".
struct SaverService {
  const char* name;
  const char* uninhibit;  // the method that ends an inhibition
  bool sessionManager;    // Inhibit(app_id, toplevel_xid, reason, flags), else (app, reason)
};
constexpr SaverService kSaverServices[] = {
    {"org.freedesktop.ScreenSaver", "UnInhibit", false},
    {"org.gnome.SessionManager", "Uninhibit", true},
};
static_assert(std::size(kSaverServices) == DesktopSaverHold::kServices);

QDBusMessage Call(const SaverService& service, const char* method) {
  const QString name = QString::fromLatin1(service.name);
  QString path = QLatin1Char('/') + name;
  path.replace(QLatin1Char('.'), QLatin1Char('/'));
  return QDBusMessage::createMethodCall(name, path, name, QString::fromLatin1(method));
}

}  // namespace

void DesktopSaverHold::Hold() {
  if (held()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  const QString application = QStringLiteral("ZOLT");
  const QString reason = QString::fromUtf8(reason_);
  for (int service = 0; service < kServices; ++service) {
    QDBusMessage call = Call(kSaverServices[service], "Inhibit");
    if (kSaverServices[service].sessionManager) {
      call << application << 0u << reason << kInhibitIdle;
    } else {
      call << application << reason;
    }
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) continue;
    cookies_[service] = reply.arguments().first().toUInt();
  }
}

void DesktopSaverHold::Release() {
  if (!held()) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  for (int service = 0; service < kServices; ++service) {
    const std::optional<unsigned> cookie = cookies_[service];
    cookies_[service].reset();
    if (!cookie || !bus.isConnected()) continue;
    QDBusMessage call = Call(kSaverServices[service], kSaverServices[service].uninhibit);
    call << *cookie;
    bus.call(call, QDBus::Block, kCallTimeoutMs);
  }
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
