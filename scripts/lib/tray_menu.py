#!/usr/bin/python3
"""The tray icon as a StatusNotifierItem host sees it, on the session bus of the environment.

  tray_menu.py items                 the registered items (bus name/path), one a line
  tray_menu.py tooltip               the item's tooltip title and text
  tray_menu.py labels                every menu entry as "path/to/label [enabled] [checked]"
  tray_menu.py click LABEL/LABEL...  sends "clicked" to the entry at that path of labels
  tray_menu.py activate              the host's left click (Activate)
"""
import sys
import time

import dbus

bus = dbus.SessionBus()


def items():
    watcher = bus.get_object("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher")
    return [str(i) for i in watcher.Get("org.kde.StatusNotifierWatcher",
                                         "RegisteredStatusNotifierItems",
                                         dbus_interface="org.freedesktop.DBus.Properties")]


def item():
    found = items()
    if not found:
        sys.exit("no StatusNotifierItem registered")
    name, _, path = found[0].partition("/")
    return bus.get_object(name, "/" + path), name


def prop(obj, key):
    return obj.Get("org.kde.StatusNotifierItem", key,
                   dbus_interface="org.freedesktop.DBus.Properties")


def menu():
    obj, name = item()
    return bus.get_object(name, prop(obj, "Menu"))


def walk(node, prefix, out):
    ident, props, children = node
    for child in children:
        cid, cprops, _ = child
        label = str(cprops.get("label", "")).replace("_", "")
        if cprops.get("type", "") == "separator":
            continue
        path = prefix + label
        out.append((path, int(cid), bool(cprops.get("enabled", True)),
                    int(cprops.get("toggle-state", 0)) == 1))
        walk(child, path + "/", out)


def entries():
    m = menu()
    # A host asks before it shows a menu or submenu: the program fills it then.
    m.AboutToShow(dbus.Int32(0), dbus_interface="com.canonical.dbusmenu")
    _, layout = m.GetLayout(0, -1, [], dbus_interface="com.canonical.dbusmenu")
    out = []
    walk(layout, "", out)
    for _, cid, _, _ in list(out):
        m.AboutToShow(dbus.Int32(cid), dbus_interface="com.canonical.dbusmenu")
    _, layout = m.GetLayout(0, -1, [], dbus_interface="com.canonical.dbusmenu")
    out = []
    walk(layout, "", out)
    return m, out


def main():
    what = sys.argv[1]
    if what == "items":
        print("\n".join(items()))
    elif what == "tooltip":
        obj, _ = item()
        _, _, title, text = prop(obj, "ToolTip")
        print(str(title))
        print(str(text))
    elif what == "labels":
        _, out = entries()
        for path, _, enabled, checked in out:
            print(path + (" [enabled]" if enabled else "") + (" [checked]" if checked else ""))
    elif what == "click":
        m, out = entries()
        for path, cid, _, _ in out:
            if path == sys.argv[2]:
                m.Event(dbus.Int32(cid), "clicked", dbus.Int32(0, variant_level=1),
                        dbus.UInt32(int(time.time())), dbus_interface="com.canonical.dbusmenu")
                return
        sys.exit("no menu entry " + sys.argv[2])
    elif what == "activate":
        obj, _ = item()
        obj.Activate(dbus.Int32(10), dbus.Int32(10), dbus_interface="org.kde.StatusNotifierItem")


main()
