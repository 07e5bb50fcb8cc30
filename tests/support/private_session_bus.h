// A session bus of the desktop tests' own (dbus-daemon --session) carrying the stand-in
// desktop services of desktop_bus_standin.py: GNOME's idle monitor and the
// org.freedesktop.ScreenSaver inhibition. Started before anything connects to a session
// bus; DBUS_SESSION_BUS_ADDRESS names it for the tests and the programs they start.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <string>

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
    if (daemon_ > 0) kill(daemon_, SIGTERM);
  }

  // False (with the reason on stderr) when the bus or the stand-in does not come up.
  bool Start() {
    FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    if (!daemon) return Fail("dbus-daemon cannot be run");
    char address[512] = {};
    long pid = 0;
    const bool read = std::fscanf(daemon, "%511s %ld", address, &pid) == 2;
    pclose(daemon);
    if (!read) return Fail("dbus-daemon gave no address");
    daemon_ = pid_t(pid);
    setenv("DBUS_SESSION_BUS_ADDRESS", address, 1);

    int ready[2];
    if (pipe(ready) != 0) return Fail("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ready[1], 1);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    const std::string script = ZOLT_SOURCE_DIR "/tests/support/desktop_bus_standin.py";
    // Debian's own interpreter, which has python3-dbus.
    const char* argv[] = {"/usr/bin/python3", script.c_str(), nullptr};
    if (posix_spawn(&standIn_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) !=
        0) {
      standIn_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    std::string line;
    char c;
    while (standIn_ > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') line += c;
    close(ready[0]);
    if (line != "ready") return Fail("the stand-in services did not start (python3-dbus?)");
    return true;
  }

 private:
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
