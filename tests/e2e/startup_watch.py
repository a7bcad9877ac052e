"""The startup-notification messages on a desktop's root window, as its
launch feedback sees them: the pieces that root_messages (TARVELO_ROOT_MESSAGES)
prints joined per sender's window, from a _NET_STARTUP_INFO_BEGIN piece to the
text's end, each timed as it comes in while a test runs."""

import os
import re
import subprocess
import threading
import time
import unittest

from x_desktop import wait_until

ROOT_MESSAGES = os.environ.get("TARVELO_ROOT_MESSAGES", "")


def message_id(text):
    """The ID of a message, unquoted; None when it has none."""
    match = re.search(r'\bID=("(?:[^"\\]|\\.)*"|\S+)', text)
    if not match:
        return None
    value = match.group(1)
    if value.startswith('"'):
        value = re.sub(r"\\(.)", r"\1", value[1:-1])
    return value


class StartupWatch:
    """Starts root_messages on desktop's display; records each message as
    (seconds since it started, type, ID, text). Stopped with the desktop."""

    def __init__(self, desktop):
        if not ROOT_MESSAGES:
            raise unittest.SkipTest("TARVELO_ROOT_MESSAGES is not set")
        self.messages = []
        self._lock = threading.Lock()
        self._process = subprocess.Popen([ROOT_MESSAGES], env=desktop.env,
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
                                         start_new_session=True)
        desktop.processes.append(self._process)
        if self._process.stdout.readline().strip() != "ready":
            raise RuntimeError("root_messages did not start")
        self.started = time.monotonic()  # the messages' times count from here
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        begun = {}  # each sender's window: the text of its message so far
        for line in self._process.stdout:
            kind, window, data = (line.split() + ["", "", ""])[:3]
            if kind == "_NET_STARTUP_INFO_BEGIN":
                begun[window] = b""
            elif kind != "_NET_STARTUP_INFO" or window not in begun:
                continue
            text, end, _ = (begun[window] + bytes.fromhex(data)).partition(b"\0")
            if not end:
                begun[window] = text
                continue
            del begun[window]
            text = text.decode("utf-8", errors="replace")
            with self._lock:
                self.messages.append((time.monotonic() - self.started, text.partition(":")[0],
                                      message_id(text), text))
        self._process.stdout.close()
        self._process.stdin.close()

    def seen(self, kind=None, launch=None):
        """The messages of that type and ID (any, for None) so far."""
        with self._lock:
            return [m for m in self.messages
                    if (kind is None or m[1] == kind) and (launch is None or m[2] == launch)]

    def launches_begun(self, prefix=""):
        """The IDs of the launches announced so far whose ID starts with prefix."""
        return [m[2] for m in self.seen("new") if m[2] and m[2].startswith(prefix)]

    def wait_for_end(self, launch, timeout=10):
        """The seconds from launch's "new:" to its "remove:" once that has
        come (up to timeout seconds); None when it has not. A launch whose
        "new:" was not seen counts from the monitor's start."""
        wait_until(lambda: self.seen("remove", launch), timeout)
        removed = self.seen("remove", launch)
        if not removed:
            return None
        begun = self.seen("new", launch)
        return removed[0][0] - (begun[0][0] if begun else 0.0)

    def still_running(self, launch, settle):
        """True when no "remove:" for launch comes within settle seconds."""
        time.sleep(settle)
        return not self.seen("remove", launch)
