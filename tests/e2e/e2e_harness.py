# SPDX-License-Identifier: MIT
"""The checks of the end-to-end runs: a failed check, polling with a limit, the run's own deadline
and its exit code. Only the Python standard library is used."""

import os
import shutil
import signal
import sys
import time

SKIP = 77  # CTest SKIP_RETURN_CODE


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

