#include "platform/HiraganaRequest.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <QXmlStreamReader>

namespace zolt {
namespace {

// The input method's own client sees the focus change first (it talks over another
// connection); asked sooner, the input method would switch the field the focus came from.
constexpr int kAfterFocusMs = 150;

QString FileLine(const QString& path, const QByteArray& prefix) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  while (!file.atEnd()) {
    const QByteArray line = file.readLine(4096).trimmed();
    if (prefix.isEmpty() || line.startsWith(prefix))
      return QString::fromUtf8(line.mid(prefix.size()));
  }
  return {};
}

// Where ibus-daemon listens, as its clients find it: $IBUS_ADDRESS, or the file it writes
// for the display.
QString IbusAddress() {
  const QString named = qEnvironmentVariable("IBUS_ADDRESS");
  if (!named.isEmpty()) return named;
  QString machine = FileLine(QStringLiteral("/var/lib/dbus/machine-id"), {});
  if (machine.isEmpty()) machine = FileLine(QStringLiteral("/etc/machine-id"), {});
  QString display = qEnvironmentVariable("DISPLAY");
  const qsizetype colon = display.lastIndexOf(u':');
  if (machine.isEmpty() || colon < 0) return {};
  QString host = display.left(colon);
  if (host.isEmpty()) host = QStringLiteral("unix");
  QString number = display.mid(colon + 1);
  number = number.left(number.indexOf(u'.') < 0 ? number.size() : number.indexOf(u'.'));
  const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/ibus/bus/") + machine + u'-' + host + u'-' + number;
  return FileLine(path, "IBUS_ADDRESS=");
}

// ibus-daemon takes PropertyActivate only from the input context's own connection (Qt's), so
// the mozc engine is asked itself: every engine object of ibus-mozc's connection.
void AskIbus(const QString& mode) {
  const QString address = IbusAddress();
  if (address.isEmpty()) return;
  QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("zolt-ibus"));
  if (!bus.isConnected()) {
    QDBusConnection::disconnectFromBus(QStringLiteral("zolt-ibus"));
    return;
  }
  const QString mozc = QStringLiteral("com.google.IBus.Mozc");
  const QString engines = QStringLiteral("/org/freedesktop/IBus/Engine");
  QDBusMessage list = QDBusMessage::createMethodCall(
      mozc, engines, QStringLiteral("org.freedesktop.DBus.Introspectable"),
      QStringLiteral("Introspect"));
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(list), qApp);
  QObject::connect(
      watcher, &QDBusPendingCallWatcher::finished, qApp,
      [bus, mozc, engines, mode](QDBusPendingCallWatcher* call) mutable {
        call->deleteLater();
        const QDBusPendingReply<QString> reply = *call;
        if (reply.isError()) return;
        QXmlStreamReader xml(reply.value());
        while (!xml.atEnd()) {
          xml.readNext();
          if (!xml.isStartElement() || xml.name() != QLatin1String("node")) continue;
          const QString node = xml.attributes().value(QLatin1String("name")).toString();
          if (node.isEmpty()) continue;
          QDBusMessage activate = QDBusMessage::createMethodCall(
              mozc, engines + u'/' + node, QStringLiteral("org.freedesktop.IBus.Engine"),
              QStringLiteral("PropertyActivate"));
          activate << mode << 1u;  // checked
          bus.send(activate);
        }
      });
}

void AskFcitx(bool on) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return;
  QDBusMessage activate = QDBusMessage::createMethodCall(
      QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
      QStringLiteral("org.fcitx.Fcitx.Controller1"),
      on ? QStringLiteral("Activate") : QStringLiteral("Deactivate"));
  activate.setAutoStartService(false);  // never start an input method the user does not run
  bus.send(activate);
}

}  // namespace

void RequestInputMode(InputMode mode) {
  QPointer<QWidget> field = QApplication::focusWidget();
  if (!field || QGuiApplication::platformName() == QLatin1String("offscreen")) return;
  QTimer::singleShot(kAfterFocusMs, qApp, [field, mode] {
    if (!field || QApplication::focusWidget() != field) return;
    const bool hiragana = mode == InputMode::Hiragana;
    // The input method Qt was told to use, or both when it chose by itself.
    const QString module = qEnvironmentVariable("QT_IM_MODULE");
    if (!module.startsWith(QLatin1String("fcitx")))
      AskIbus(hiragana ? QStringLiteral("InputMode.Hiragana") : QStringLiteral("InputMode.Direct"));
    if (module != QLatin1String("ibus")) AskFcitx(hiragana);
  });
}

}  // namespace zolt
