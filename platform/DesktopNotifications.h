// Notices through the desktop's notification service (org.freedesktop.Notifications on the
// session bus: dunst, xfce4-notifyd, GNOME Shell, Plasma...). The call never waits on the
// GUI thread: a service that does not answer, or none at all, is told to the caller's
// fall-back, once per notice.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <map>

namespace zolt {

class DesktopNotifications : public QObject {
  Q_OBJECT
 public:
  explicit DesktopNotifications(QObject* parent = nullptr);

  // Shows summary with one action (the notice's default action, a click on it, and a button
  // labelled actionText where the service shows buttons); onAction runs when the user takes
  // it, noService when no service took the notice.
  void Show(const QString& summary, const QString& actionText, std::function<void()> onAction,
            std::function<void()> noService);

 private Q_SLOTS:
  void onActionInvoked(uint id, const QString& actionKey);
  void onNotificationClosed(uint id, uint reason);

 private:
  std::map<uint, std::function<void()>> actions_;
};

}  // namespace zolt
