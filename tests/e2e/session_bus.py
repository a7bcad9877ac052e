"""A private session bus for a test: a dbus-daemon of its own that activates
nothing, and on it, when asked, a recording notification service
(notification_service.py). Everything it starts it stops."""

import json
import os
import subprocess

from x_desktop import stop_process, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
# Debian's own Python, which has python3-dbus and python3-gi.
SYSTEM_PYTHON = "/usr/bin/python3"

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class SessionBus:
    def __init__(self, folder, notifications=True):
        """folder: where the bus's socket, configuration and record go.
        notifications: whether the recording service runs on it."""
        self.folder = folder
        self.notifications = notifications
        self.record = os.path.join(folder, "notifications.jsonl")
        self.processes = []
        self.address = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        socket = os.path.join(self.folder, "bus")
        config = os.path.join(self.folder, "bus.conf")
        with open(config, "w") as f:
            f.write(CONFIG.format(socket=socket))
        daemon = subprocess.Popen(
            ["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"],
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
            start_new_session=True)
        self.processes.append(daemon)
        self.address = daemon.stdout.readline().decode().strip()
        if not self.address:
            raise RuntimeError("dbus-daemon did not start")
        if self.notifications:
            service = subprocess.Popen(
                [SYSTEM_PYTHON, os.path.join(HERE, "notification_service.py"), self.record],
                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.address),
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, start_new_session=True)
            self.processes.append(service)
            if service.stdout.readline().strip() != b"ready":
                raise RuntimeError("the notification service did not start")

    def env(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.address}

    def notifications_shown(self, timeout=0):
        """The Notify calls recorded, as [app, icon, summary, body, timeout]
        lists; waits up to timeout seconds for the first."""
        return wait_until(self._read, timeout) or []

    def _read(self):
        try:
            with open(self.record, encoding="utf-8") as f:
                return [json.loads(line) for line in f if line.endswith("\n")]
        except FileNotFoundError:
            return []

    def close(self):
        for p in self.processes[::-1]:
            stop_process(p)
            if p.stdout:
                p.stdout.close()
        self.processes = []
