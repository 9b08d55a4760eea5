# SPDX-License-Identifier: MIT
"""Helpers for the end-to-end runs of the real program.

A throw-away desktop (Xvfb on a free display, openbox, a D-Bus session bus and, when asked for,
the accessibility bus), the program on it, and what a person does with it: real key presses and
mouse clicks through the X server (xdotool), and the clipboard read from outside (xclip).

Every process started here carries a per-desktop marker in its environment; when the desktop
closes, whatever still carries it (activated D-Bus services, forked helpers) is ended as well.
Only the Python standard library is used.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import uuid

from kelvarin_identity import APP_ID, EXECUTABLE, ICON_SIZES, NAME, PACKAGE
from stuck_diagnosis import stacks_of, windows_report

WINDOW_TITLE = NAME

# The window as designed: outer frame's top-left corner and the client area's size.
FRAME_POSITION = (519, 129)
CLIENT_SIZE = (325, 188)

# Client-area points a person aims at: the middle of each text area (left of the spin
# buttons) and of the button.
THICKNESS_FIELD = (222, 42)
WIDTH_FIELD = (222, 66)
LENGTH_FIELD = (222, 90)
RESULT_BOX = (242, 122)
CALCULATE_BUTTON = (24 + 136, 144 + 12)

# What an install puts under its prefix, and nothing else.
INSTALLED_FILES = sorted(
    [f"bin/{EXECUTABLE}",
     f"share/applications/{APP_ID}.desktop",
     f"share/metainfo/{APP_ID}.metainfo.xml",
     f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
     f"share/man/man1/{EXECUTABLE}.1.gz",
     f"share/doc/{PACKAGE}/copyright",
     f"share/doc/{PACKAGE}/changelog.gz"]
    + [f"share/icons/hicolor/{n}x{n}/apps/{APP_ID}.png" for n in ICON_SIZES])

MARKER = "KELVARIN_E2E_DESKTOP"
SKIP = 77  # CTest SKIP_RETURN_CODE

# Variables of the caller's own session that must not leak into the throw-away one.
_FOREIGN = ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS",
            "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP", "SESSION_MANAGER",
            "DESKTOP_STARTUP_ID", "LANG", "LANGUAGE")


# The worked examples of the calculation: one table for every test level.
WORKED_EXAMPLES_TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir,
                                     "data", "worked_examples.tsv")


def worked_examples(in_field_range=True):
    """((thickness, width, length), result text with "." and ",") for each row of the table;
    only those a user can type into the fields (0..100) unless in_field_range is False."""
    rows = []
    with open(WORKED_EXAMPLES_TABLE, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]
    for line in lines[1:]:  # the first is the header
        t, w, l, result = line.split("\t")
        dims = (int(t), int(w), int(l))
        if not in_field_range or all(0 <= v <= 100 for v in dims):
            rows.append((dims, result))
    return rows


def localized(english, decimal, group):
    """A result text written with "." and "," in other separators."""
    return "".join(decimal if c == "." else group if c == "," else c for c in english)


class Failure(Exception):
    """A check failed; the message says what was expected and what was seen."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_equal(seen, expected, what):
    if seen != expected:
        raise Failure(f"{what}: expected {expected!r}, got {seen!r}")


def log(message):
    print(message, flush=True)


