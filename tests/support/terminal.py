"""A program run with one of its standard streams on a terminal (a pseudo
terminal of this process), as a user runs it in a terminal window. POSIX
only; under Wine the program then writes to a console."""

import os
import pty
import subprocess


def run_on_terminal(argv, stream="stdout", cwd=None, env=None, timeout=60):
    """Runs argv with `stream` ("stdout" or "stderr") on a terminal and the
    other output stream on nothing; its exit status and all it wrote there."""
    leader, follower = pty.openpty()
    streams = {"stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL, stream: follower}
    process = subprocess.Popen(argv, cwd=cwd, env=env, stdin=subprocess.DEVNULL, **streams)
    os.close(follower)
    output = b""
    while True:
        try:
            chunk = os.read(leader, 4096)
        except OSError:  # the terminal closes when the program ends
            break
        if not chunk:
            break
        output += chunk
    os.close(leader)
    return process.wait(timeout=timeout), output
