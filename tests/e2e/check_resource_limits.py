#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The real program started short of memory or file descriptors: it shows its window or it ends
with exit code 1 and one line on stderr, never a hang, a crash or an abort.

usage: check_resource_limits.py KELVARIN_BINARY SCENARIO

Scenarios:
  address-space     ulimit -v from 80,000 to 200,000 KiB (below, the dynamic loader fails
                    before the program runs); the lower part fails, the upper starts. Skipped
                    for a build with sanitizers, whose shadow memory needs terabytes of
                    address space.
  file-descriptors  ulimit -n from 4 to 40 (below 4 the dynamic loader fails)
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from kelvarin_e2e import (EXECUTABLE, SKIP, WINDOW_TITLE, Desktop, Failure, check, check_equal,
                          log, main)
from stuck_diagnosis import stacks_of

SCENARIOS = {
    # (prlimit option, limits): --as takes bytes, ulimit -v KiB
    "address-space": ("--as", [kib * 1024 for kib in range(80000, 200001, 4000)]),
    "file-descriptors": ("--nofile", list(range(4, 13)) + [16, 24, 32, 40]),
}


def built_with_sanitizers(binary):
    with open(binary, "rb") as f:
        return b"__asan_init" in f.read()


def start_under_limit(desktop, binary, option, limit, timeout=20):
    """Starts the program under one limit; "started" once its window maps (then ended by
    SIGTERM, which must give 0), else its exit code and stderr lines."""
    err = os.path.join(desktop.dir, f"limit-{limit}.err")
    process = desktop.spawn(["prlimit", f"{option}={limit}", "--", binary],
                            stdout=subprocess.DEVNULL, stderr=open(err, "wb"))

    def lines():
        with open(err, errors="replace") as f:
            return f.read().splitlines()

    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            return process.returncode, lines()
        found = desktop.output(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                str(process.pid), "--name", f"^{WINDOW_TITLE}$"],
                               check_status=False).split()
        if found:
            process.terminate()
            check_equal(process.wait(timeout=20), 0, f"{option}={limit}: exit code after SIGTERM")
            return "started", lines()
        time.sleep(0.05)
    raise Failure(f"{option}={limit}: neither a window nor an end after {timeout} s\n"
                  f"--- its stderr:\n" + "\n".join(lines())
                  + f"\n--- its threads:\n{stacks_of(process.pid)}")


def run():
    if len(sys.argv) != 3 or sys.argv[2] not in SCENARIOS:
        print(__doc__, file=sys.stderr)
        return 2
    binary, scenario = os.path.abspath(sys.argv[1]), sys.argv[2]
    option, limits = SCENARIOS[scenario]
    if scenario == "address-space" and built_with_sanitizers(binary):
        log("skipped: a build with sanitizers cannot run under an address-space limit")
        return SKIP
    outcomes = []
    with Desktop() as desktop:
        for limit in limits:
            outcome, lines = start_under_limit(desktop, binary, option, limit)
            log(f"{option}={limit}: {outcome} {lines!r}")
            outcomes.append(outcome)
            if outcome == "started":
                continue
            check_equal(outcome, 1, f"{option}={limit}: exit code")
            check(len(lines) == 1 and lines[0].startswith(f"{EXECUTABLE}: cannot start"),
                  f"{option}={limit}: not the one line of a failed start: {lines!r}")
    check(outcomes[0] != "started", f"the program started even at {option}={limits[0]}")
    check(outcomes[-1] == "started", f"the program did not start at {option}={limits[-1]}")
    return 0


if __name__ == "__main__":
    main(run, seconds=110)
