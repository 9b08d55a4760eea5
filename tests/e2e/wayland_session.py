# SPDX-License-Identifier: MIT
"""A throw-away Wayland session for the end-to-end runs: weston on a private runtime folder with
its own D-Bus session bus and AT-SPI bus, and the program on it through Qt's Wayland platform.

Two ways to run weston:
  headless  weston's headless backend: no screen, no keyboard and no pointer. What CI uses to
            see that the program runs natively on Wayland; it is read and driven over AT-SPI.
  nested    weston's X11 backend on a private Xvfb: the same compositor with a keyboard, whose
            keys come from the X server (xdotool), so the focus and the keys can be checked.

weston logs the Wayland protocol of every client (its "proto" log scope); what the program asked
of the compositor (title, application id, minimum and maximum size) is read from there.
"""

import glob
import os
import re
import shutil
import subprocess

from kelvarin_e2e import APP_ID, SKIP, Desktop, Failure, check, poll

# What Debian installs: the compositor, its headless backend, Qt's Wayland platform plugin.
WESTON_BACKENDS = "/usr/lib/*/libweston-*/{}-backend.so"
QT_WAYLAND_PLUGIN = "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"


def unavailable(backend):
    """Why a Wayland session with this backend cannot run here, or None when it can."""
    missing = []
    if shutil.which("weston") is None:
        missing.append("weston (Debian package weston)")
    elif not glob.glob(WESTON_BACKENDS.format(backend)):
        missing.append(f"weston's {backend} backend (Debian package weston)")
    if not glob.glob(QT_WAYLAND_PLUGIN):
        missing.append("Qt's Wayland platform plugin (Debian package qt6-wayland)")
    return ", ".join(missing) or None


def skip_or_fail_when_unavailable(backend):
    """Skips (exit code 77) when weston or the Qt plugin is missing; in CI that is a failure."""
    missing = unavailable(backend)
    if missing is None:
        return None
    if os.environ.get("CI"):
        raise Failure(f"missing in CI: {missing} (scripts/setup.sh installs them)")
    print(f"skipped: missing {missing}; scripts/setup.sh installs it", flush=True)
    return SKIP


class WaylandSession(Desktop):
    """weston (headless or nested in Xvfb), a session bus and the accessibility bus."""

    def __init__(self, backend="headless", size=(1280, 1024)):
        super().__init__(accessibility=True, screen=f"{size[0] + 64}x{size[1] + 64}x24")
        self.backend = backend
        self.size = size
        self.socket = f"kelvarin-{self.tag[:12]}"
        self.weston_window = None

    def _start(self):
        self.env = self._base_env()
        self.env["XDG_SESSION_TYPE"] = "wayland"
        if self.backend == "x11":
            self.start_x_server()
        self.start_session_bus()
        self.start_accessibility_bus()
        argv = ["weston", f"--backend={self.backend}-backend.so", f"--socket={self.socket}",
                "--no-config", f"--width={self.size[0]}", f"--height={self.size[1]}",
                f"--log={self.weston_log}", "--logger-scopes=log,proto", "--idle-time=0"]
        if self.backend == "x11":
            argv.append("--use-pixman")
        self.spawn(argv, stdout=self._log_file("weston.out"), stderr=subprocess.STDOUT)
        runtime = self.env["XDG_RUNTIME_DIR"]
        poll("weston's socket", lambda: os.path.exists(os.path.join(runtime, self.socket)))
        poll("weston's shell", lambda: "launching" in self.read_log("weston.log"))
        self.env["WAYLAND_DISPLAY"] = self.socket
        if self.backend == "x11":
            # weston's own window on the X server; its keyboard input is weston's keyboard.
            self.weston_window = poll("weston's window on the X server", self._weston_window)
            self.output(["xdotool", "mousemove", "--window", self.weston_window,
                         str(self.size[0] // 2), str(self.size[1] // 2)])
            self.output(["xdotool", "windowfocus", "--sync", self.weston_window])

    def _weston_window(self):
        tree = self.output(["xwininfo", "-root", "-children"], check_status=False)
        found = re.search(r"^\s*(0x[0-9a-f]+) \"Weston Compositor", tree, re.MULTILINE)
        return found.group(1) if found else None

    @property
    def weston_log(self):
        return os.path.join(self.dir, "weston.log")

    def program_env(self, locale="en_US.UTF-8"):
        """The environment of a Qt program on this session: Wayland only, accessibility on."""
        env = {k: v for k, v in self.env.items() if k != "DISPLAY"}
        env.update({"QT_QPA_PLATFORM": "wayland", "LC_ALL": locale,
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
        return env

    def requests(self, interface, request):
        """The arguments of each `interface.request(...)` the program sent, as text, in order.

        The program is the client that set the application id.
        """
        log = self.read_log("weston.log")
        clients = set(re.findall(r"client (0x[0-9a-f]+) rq xdg_toplevel@\d+\.set_app_id\(\""
                                 + re.escape(APP_ID) + r"\"\)", log))
        check(len(clients) == 1, f"expected one client with the application id {APP_ID}, "
              f"found {len(clients)}")
        client = clients.pop()
        pattern = (r"client " + client + r" rq " + re.escape(interface) + r"@\d+\."
                   + re.escape(request) + r"\((.*)\)$")
        return [m.group(1) for m in re.finditer(pattern, log, re.MULTILINE)]


class WaylandKelvarin:
    """The program on a WaylandSession."""

    def __init__(self, session, executable, locale="en_US.UTF-8"):
        self.session = session
        self.stderr_path = os.path.join(session.dir, "kelvarin.err")
        self.process = session.spawn([executable], env=session.program_env(locale),
                                     stdout=subprocess.DEVNULL,
                                     stderr=open(self.stderr_path, "wb"))
        poll("the program's window on the compositor", self._mapped)

    def _mapped(self):
        if self.process.poll() is not None:
            with open(self.stderr_path, errors="replace") as f:
                raise Failure(f"the program ended with {self.process.returncode} before its "
                              f"window appeared: {f.read().strip()}")
        try:
            return bool(self.session.requests("xdg_toplevel", "set_title"))
        except Failure:
            return False

    def end_session(self, timeout=20):
        """The session ends (SIGTERM, what a session manager sends); returns the exit code."""
        self.process.terminate()
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"still running {timeout} s after SIGTERM")
