/*
 * Sends each notice as an asynchronous D-Bus call and leads the service's later signals back to
 * the caller's function. The reply to Notify brings the notice's id, under which Show's onAction
 * is kept in actions_. A click runs and removes that entry, and a closed notice only removes it.
 * Replies and signals arrive through the event loop, so it must be running for them to have an
 * effect.
 */
#include "platform/DesktopNotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace zolt {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A service that takes longer than this is as good as none: the fall-back tells instead.
constexpr int kCallTimeoutMs = 2000;
// How long a notice stays up is the desktop's own setting.
constexpr int kServerDefaultTimeout = -1;

}  // namespace

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
              SLOT(onActionInvoked(uint, QString)));
  bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
              SLOT(onNotificationClosed(uint, uint)));
}

void DesktopNotifications::Show(const QString& summary, const QString& actionText,
                                std::function<void()> onAction, std::function<void()> noService) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (noService) noService();
    return;
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  // In Notify's order: application name, id to replace (0 for a new notice), icon, summary, empty
  // body, actions as pairs of key and label, hints, timeout.
  call << QStringLiteral("ZOLT") << uint(0) << QStringLiteral("org.zolt.zolt") << summary
       << QString() << QStringList{QStringLiteral("default"), actionText} << QVariantMap()
       << int(kServerDefaultTimeout);
  // The watcher belongs to this object, so if the object goes before the reply, neither function
  // is called.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kCallTimeoutMs), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, watcher, onAction = std::move(onAction), noService = std::move(noService)] {
            watcher->deleteLater();
            const QDBusPendingReply<uint> reply = *watcher;
            if (reply.isError()) {
              if (noService) noService();
              return;
            }
            if (onAction) actions_[reply.value()] = onAction;
          });
}

void DesktopNotifications::onActionInvoked(uint id, const QString& actionKey) {
  const auto action = actions_.find(id);
  // The service's signals can concern other programs' notices too; an id not in the map is
  // ignored.
  if (action == actions_.end() || actionKey != QStringLiteral("default")) return;
  // Copied and erased before the call, so it runs once and may itself lead to changes in actions_.
  const std::function<void()> run = action->second;
  actions_.erase(action);
  run();
}

void DesktopNotifications::onNotificationClosed(uint id, uint) {
  actions_.erase(id);
}

}  // namespace zolt
