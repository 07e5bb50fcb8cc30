#!/usr/bin/env python3
"""Stand-in for a desktop's session-bus services, for the tests.

Follows the published interfaces:
  org.gnome.Mutter.IdleMonitor at /org/gnome/Mutter/IdleMonitor/Core: GetIdletime,
    AddIdleWatch, AddUserActiveWatch, RemoveWatch, ResetIdletime (activity, as the real
    monitor offers for tests) and the signal WatchFired. An idle watch fires each time the
    idle time reaches its interval; a user-active watch fires once, at the next activity.
    Watches go with the connection that added them.
  org.freedesktop.ScreenSaver at /org/freedesktop/ScreenSaver: Inhibit, UnInhibit. An
    inhibition goes with the connection that asked for it.
Test controls, interface org.zolt.StandIn at /org/zolt/StandIn:
  Inhibitors() -> as   the reasons of the inhibitions in force
  Offer(s name, b on)  takes one of the two services off the bus or puts it back
  FailIdletime(u n)    the next n GetIdletime calls answer with an error
Prints "ready" once both names are owned.
"""
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

MUTTER = "org.gnome.Mutter.IdleMonitor"
SAVER = "org.freedesktop.ScreenSaver"


class Owners:
    """Calls back when a connection that used a service leaves the bus."""

    def __init__(self, bus):
        self.bus = bus
        self.watched = {}

    def watch(self, sender, gone):
        if sender in self.watched:
            return

        def changed(owner):
            if owner == "":
                self.watched.pop(sender, None)
                gone(sender)

        self.watched[sender] = self.bus.watch_name_owner(sender, changed)


class IdleMonitor(dbus.service.Object):
    def __init__(self, bus, owners):
        super().__init__(bus, "/org/gnome/Mutter/IdleMonitor/Core")
        self.owners = owners
        self.last_activity = time.monotonic()
        self.next_id = 1
        self.idle_watches = {}  # id -> (sender, interval ms, GLib source)
        self.active_watches = {}  # id -> sender
        self.failing_asks = 0

    def _arm(self, watch_id):
        sender, interval, source = self.idle_watches[watch_id]
        if source:
            GLib.source_remove(source)
        due = self.last_activity + interval / 1000.0 - time.monotonic()
        source = None
        if due > 0:
            source = GLib.timeout_add(int(due * 1000) + 1, self._fire_idle, watch_id)
        self.idle_watches[watch_id] = (sender, interval, source)

    def _fire_idle(self, watch_id):
        if watch_id in self.idle_watches:
            sender, interval, _ = self.idle_watches[watch_id]
            self.idle_watches[watch_id] = (sender, interval, None)
            self.WatchFired(dbus.UInt32(watch_id))
        return False

    def _drop_sender(self, sender):
        for watch_id in [w for w, v in self.idle_watches.items() if v[0] == sender]:
            self.RemoveWatch(dbus.UInt32(watch_id))
        for watch_id in [w for w, s in self.active_watches.items() if s == sender]:
            self.active_watches.pop(watch_id, None)

    @dbus.service.method(MUTTER, out_signature="t")
    def GetIdletime(self):
        if self.failing_asks > 0:
            self.failing_asks -= 1
            raise dbus.exceptions.DBusException(
                "busy", name="org.freedesktop.DBus.Error.Failed")
        return dbus.UInt64(int((time.monotonic() - self.last_activity) * 1000))

    @dbus.service.method(MUTTER, in_signature="t", out_signature="u", sender_keyword="sender")
    def AddIdleWatch(self, interval, sender=None):
        watch_id = self.next_id
        self.next_id += 1
        self.idle_watches[watch_id] = (sender, int(interval), None)
        self.owners.watch(sender, self._drop_sender)
        self._arm(watch_id)
        return dbus.UInt32(watch_id)

    @dbus.service.method(MUTTER, out_signature="u", sender_keyword="sender")
    def AddUserActiveWatch(self, sender=None):
        watch_id = self.next_id
        self.next_id += 1
        self.active_watches[watch_id] = sender
        self.owners.watch(sender, self._drop_sender)
        return dbus.UInt32(watch_id)

    @dbus.service.method(MUTTER, in_signature="u")
    def RemoveWatch(self, watch_id):
        watch = self.idle_watches.pop(int(watch_id), None)
        if watch and watch[2]:
            GLib.source_remove(watch[2])
        self.active_watches.pop(int(watch_id), None)

    @dbus.service.method(MUTTER)
    def ResetIdletime(self):
        self.last_activity = time.monotonic()
        fired = list(self.active_watches)
        self.active_watches.clear()
        for watch_id in fired:
            self.WatchFired(dbus.UInt32(watch_id))
        for watch_id in list(self.idle_watches):
            self._arm(watch_id)

    @dbus.service.signal(MUTTER, signature="u")
    def WatchFired(self, watch_id):
        pass


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, owners):
        super().__init__(bus, "/org/freedesktop/ScreenSaver")
        self.owners = owners
        self.next_cookie = 7001
        self.inhibitions = {}  # cookie -> (sender, reason)

    def _drop_sender(self, sender):
        for cookie in [c for c, v in self.inhibitions.items() if v[0] == sender]:
            del self.inhibitions[cookie]

    @dbus.service.method(SAVER, in_signature="ss", out_signature="u", sender_keyword="sender")
    def Inhibit(self, application, reason, sender=None):
        cookie = self.next_cookie
        self.next_cookie += 1
        self.inhibitions[cookie] = (sender, str(reason))
        self.owners.watch(sender, self._drop_sender)
        return dbus.UInt32(cookie)

    @dbus.service.method(SAVER, in_signature="u", sender_keyword="sender")
    def UnInhibit(self, cookie, sender=None):
        inhibition = self.inhibitions.get(int(cookie))
        if inhibition and inhibition[0] == sender:
            del self.inhibitions[int(cookie)]


class Controls(dbus.service.Object):
    def __init__(self, bus, saver, monitor):
        super().__init__(bus, "/org/zolt/StandIn")
        self.bus = bus
        self.saver = saver
        self.monitor = monitor
        self.names = {}

    def offer(self, name, on):
        if on and name not in self.names:
            self.names[name] = dbus.service.BusName(name, self.bus, do_not_queue=True)
        elif not on and name in self.names:
            self.bus.release_name(name)
            del self.names[name]

    @dbus.service.method("org.zolt.StandIn", out_signature="as")
    def Inhibitors(self):
        return dbus.Array(sorted(r for _, r in self.saver.inhibitions.values()), signature="s")

    @dbus.service.method("org.zolt.StandIn", in_signature="sb")
    def Offer(self, name, on):
        self.offer(str(name), bool(on))

    @dbus.service.method("org.zolt.StandIn", in_signature="u")
    def FailIdletime(self, n):
        self.monitor.failing_asks = int(n)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    owners = Owners(bus)
    monitor = IdleMonitor(bus, owners)
    saver = ScreenSaver(bus, owners)
    controls = Controls(bus, saver, monitor)
    controls.names["org.zolt.StandIn"] = dbus.service.BusName("org.zolt.StandIn", bus)
    controls.offer(MUTTER, True)
    controls.offer(SAVER, True)
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    sys.exit(main())
