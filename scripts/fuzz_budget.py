#!/usr/bin/env python3
"""Runs one libFuzzer target in fork mode until its workers have spent a
budget of processor time.

    fuzz_budget.py WORKER_SECONDS LOG COMMAND...

libFuzzer's own -max_total_time counts wall seconds, which on a machine
busy with other work gives the workers less than they were meant to have.
Here the budget is the user and system seconds of the worker processes
alone (the fork-mode parent's merging is not counted): those that ended,
as the parent reaped them, and those still running. Once the workers have
spent it the fuzzer is stopped. COMMAND should carry a -max_total_time
well beyond the budget, as a bound on a run that gets no processor.

Exit status: 0 when the budget was spent without a finding, the fuzzer's
own status when it ended before that (a crash, sanitizer report, broken
check, timeout or running out of memory), 3 when it ended cleanly before
the budget (max_total_time came first). The last line of LOG says how many
worker-seconds were spent.
"""

import os
import signal
import subprocess
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")


def stat_fields(pid):
    """The fields of /proc/PID/stat after the command name, or None."""
    try:
        with open("/proc/%d/stat" % pid) as handle:
            text = handle.read()
    except OSError:
        return None
    return text[text.rindex(")") + 2:].split()


def children(pid):
    """The live children of every thread of pid: the fork-mode parent
    starts its jobs from threads of its own."""
    found = []
    try:
        threads = os.listdir("/proc/%d/task" % pid)
    except OSError:
        return found
    for thread in threads:
        try:
            with open("/proc/%d/task/%s/children" % (pid, thread)) as handle:
                found.extend(int(child) for child in handle.read().split())
        except OSError:
            pass
    return found


def worker_seconds(parent):
    """Processor seconds of the parent's descendants: the reaped ones from
    the parent's child times, the live ones from their own and their
    reaped children's times."""
    fields = stat_fields(parent)
    if fields is None:
        return None
    # Fields 14 to 17 of stat (utime, stime, cutime, cstime), counted
    # from 3 after the command name.
    ticks = int(fields[13]) + int(fields[14])
    pending = children(parent)
    while pending:
        pid = pending.pop()
        fields = stat_fields(pid)
        if fields is None:
            continue
        ticks += sum(int(value) for value in fields[11:15])
        pending.extend(children(pid))
    return ticks / TICKS


def main(argv):
    if len(argv) < 4:
        print("usage: fuzz_budget.py WORKER_SECONDS LOG COMMAND...",
              file=sys.stderr)
        return 2
    budget = float(argv[1])
    with open(argv[2], "wb") as log:
        fuzzer = subprocess.Popen(argv[3:], stdout=log,
                                  stderr=subprocess.STDOUT,
                                  stdin=subprocess.DEVNULL,
                                  preexec_fn=os.setpgrp)

    # The fuzzer and its workers are a process group of their own (in the
    # caller's session, so that they keep its priority), which a stop of
    # the caller's group does not reach: they end with this script.
    def end(number, frame):
        os.killpg(fuzzer.pid, signal.SIGKILL)
        fuzzer.wait()
        sys.exit(128 + number)
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, end)
    spent = 0.0
    status = None
    while status is None:
        time.sleep(0.25)
        status = fuzzer.poll()
        if status is not None:
            break
        seconds = worker_seconds(fuzzer.pid)
        if seconds is not None:
            spent = seconds
        if spent >= budget:
            break
    if status is None:
        # The budget is spent. A worker's finding made just now would have
        # ended the parent already, or shows in the log and the artifacts,
        # which the caller checks.
        os.killpg(fuzzer.pid, signal.SIGKILL)
        fuzzer.wait()
        verdict = 0
    elif status == 0:
        verdict = 3
    else:
        verdict = status
    with open(argv[2], "a") as log:
        log.write("worker-seconds: %.1f of %.0f\n" % (spent, budget))
    return verdict


if __name__ == "__main__":
    sys.exit(main(sys.argv))
