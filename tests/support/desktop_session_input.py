#!/usr/bin/env python3
"""Input and session queries on a real desktop session, for scripts/test-desktops.sh.

  desktop_session_input.py gnome   mutter, gnome-session and gsd-screensaver-proxy
  desktop_session_input.py saver   only org.freedesktop.ScreenSaver (KWin's), for inhibit

On GNOME keys go through an org.gnome.Mutter.RemoteDesktop session (NotifyKeyboardKeysym), the way a
remote desktop client gives them: mutter counts them as the user's input, which XTEST keys
into XWayland are not. The session lives as long as this process. For the screenshot the process owns
org.gnome.Screenshot, one of the names that GNOME Shell lets take screenshots.

Commands on standard input, one a line; each is answered by one line on standard output:
  key            Shift_L pressed and released (input that changes nothing) -> "ok"
  char           "x" pressed and released (a character key)                -> "ok"
  super          Super_L pressed and released (GNOME Shell's overview key) -> "ok"
  inhibit        an org.freedesktop.ScreenSaver inhibition of this client  -> "ok"
  uninhibit      lets it go                                                 -> "ok"
  inhibited      the session manager's InhibitedActions                     -> "ok N"
  idletime       mutter's GetIdletime in milliseconds                       -> "ok N"
  overview       GNOME Shell's OverviewActive, 1 or 0                       -> "ok N"
  shield         GNOME Shell's screen shield (org.gnome.ScreenSaver GetActive), 1 or 0
                                                                            -> "ok N"
  notify         a critical notification (urgency 2) of this client       -> "ok ID"
  screenshot F   GNOME Shell's own screenshot of the screen into the PNG F  -> "ok"
Prints "ready" once the remote-desktop session has started (gnome) or at once (saver),
"failed: why" otherwise.
"""
import sys
import time

import dbus
import dbus.service

KEYSYMS = {"key": 0xFFE1, "char": 0x78, "super": 0xFFEB}  # Shift_L, x, Super_L


def screenshot(bus, file_name):
    """The shell learns of the name's new owner a moment after it is taken."""
    shooter = bus.get_object("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot")
    for _ in range(20):
        try:
            done, _ = shooter.Screenshot(
                False, False, file_name, dbus_interface="org.gnome.Shell.Screenshot"
            )
            return "ok" if done else "failed: no screenshot"
        except dbus.DBusException as error:
            if error.get_dbus_name() != "org.freedesktop.DBus.Error.AccessDenied":
                raise
            time.sleep(0.1)
    return "failed: the shell does not let org.gnome.Screenshot take screenshots"


def main():
    gnome = sys.argv[1:] == ["gnome"]
    if not gnome and sys.argv[1:] != ["saver"]:
        print("usage: desktop_session_input.py gnome|saver", file=sys.stderr)
        return 2
    bus = dbus.SessionBus()
    session = manager = monitor = None
    try:
        saver = dbus.Interface(
            bus.get_object("org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver"),
            "org.freedesktop.ScreenSaver",
        )
        if gnome:
            desktop = bus.get_object(
                "org.gnome.Mutter.RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop"
            )
            path = dbus.Interface(desktop, "org.gnome.Mutter.RemoteDesktop").CreateSession()
            session = dbus.Interface(
                bus.get_object("org.gnome.Mutter.RemoteDesktop", path),
                "org.gnome.Mutter.RemoteDesktop.Session",
            )
            session.Start()
            manager = bus.get_object("org.gnome.SessionManager", "/org/gnome/SessionManager")
            monitor = dbus.Interface(
                bus.get_object(
                    "org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core"
                ),
                "org.gnome.Mutter.IdleMonitor",
            )
    except dbus.DBusException as error:
        print("failed:", error.get_dbus_message(), flush=True)
        return 1
    cookie = screenshot_name = None
    print("ready", flush=True)
    for line in sys.stdin:
        command = line.strip()
        answer = "ok"
        try:
            if not gnome and command not in ("inhibit", "uninhibit"):
                answer = "failed: no " + command + " without GNOME"
            elif command in KEYSYMS:
                keysym = KEYSYMS[command]
                session.NotifyKeyboardKeysym(dbus.UInt32(keysym), True)
                session.NotifyKeyboardKeysym(dbus.UInt32(keysym), False)
            elif command == "inhibit":
                cookie = saver.Inhibit("gnome_session_input", "another program's hold")
            elif command == "uninhibit":
                if cookie is not None:
                    saver.UnInhibit(cookie)
                cookie = None
            elif command == "inhibited":
                actions = manager.Get(
                    "org.gnome.SessionManager", "InhibitedActions",
                    dbus_interface="org.freedesktop.DBus.Properties",
                )
                answer = "ok %d" % int(actions)
            elif command == "overview":
                active = bus.get_object("org.gnome.Shell", "/org/gnome/Shell").Get(
                    "org.gnome.Shell", "OverviewActive",
                    dbus_interface="org.freedesktop.DBus.Properties",
                )
                answer = "ok %d" % int(active)
            elif command == "shield":
                active = bus.get_object(
                    "org.gnome.Shell.ScreenShield", "/org/gnome/ScreenSaver"
                ).GetActive(dbus_interface="org.gnome.ScreenSaver")
                answer = "ok %d" % int(active)
            elif command == "notify":
                number = bus.get_object(
                    "org.freedesktop.Notifications", "/org/freedesktop/Notifications"
                ).Notify(
                    "gnome_session_input", dbus.UInt32(0), "", "Critical notice",
                    "A notification of urgency 2", dbus.Array([], signature="s"),
                    {"urgency": dbus.Byte(2)}, dbus.Int32(0),
                    dbus_interface="org.freedesktop.Notifications",
                )
                answer = "ok %d" % int(number)
            elif command.startswith("screenshot "):
                if screenshot_name is None:
                    screenshot_name = dbus.service.BusName("org.gnome.Screenshot", bus)
                answer = screenshot(bus, command.split(" ", 1)[1])
            elif command == "idletime":
                answer = "ok %d" % int(monitor.GetIdletime())
            else:
                answer = "failed: unknown command " + command
        except dbus.DBusException as error:
            answer = "failed: " + error.get_dbus_message()
        print(answer, flush=True)
    if session is not None:
        try:
            session.Stop()
        except dbus.DBusException:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