def poll(what, probe, timeout=20.0, interval=0.05):
    """Calls probe() until it returns something true and returns that, for at most timeout s."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)
        interval = min(interval * 1.5, 0.5)


def require_tools(*names):
    missing = [n for n in names if shutil.which(n) is None and not os.path.isfile(n)]
    if missing:
        raise Failure("missing tools: " + ", ".join(missing)
                      + " (scripts/setup.sh installs the packages the end-to-end tests use)")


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


def deadline_guard(seconds):
    """Turns an overrun into a Failure (so the desktop still closes) and SIGTERM likewise."""

    def expire(signum, _frame):
        raise Failure(f"gave up after {seconds} s" if signum == signal.SIGALRM
                      else f"stopped by signal {signum}")

    signal.signal(signal.SIGALRM, expire)
    signal.signal(signal.SIGTERM, expire)
    signal.alarm(seconds)


def main(body, seconds=90):
    """Runs body() and exits 0 on success, 1 on a failed check, SKIP when it asks to skip."""
    deadline_guard(seconds)
    try:
        code = body()
    except Failure as failure:
        log(f"FAILED: {failure}")
        code = 1
    finally:
        signal.alarm(0)
    sys.exit(code or 0)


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


class Kelvarin:
    """The program running on a Desktop, driven by real X input."""

    def __init__(self, desktop, executable, locale="en_US.UTF-8", env=None, args=(), visible=True,
                 wrapper=()):
        """Starts the program with args; waits for its window, mapped on the screen if visible.
        env: variables to set, or to remove where the value is None; wrapper: a command that
        execs the program (the program and its arguments last), so the pid stays the program's."""
        self.desktop = desktop
        self.visible = visible
        self.env = dict(desktop.env)
        self.env["LC_ALL"] = locale
        for name, value in (env or {}).items():
            if value is None:
                self.env.pop(name, None)
            else:
                self.env[name] = value
        self.stderr_path = os.path.join(desktop.dir, f"kelvarin-{uuid.uuid4().hex[:8]}.err")
        self.process = desktop.spawn([*wrapper, executable, *args], env=self.env,
                                     stdout=subprocess.DEVNULL,
                                     stderr=open(self.stderr_path, "wb"))
        try:
            self.window = poll(f"the window of {executable} (pid {self.process.pid}) to map",
                               self._find_window)
        except Failure as failure:
            if self.process.poll() is not None:
                raise
            # Still running but no window: what was it doing, and what do the X server and
            # the window manager hold of it?
            raise Failure(f"{failure}\n--- its stderr so far:\n{self.stderr()}\n"
                          f"--- its threads:\n{stacks_of(self.process.pid)}\n"
                          f"--- its windows:\n{windows_report(desktop, self.process.pid)}"
                          ) from None

    def _find_window(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended with {self.process.returncode} before its window "
                          f"mapped: {self.stderr()}")
        only_visible = ["--onlyvisible"] if self.visible else []
        found = self.desktop.output(["xdotool", "search", "--all", *only_visible, "--pid",
                                     str(self.process.pid), "--name", f"^{WINDOW_TITLE}$"],
                                    check_status=False).split()
        return int(found[0]) if len(found) == 1 else None

    def stderr(self):
        with open(self.stderr_path, errors="replace") as f:
            return f.read().strip()

    def visible_windows(self):
        return self.desktop.output(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                    str(self.process.pid), "--name", ""],
                                   check_status=False).split()

    def activate(self):
        self.desktop.xdotool("windowactivate", "--sync", self.window)
        poll("the window to have the focus",
             lambda: self.desktop.xdotool("getwindowfocus").strip() == str(self.window))

    def type(self, text):
        self.desktop.xdotool("type", "--delay", "20", text)

    def key(self, *keys):
        self.desktop.xdotool("key", "--delay", "20", *keys)

    def click(self, point, button=1):
        """Moves the pointer to a client-area point and clicks there."""
        x, y = point
        left, top, _, _ = self.desktop.geometry(self.window)
        target = f"x:{left + x} y:{top + y} "
        # (mousemove --sync would wait forever when the pointer is already there.)
        self.desktop.xdotool("mousemove", "--window", self.window, x, y)
        poll(f"the pointer at {target.strip()}",
             lambda: self.desktop.xdotool("getmouselocation").startswith(target))
        self.desktop.xdotool("click", button)

    def copy_selection(self, before_copy=()):
        """Ctrl+C in the focused control; what it put on the clipboard ("" if nothing)."""
        sentinel = f"<nothing copied {uuid.uuid4().hex[:6]}>"
        self.desktop.set_clipboard(sentinel)
        for step in before_copy:
            step()
        self.key("ctrl+c")

        def copied():
            text = self.desktop.clipboard()
            return text if text not in (None, sentinel) else None

        try:
            return poll("the copied text on the clipboard", copied, timeout=3)
        except Failure:
            return ""

    def read_text(self, point):
        """What a box shows: click into it, select all, copy, read the clipboard from outside."""
        text = self.copy_selection([lambda: self.click(point), lambda: self.key("ctrl+a")])
        check(text, f"nothing was copied from the box at {point}")
        return text

    def open_context_menu(self, point):
        """Right-click (press and release) at point; returns once the menu is up."""
        before = set(self.visible_windows())
        self.click(point, button=3)
        poll("the context menu", lambda: set(self.visible_windows()) - before)

    def choose_from_menu(self, accelerator):
        """Picks a menu item by its underlined letter and waits for the menu to close."""
        menus = set(self.visible_windows()) - {str(self.window)}
        self.key(accelerator)
        poll("the menu to close", lambda: not (set(self.visible_windows()) & menus))

    def enter(self, thickness, width, length):
        """From the thickness field (text selected): type each value, Tab to the next."""
        self.type(str(thickness))
        self.key("Tab")
        self.type(str(width))
        self.key("Tab")
        self.type(str(length))

    def close_by_window_manager(self, timeout=20, attempts=3):
        """Alt+F4, which openbox turns into a close request; returns the exit code.

        Now and then openbox has not yet taken the window as its active one when the key
        arrives (the X focus is already there), and the key closes nothing. A window that
        ignored close requests would ignore every attempt, so trying again hides no fault."""
        for attempt in range(1, attempts + 1):
            self.activate()
            self.key("alt+F4")
            try:
                return self.process.wait(timeout=timeout / attempts)
            except subprocess.TimeoutExpired:
                log(f"still running after Alt+F4 (attempt {attempt} of {attempts})")
        raise Failure(f"the program was still running {timeout} s after Alt+F4, "
                      f"pressed {attempts} times")
