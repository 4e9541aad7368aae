#!/usr/bin/env python3
"""Times pixtak's start up to its first question screen in a window.

    pixtak_start.py --exe build/tests/bench/pixtak_start_bench [--runs 31]

Starts a virtual X screen (Xvfb, no window manager) and runs the program,
which is pixtak up to the moment its first question screen is shown in
the window, then ends, on a 32x32 icon again and again. Prints the median
and the quartiles of the wall time from start to end. A benchmark, not a
test: the exit code is 1 only when a run fails.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "dos", "pixtak"))

import icon_files  # noqa: E402
import pixtak_dosbox  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", required=True, help="pixtak_start_bench")
    parser.add_argument("--runs", type=int, default=31)
    args = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="pixtak-start-")
    icon = os.path.join(folder, "ICON.ICO")
    with open(icon, "wb") as handle:
        handle.write(icon_files.icon_file_bytes(
            [icon_files.pattern_image(32, 32, 4, 1)]))
    # Room for the window at twice its size, as on a common desktop.
    server, display = pixtak_dosbox.start_xvfb("1600x1200x24")
    env = dict(os.environ, DISPLAY=display)
    env.pop("WAYLAND_DISPLAY", None)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    times = []
    failed = False
    try:
        for _ in range(args.runs + 1):
            start = time.perf_counter()
            done = subprocess.run([os.path.abspath(args.exe), icon], cwd=folder,
                                  env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
            elapsed = time.perf_counter() - start
            if done.returncode != 0:
                failed = True
                break
            times.append(elapsed * 1000)
    finally:
        server.kill()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    if failed:
        print("pixtak_start: a run failed")
        return 1
    times = times[1:]  # the first run warms the caches
    quartiles = statistics.quantiles(times, n=4)
    print("start to first question screen: median %.1f ms (quartiles %.1f,"
          " %.1f; %d runs)" % (statistics.median(times), quartiles[0],
                               quartiles[2], len(times)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
