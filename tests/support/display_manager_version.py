#!/usr/bin/env python3
"""The one answer of a display manager that GNOME Shell asks for, for scripts/test-desktops.sh.

GNOME Shell builds its screen shield (the blank and the lock screen) only when
org.gnome.DisplayManager on the system bus answers the property Version of
org.gnome.DisplayManager.Manager at /org/gnome/DisplayManager/Manager. A session started
without a display manager, as the tests start it, gets this answer from here and nothing else
of a display manager.

Prints "ready" once the name is owned; runs until the bus goes (libdbus ends a program whose
shared bus connection closes) or a signal ends it.
"""
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.gnome.DisplayManager"
MANAGER = "org.gnome.DisplayManager.Manager"
PROPERTIES = "org.freedesktop.DBus.Properties"
VERSION = "43.0"  # Debian 12's gdm3


class Manager(dbus.service.Object):
    @dbus.service.method(PROPERTIES, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        if interface != MANAGER or name != "Version":
            raise dbus.exceptions.DBusException(
                "no property %s.%s" % (interface, name),
                name="org.freedesktop.DBus.Error.UnknownProperty",
            )
        return dbus.String(VERSION, variant_level=1)

    @dbus.service.method(PROPERTIES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"Version": dbus.String(VERSION)} if interface == MANAGER else {}


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    try:
        bus = dbus.SystemBus()
        owned = dbus.service.BusName(NAME, bus, do_not_queue=True)
    except dbus.DBusException as error:
        print("failed:", error.get_dbus_message(), flush=True)
        return 1
    manager = Manager(bus, "/org/gnome/DisplayManager/Manager")
    print("ready", flush=True)
    GLib.MainLoop().run()
    del manager, owned
    return 0


if __name__ == "__main__":
    sys.exit(main())
