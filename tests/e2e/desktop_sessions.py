# SPDX-License-Identifier: MIT
"""The window managers and compositors of the desktops people run, headless, for the end-to-end
runs: GNOME's mutter and KDE's KWin, each on X11 (on Xvfb) and as a Wayland compositor, beside
openbox and weston.

X11 sessions are x11_desktop.Desktop with another window manager. Wayland sessions run the
compositor on a private runtime folder with its own session bus and accessibility bus; the
program logs its side of the Wayland protocol (WAYLAND_DEBUG) to its standard error, which is
where its window's configured sizes and states are read from, whatever the compositor.

How each compositor is driven where it has no X server to send keys through:
  mutter  its remote-desktop interface on the session bus gives the session a keyboard
          (mutter_keys.py, kept running for the whole session);
  kwin    its global shortcuts ("Window Maximize", "Window Close") over the session bus.
"""

import os
import re
import shutil
import subprocess
import sys

from kelvarin_e2e import Desktop, Failure, check, log, poll

X11_WINDOW_MANAGERS = {
    "openbox": ["openbox"],
    "mutter-x11": ["mutter", "--x11", "--replace", "--sm-disable"],
    "kwin-x11": ["kwin_x11", "--replace"],
}

HERE = os.path.dirname(os.path.abspath(__file__))


def x11_desktop(name, **kwargs):
    return Desktop(window_manager=X11_WINDOW_MANAGERS[name], **kwargs)


