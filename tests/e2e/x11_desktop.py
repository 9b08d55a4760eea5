# SPDX-License-Identifier: MIT
"""A throw-away desktop for the end-to-end runs: Xvfb on a free display, a window manager
(openbox unless told), a D-Bus session bus and, when asked for, the accessibility bus.

Every process started here carries a per-desktop marker in its environment; when the desktop
closes, whatever still carries it (activated D-Bus services, forked helpers) is ended as well.
Only the Python standard library is used.
"""

import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

from e2e_harness import Failure, check, log, poll, require_tools
from stuck_diagnosis import stacks_of, windows_report

MARKER = "KELVARIN_E2E_DESKTOP"

# Variables of the caller's own session that must not leak into the throw-away one.
_FOREIGN = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
            "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "SESSION_MANAGER",
            "DESKTOP_STARTUP_ID", "LANG", "LANGUAGE")


def _die_with_parent():
    # Children end with this process, even if it is killed outright (e.g. a CTest timeout).
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG
    # Any process of ours may attach a debugger to it (Yama's ptrace_scope 1 allows only
    # ancestors otherwise): a stuck program's threads are read with gdb (stacks_of).
    libc.prctl(0x59616d61, ctypes.c_ulong(-1 & 0xFFFFFFFFFFFFFFFF), 0, 0, 0)  # PR_SET_PTRACER_ANY


def _pids_with_marker(value):
    needle = f"{MARKER}={value}".encode()
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if needle in f.read().split(b"\0"):
                    found.append(int(entry))
        except OSError:
            pass
    return found


def _is_zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "Z"
    except OSError:
        return True



