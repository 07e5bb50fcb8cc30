// A session bus of the desktop tests' own (dbus-daemon --session) carrying the stand-in
// desktop services of desktop_bus_standin.py: GNOME's idle monitor and the
// org.freedesktop.ScreenSaver inhibition. Started before anything connects to a session
// bus; DBUS_SESSION_BUS_ADDRESS names it for the tests and the programs they start.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/tied_child.h"

namespace zolt::test {

class PrivateSessionBus {
 public:
  PrivateSessionBus() = default;
  PrivateSessionBus(const PrivateSessionBus&) = delete;
  PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;
  ~PrivateSessionBus() {
    if (standIn_ > 0) {
      kill(standIn_, SIGTERM);
      waitpid(standIn_, nullptr, 0);
    }
    if (daemon_ > 0) {
      kill(daemon_, SIGTERM);
      waitpid(daemon_, nullptr, 0);
    }
  }

  // False (with the reason on stderr) when the bus or the stand-in does not come up.
  bool Start() {
    // Not forked off: a child of the test's own, which ends with it.
    const std::string address =
        FirstLineOf({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, daemon_);
    if (address.empty()) return Fail("dbus-daemon cannot be run or gave no address");
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    const std::string script = ZOLT_SOURCE_DIR "/tests/support/desktop_bus_standin.py";
    // Debian's own interpreter, which has python3-dbus.
    if (FirstLineOf({"/usr/bin/python3", script}, standIn_) != "ready") {
      return Fail("the stand-in services did not start (python3-dbus?)");
    }
    return true;
  }

 private:
  // Starts argv as a tied child (its pid in pid) and reads the first line of its output.
  static std::string FirstLineOf(std::vector<std::string> argv, pid_t& pid) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    pid = SpawnTied(std::move(argv), {{out[1], 1}});
    close(out[1]);
    std::string line;
    char c;
    while (pid > 0 && ::read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    return line;
  }
  static bool Fail(const char* why) {
    std::fprintf(stderr, "private session bus: %s\n", why);
    return false;
  }
  pid_t daemon_ = -1;
  pid_t standIn_ = -1;
};

// Calls a method of the stand-in; the reply (an error reply when the call failed).
inline QDBusMessage CallStandIn(const QString& service, const QString& path,
                                const QString& interface, const QString& method,
                                const QVariantList& args = {}) {
  QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
  call.setArguments(args);
  return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
}

// The reasons of the screen-saver inhibitions in force, sorted.
inline QStringList SaverInhibitions() {
  const QDBusMessage reply =
      CallStandIn("org.zolt.StandIn", "/org/zolt/StandIn", "org.zolt.StandIn", "Inhibitors");
  if (reply.type() != QDBusMessage::ReplyMessage) return {"(no answer)"};
  return reply.arguments().value(0).toStringList();
}

// Takes one of the stand-in services off the bus (on = false) or puts it back.
inline void OfferService(const QString& name, bool on) {
  CallStandIn("org.zolt.StandIn", "/org/zolt/StandIn", "org.zolt.StandIn", "Offer", {name, on});
}

// The next n asks for GNOME's idle time fail, as a monitor too busy to answer.
inline void FailGnomeIdletime(unsigned n) {
  CallStandIn("org.zolt.StandIn", "/org/zolt/StandIn", "org.zolt.StandIn", "FailIdletime", {n});
}

// User activity as GNOME's idle monitor sees it.
inline void GnomeUserActivity() {
  CallStandIn("org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core",
              "org.gnome.Mutter.IdleMonitor", "ResetIdletime");
}

}  // namespace zolt::test
