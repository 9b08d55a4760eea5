# SPDX-License-Identifier: MIT
"""What a process that does not do what the end-to-end harness waits for is doing: every
thread's stack (gdb in batch mode) and what the X server and the window manager hold of its
windows. Only the Python standard library is used."""

import os
import shutil
import subprocess


def stacks_of(pid, timeout=60):
    """The stacks of every thread of a running process, read by gdb in batch mode, or why
    they could not be read."""
    if shutil.which("gdb") is None:
        return "(no stacks: gdb is not installed)"
    env = {k: v for k, v in os.environ.items() if not k.startswith("DEBUGINFOD")}
    try:
        done = subprocess.run(["gdb", "-nx", "-batch", "-p", str(pid),
                               "-ex", "set pagination off", "-ex", "thread apply all bt"],
                              env=env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=timeout)
    except subprocess.TimeoutExpired:
        return f"(no stacks: gdb did not finish within {timeout} s)"
    text = done.stdout.decode(errors="replace").strip()
    if not text:
        text = "(no stacks) " + done.stderr.decode(errors="replace").strip()
    return text


def windows_report(desktop, pid):
    """What the X server and the window manager of a Desktop hold of a process's windows: each
    one's map state, name and window-manager state, the managed clients, the manager's log."""
    lines = []
    ids = desktop.output(["xdotool", "search", "--all", "--pid", str(pid), "--name", ""],
                         check_status=False).split()
    for window in ids:
        info = desktop.output(["xwininfo", "-id", window], check_status=False)
        state = next((l.strip() for l in info.splitlines() if "Map State" in l), "?")
        props = desktop.output(["xprop", "-id", window, "WM_NAME", "WM_STATE",
                                "_NET_WM_STATE", "WM_HINTS"], check_status=False)
        lines.append(f"window {window}: {state}; " + "; ".join(
            l.strip() for l in props.splitlines() if l.strip()))
    lines.append(desktop.output(["xprop", "-root", "_NET_CLIENT_LIST", "_NET_ACTIVE_WINDOW"],
                                check_status=False).strip())
    name = os.path.basename(desktop.window_manager[0])
    lines.append(f"{name} log: " + (desktop.read_log(f"{name}.log") or "(empty)"))
    return "\n".join(lines) if ids else "(none)\n" + "\n".join(lines)