class Desktop:
    """Xvfb (free display, no TCP), a window manager (openbox unless told), a session bus,
    optionally the accessibility bus."""

    def __init__(self, accessibility=False, screen="1280x1024x24", failure_shot=None,
                 resources=None, window_manager=("openbox",)):
        self.accessibility = accessibility
        self.window_manager = list(window_manager)
        self.screen = screen
        self.resources = resources  # the X resources (RESOURCE_MANAGER), e.g. "Xft.dpi:\t120\n"
        self.failure_shot = failure_shot  # where to keep a picture of the screen on a failure
        self.tag = uuid.uuid4().hex
        self.dir = tempfile.mkdtemp(prefix="kelvarin-e2e-")
        self.children = []
        self.display = None
        self.env = None

    # -- life cycle ---------------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, exc_type, *_):
        if exc_type is not None and self.failure_shot and self.display:
            os.makedirs(os.path.dirname(self.failure_shot), exist_ok=True)
            subprocess.run(["import", "-window", "root", self.failure_shot], env=self.env,
                           capture_output=True, timeout=20)
            log(f"screen at the failure: {self.failure_shot}")
        self.close()
        return False

    def _base_env(self):
        env = {k: v for k, v in os.environ.items()
               if k not in _FOREIGN and not k.startswith(("QT_", "LC_"))}
        home = os.path.join(self.dir, "home")
        runtime = os.path.join(self.dir, "runtime")
        for d in (home, runtime):
            os.makedirs(d, mode=0o700, exist_ok=True)
        env.update({MARKER: self.tag, "HOME": home, "XDG_RUNTIME_DIR": runtime,
                    "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                    "XDG_CACHE_HOME": os.path.join(home, ".cache"),
                    "XDG_DATA_HOME": os.path.join(home, ".local/share"),
                    "LC_ALL": "C.UTF-8", "NO_AT_BRIDGE": "1"})
        return env

    def _start(self):
        require_tools("Xvfb", self.window_manager[0], "dbus-daemon", "dbus-send", "xdotool",
                      "xprop", "xwininfo", "xclip", "import")
        self.env = self._base_env()
        self.start_x_server()
        if self.resources:
            self.output(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                         "RESOURCE_MANAGER", self.resources])
        # The session bus first: with DISPLAY set and no bus address, libdbus would
        # autolaunch a bus of its own that outlives the run.
        self.start_session_bus()
        name = os.path.basename(self.window_manager[0])
        self.window_manager_process = self.spawn(self.window_manager,
                                                 stdout=self._log_file(f"{name}.log"),
                                                 stderr=subprocess.STDOUT)
        poll(f"{name} to manage the screen",
             lambda: "window id" in self.output(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                                check_status=False))
        self.wait_for_window_manager()
        if self.accessibility:
            self.start_accessibility_bus()

    def wait_for_window_manager(self):
        """Returns once the window manager manages new windows.

        openbox marks the screen as its own (_NET_SUPPORTING_WM_CHECK) before it has started
        up. A window that asks to be mapped in between may stay unmapped for good: openbox
        idles in its main loop with the map request read but not handled (no WM_STATE, not in
        _NET_CLIENT_LIST), until some other event wakes it. So a probe window must be managed
        first, and openbox is woken by a property change on the root window meanwhile."""
        title = f"probe-{self.tag}"
        probe = self.spawn(["xmessage", "-title", title, "-geometry", "+0+0", "probe"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            def managed():
                self.output(["xprop", "-root", "-f", "_KELVARIN_E2E_WAKE", "32c", "-set",
                             "_KELVARIN_E2E_WAKE", "1"])
                return self.output(["xdotool", "search", "--all", "--onlyvisible", "--name",
                                    f"^{title}$"], check_status=False).strip()

            poll("the window manager to manage a window", managed)
        except Failure as failure:
            raise Failure(f"{failure}\n--- the probe's windows:\n"
                          f"{windows_report(self, probe.pid)}\n--- the window manager's threads:\n"
                          f"{stacks_of(self.window_manager_process.pid)}") from None
        probe.terminate()
        probe.wait(timeout=10)
        self.children.remove(probe)

    def start_x_server(self):
        """Xvfb on the first free display, which it reports itself; sets DISPLAY."""
        read_end, write_end = os.pipe()
        xvfb_log = open(os.path.join(self.dir, "xvfb.log"), "wb")
        try:
            self.spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                        "-screen", "0", self.screen],
                       pass_fds=(write_end,), stdout=xvfb_log, stderr=xvfb_log)
        finally:
            os.close(write_end)
            xvfb_log.close()
        number = b""
        deadline = time.monotonic() + 20
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([pipe], [], [], left)[0]:
                    raise Failure("Xvfb did not report a display: " + self.read_log("xvfb.log"))
                chunk = pipe.read(16)
                if not chunk:
                    raise Failure("Xvfb ended: " + self.read_log("xvfb.log"))
                number += chunk
        self.display = ":" + number.decode().strip()
        self.env["DISPLAY"] = self.display

    def start_session_bus(self):
        """A private D-Bus session bus; sets DBUS_SESSION_BUS_ADDRESS."""
        bus = self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                          "--print-address=1", f"--address=unix:dir={self.dir}"],
                         stdout=subprocess.PIPE, stderr=self._log_file("dbus.log"))
        ready = select.select([bus.stdout], [], [], 20)[0]
        address = bus.stdout.readline().decode().strip() if ready else ""
        check(address, "the session bus did not start: " + self.read_log("dbus.log"))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start_accessibility_bus(self):
        """The AT-SPI bus on the session bus, and programs told to use it."""
        self.env.pop("NO_AT_BRIDGE", None)
        launcher = next((p for p in ("/usr/libexec/at-spi-bus-launcher",
                                     "/usr/lib/at-spi2-core/at-spi-bus-launcher")
                         if os.path.exists(p)), None)
        check(launcher, "at-spi-bus-launcher not found (Debian package at-spi2-core)")
        self.spawn([launcher, "--launch-immediately"], stdout=self._log_file("atspi.log"),
                   stderr=subprocess.STDOUT)
        poll("the accessibility bus", lambda: "boolean true" in self.output(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], check_status=False))

    def close(self):
        # Closing is bounded by itself; a deadline or SIGTERM arriving meanwhile waits for it.
        guarded = {signal.SIGALRM, signal.SIGTERM}
        blocked = signal.pthread_sigmask(signal.SIG_BLOCK, guarded)
        try:
            self._close()
        finally:
            signal.pthread_sigmask(signal.SIG_SETMASK, blocked)

    def _close(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
        for child in reversed(self.children):
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        self.children.clear()
        # Whatever was started on our behalf and is still there (bus-activated services,
        # helpers that forked away).
        deadline = time.monotonic() + 5
        sig = signal.SIGTERM
        while True:
            left = [p for p in _pids_with_marker(self.tag) if not _is_zombie(p)]
            if not left:
                break
            if time.monotonic() > deadline + 5:
                log(f"could not end processes {left}")
                break
            if time.monotonic() > deadline:
                sig = signal.SIGKILL
            for pid in left:
                try:
                    os.kill(pid, sig)
                except OSError:
                    pass
            time.sleep(0.1)
        shutil.rmtree(self.dir, ignore_errors=True)

    # -- processes ----------------------------------------------------------------------------

    def _log_file(self, name):
        return open(os.path.join(self.dir, name), "ab")

    def read_log(self, name):
        try:
            with open(os.path.join(self.dir, name), errors="replace") as f:
                return f.read().strip()
        except OSError:
            return ""

    def spawn(self, argv, env=None, stdin=subprocess.DEVNULL, **kwargs):
        """Starts a process on this desktop, ended when the desktop closes."""
        child = subprocess.Popen(argv, env=env or self.env, stdin=stdin,
                                 preexec_fn=_die_with_parent, **kwargs)
        self.children.append(child)
        for stream in ("stdout", "stderr"):
            handle = kwargs.get(stream)
            if hasattr(handle, "close") and handle not in (sys.stdout, sys.stderr):
                handle.close()
        return child

    def output(self, argv, check_status=True, timeout=20, env=None):
        """Runs a short command on this desktop and returns its standard output."""
        done = subprocess.run(argv, env=env or self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=timeout, preexec_fn=_die_with_parent)
        if check_status and done.returncode != 0:
            raise Failure(f"{' '.join(argv)} exited with {done.returncode}: "
                          + done.stderr.decode(errors="replace").strip())
        return done.stdout.decode(errors="replace")

    def xdotool(self, *args):
        return self.output(["xdotool", *map(str, args)])

    # -- clipboard ----------------------------------------------------------------------------

    def clipboard(self):
        done = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"],
                              env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                              timeout=10)
        return done.stdout.decode("utf-8") if done.returncode == 0 else None

    def set_clipboard(self, text):
        """Puts text on the clipboard from another X client, as another program would."""
        feeder = self.spawn(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                            stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
        feeder.stdin.write(text.encode("utf-8"))
        feeder.stdin.close()
        poll(f"the clipboard to hold {text!r}", lambda: self.clipboard() == text)

    # -- windows ------------------------------------------------------------------------------

    def frame_of(self, window):
        """The window manager's frame around a client window: its top-level ancestor."""
        current = window
        while True:
            tree = self.output(["xwininfo", "-tree", "-id", str(current)])
            line = next(l for l in tree.splitlines() if "Parent window id:" in l)
            if "(the root window)" in line:
                return current
            current = int(line.split("Parent window id:")[1].split()[0], 16)

    def geometry(self, window):
        """(x, y, width, height) of a window, x and y on the screen."""
        info = self.output(["xwininfo", "-id", str(window)])
        values = {}
        for line in info.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                int(values["Width"]), int(values["Height"]))

    def prop(self, window, name):
        return self.output(["xprop", "-id", str(window), name])

    def frame_extents(self, window):
        """(left, right, top, bottom) of the frame around a client window, as its window manager
        reports them (_NET_FRAME_EXTENTS); None before it has."""
        value = self.prop(window, "_NET_FRAME_EXTENTS").split("=", 1)
        numbers = [int(n) for n in re.findall(r"\d+", value[1])] if len(value) == 2 else []
        return tuple(numbers) if len(numbers) == 4 else None

    def screenshot(self, window, path):
        """Saves a PNG of a window once what it shows has stopped changing."""
        def capture():
            return subprocess.run(["import", "-window", str(window), "rgb:-"], env=self.env,
                                  capture_output=True, timeout=20).stdout

        previous = [capture()]

        def settled():
            current = capture()
            same = current == previous[0] and len(current) > 0
            previous[0] = current
            return same

        poll("the window to stop changing", settled, interval=0.1)
        self.output(["import", "-window", str(window), path])

    def icon_sizes(self, window, expected, timeout=10):
        """The (width, height) of each image in a window's _NET_WM_ICON, in order. The program
        sets the property a moment after its window's first paint, and a window manager may
        put a default icon of its own there before (openbox does): this waits until the images
        are the expected ones, and returns the last ones seen if they never are."""
        seen = []

        def read():
            text = self.output(["xprop", "-len", "16000000", "-notype", "-id", str(window),
                                "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"])
            if "=" not in text:
                return None
            values = [int(v) for v in text.split("=", 1)[1].replace("\n", " ").split(",")]
            sizes, at = [], 0
            while at + 2 <= len(values):
                width, height = values[at], values[at + 1]
                sizes.append((width, height))
                at += 2 + width * height
            check(at == len(values), f"_NET_WM_ICON is cut short: {len(values)} values")
            seen[:] = sizes
            return sorted(sizes) == sorted(expected)

        try:
            poll("the program's icon (_NET_WM_ICON)", read, timeout=timeout)
        except Failure:
            if not seen:
                raise
        return list(seen)