class CompositorSession(Desktop):
    """mutter (--headless) or kwin_wayland (--virtual) as the session's only display server."""

    def __init__(self, compositor, python, size=(1280, 1024), scale=None):
        super().__init__(accessibility=True)
        self.compositor = compositor
        self.scale = scale  # the output's scale (kwin_wayland only), e.g. 1.5
        self.python = python  # an interpreter with python3-dbus and python3-pyatspi
        self.size = size
        self.socket = f"kelvarin-{self.tag[:12]}"
        self.keyboard = None

    def _start(self):
        self.env = self._base_env()
        self.env["XDG_SESSION_TYPE"] = "wayland"
        self.env.pop("DISPLAY", None)
        self.start_session_bus()
        self.start_accessibility_bus()
        width, height = self.size
        if self.compositor == "mutter":
            argv = ["mutter", "--headless", "--wayland", "--no-x11",
                    f"--wayland-display={self.socket}", "--virtual-monitor", f"{width}x{height}"]
        else:
            argv = [self._kwin_wayland(), "--virtual", "--socket", self.socket,
                    "--width", str(width), "--height", str(height), "--no-lockscreen"]
            if self.scale:
                argv += ["--scale", str(self.scale)]
        self.spawn(argv, stdout=self._log_file("compositor.log"), stderr=subprocess.STDOUT)
        runtime = self.env["XDG_RUNTIME_DIR"]
        poll(f"{self.compositor}'s socket",
             lambda: os.path.exists(os.path.join(runtime, self.socket)) or self._ended(argv))
        self.env["WAYLAND_DISPLAY"] = self.socket
        if self.compositor == "mutter":
            # The keyboard first: a window that appears before it never gets the keyboard.
            self.keyboard = self.spawn([self.python, os.path.join(HERE, "mutter_keys.py")],
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=self._log_file("keys.log"))
            check(self.keyboard.stdout.readline().strip() == b"ready",
                  "mutter's remote-desktop keyboard did not start: " + self.read_log("keys.log"))

    def _ended(self, argv):
        if self.children[-1].poll() is not None:
            raise Failure(f"{' '.join(argv)} ended with {self.children[-1].returncode}: "
                          + self.read_log("compositor.log")[-2000:])
        return False

    def _kwin_wayland(self):
        # Debian gives kwin_wayland the file capability cap_sys_resource (to raise its own
        # scheduling limits). Where the capability is not in the bounding set (containers, CI
        # runners) the kernel refuses to run it at all: exec fails with EPERM. A copy carries
        # no capability and runs the same compositor.
        copy = os.path.join(self.dir, "kwin_wayland")
        shutil.copy(shutil.which("kwin_wayland") or "/usr/bin/kwin_wayland", copy)
        return copy

    def program_env(self, locale="en_US.UTF-8"):
        env = dict(self.env)
        env.update({"QT_QPA_PLATFORM": "wayland", "LC_ALL": locale, "WAYLAND_DEBUG": "client",
                    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_ACCESSIBILITY": "1"})
        return env

    def keys(self, *sequence):
        """Key presses on mutter's keyboard: X keysym names, combined with "+"."""
        check(self.keyboard is not None, "this compositor has no keyboard here")
        self.keyboard.stdin.write((" ".join(sequence) + "\n").encode())
        self.keyboard.stdin.flush()
        check(self.keyboard.stdout.readline().strip() == b"done",
              "mutter's remote-desktop keyboard failed: " + self.read_log("keys.log"))

    def kwin_shortcut(self, name):
        """Invokes one of KWin's global shortcuts, as its key combination would."""
        self.output(["dbus-send", "--session", "--print-reply", "--dest=org.kde.kglobalaccel",
                     "/component/kwin", "org.kde.kglobalaccel.Component.invokeShortcut",
                     f"string:{name}"])


class WaylandProgram:
    """The program as a Wayland client, its side of the protocol logged to its stderr."""

    def __init__(self, session, executable, env):
        self.session = session
        self.log_path = os.path.join(session.dir, "kelvarin-wayland.log")
        self.process = session.spawn([executable], env=env, stdout=subprocess.DEVNULL,
                                     stderr=open(self.log_path, "wb"))
        poll("the program's first configure acknowledged", lambda: self.requests("ack_configure"))

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def check_alive(self, after):
        code = self.process.poll()
        if code is not None:
            errors = [l for l in self.log().splitlines() if "error" in l.lower()]
            raise Failure(f"the program ended with {code} after {after}: {errors[-3:]}")

    def requests(self, name):
        """Arguments of each request of that name the program sent, in order."""
        return re.findall(r"-> \w+@\d+\." + re.escape(name) + r"\((.*)\)$", self.log(),
                          re.MULTILINE)

    def configures(self):
        """(width, height) of each xdg_toplevel.configure the program received, in order."""
        return [(int(w), int(h)) for w, h in
                re.findall(r"\] xdg_toplevel@\d+\.configure\((-?\d+), (-?\d+),", self.log())]

    def close_and_wait(self, close, timeout=20, attempts=3):
        """Asks for the window to close; the exit code. What the program wrote besides the
        protocol is shown when it is not 0.

        A compositor's close shortcut acts on its active window, and under load the compositor
        may not have made the program's window active yet when the first request comes: the
        request is made again, up to `attempts` times. A program that ignored close requests
        would ignore every one, so trying again hides no fault."""
        code = None
        for _ in range(attempts):
            close()
            try:
                code = self.process.wait(timeout=timeout / attempts)
                break
            except subprocess.TimeoutExpired:
                continue
        if code is None:
            raise Failure(f"the program was still running {timeout} s after {attempts} close "
                          "requests")
        if code != 0:
            own = [l for l in self.log().splitlines() if l and not l.startswith("[")]
            print("\n".join(own[-60:]), flush=True)
        return code


def read_window(session, python, *options):
    """The window over AT-SPI: {"size": [w, h], "fields": [...], "result": ...}."""
    import json
    done = subprocess.run([python, os.path.join(HERE, "atspi_fields.py"), *options],
                          env=session.env, stdin=subprocess.DEVNULL, capture_output=True,
                          timeout=60)
    lines = done.stdout.decode(errors="replace").strip().splitlines()
    if done.returncode != 0 or not lines or not lines[-1].startswith("{"):
        raise Failure("reading the window over AT-SPI failed: "
                      + (done.stdout + done.stderr).decode(errors="replace")[-1500:])
    return json.loads(lines[-1])


def skipped(row):
    """The program a row needs (openbox, mutter-x11, ..., kwin-wayland) when it is not installed,
    else None; in CI a missing one is a failure."""
    program = {"openbox": "openbox", "mutter-x11": "mutter", "kwin-x11": "kwin_x11",
               "mutter-wayland": "mutter", "kwin-wayland": "kwin_wayland", "weston": "weston"}[row]
    if shutil.which(program):
        return None
    if os.environ.get("CI"):
        raise Failure(f"missing in CI: {program} (scripts/setup.sh installs it)")
    log(f"skipped: {program} is not installed; scripts/setup.sh installs it")
    return program


if __name__ == "__main__":
    sys.exit("a module, not a program")
