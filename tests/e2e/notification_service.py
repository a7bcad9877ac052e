"""A notification service of a test's own: owns org.freedesktop.Notifications
on the session bus in DBUS_SESSION_BUS_ADDRESS and writes each Notify call
to RECORD as a JSON line (app name, icon, summary, body, timeout), whole;
prints "ready" once it owns the name.

Run with Debian's python3, which has python3-dbus and python3-gi:
    /usr/bin/python3 notification_service.py RECORD
"""

import json
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus, record):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.record = record
        self.count = 0

    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        with open(self.record, "a", encoding="utf-8") as f:
            f.write(json.dumps([str(app), str(icon), str(summary), str(body), int(timeout)],
                               ensure_ascii=False) + "\n")
        self.count += 1
        return dbus.UInt32(self.count)

    @dbus.service.method(INTERFACE, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["body"]


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(INTERFACE, bus, do_not_queue=True)
    service = Notifications(bus, sys.argv[1])
    print("ready", flush=True)
    GLib.MainLoop().run()
    del name, service


if __name__ == "__main__":
    main()
