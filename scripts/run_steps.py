#!/usr/bin/env python3
"""The steps of scripts/test.sh, side by side as far as the cores allow.

    run_steps.py [quick]

The build trees come first, each built once (scripts/tree.sh); the ctest
runs of the normal and the sanitizer tree and every script of
scripts/ci.d follow as soon as what they need is there. A script of
scripts/ci.d says what it needs in its header comment:

    # needs: host dos        trees: host, sanitize, dos, fuzz
    # after: ctest-host      other steps that must have passed first
    # cores: 6               cores it keeps busy ("all": every core)
    # nice: 10               runs at this niceness, beside the others
    # quick: yes             also part of the quick run

Steps start in the order of the table while their cores fit in half as
many again as this process may run on (taskset counts): the steps do not
keep their cores busy all the time, builds least of all. A step wider than
what is free waits, unless nothing runs at all. A step with a niceness
runs as any other where the machine has the cores it declares; on fewer
cores it starts as soon as what it needs is there, at that niceness, and
takes what the others leave: its cores are not counted, so it must bound
its work by processor time, not by the clock (as the fuzzing does). Each
step's output goes to a log file and is printed whole when the step ends,
with its wall time. The first
step that fails ends the run: the others are stopped, and the last line
names the step. A passing run ends with a table of the steps and their
seconds.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORES = len(os.sched_getaffinity(0))
CAPACITY = CORES + CORES // 2
HEADER = re.compile(r"^# (needs|after|cores|nice|quick): *(.*?) *$")
TREES = ("host", "sanitize", "dos", "fuzz")


class Step:
    def __init__(self, name, command, needs=(), cores=1, quick=False,
                 build=False, nice=0):
        self.name = name
        self.command = command
        self.needs = list(needs)
        self.cores = max(1, min(CORES, cores))
        self.niced = bool(nice) and cores > CORES
        self.quick = quick
        self.build = build
        self.nice = nice
        self.process = None
        self.log = None
        self.started = None
        self.seconds = None
        self.cpu = None


def share(fraction):
    return max(1, int(CORES * fraction + 0.5))


def tree_steps():
    """The four trees, built side by side."""
    return [
        Step("tree-fuzz", ["sh", "scripts/tree.sh", "fuzz"],
             cores=share(0.27), quick=True, build=True),
        Step("tree-sanitize", ["sh", "scripts/tree.sh", "sanitize"],
             cores=share(0.27), build=True),
        Step("tree-host", ["sh", "scripts/tree.sh", "host"],
             cores=share(0.27), quick=True, build=True),
        Step("tree-dos", ["sh", "scripts/tree.sh", "dos"],
             cores=share(0.2), quick=True, build=True),
    ]


def ctest_steps():
    ctest = ["ctest", "--output-on-failure", "--test-dir"]
    return [
        # The installed-tools test of the host tree installs the DOS
        # programs as well.
        Step("ctest-host", ctest + ["build"], needs=["tree-host", "tree-dos"],
             cores=share(0.27), quick=True),
        Step("ctest-sanitize", ctest + ["build-sanitize"],
             needs=["tree-sanitize"], cores=share(0.27)),
    ]


def script_steps():
    steps = []
    folder = os.path.join(ROOT, "scripts", "ci.d")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".sh"):
            continue
        fields = {}
        with open(os.path.join(folder, name)) as handle:
            for line in handle:
                if not line.startswith("#"):
                    break
                found = HEADER.match(line)
                if found:
                    fields[found.group(1)] = found.group(2)
        needs = ["tree-" + tree for tree in fields.get("needs", "").split()]
        needs += fields.get("after", "").split()
        cores = fields.get("cores", "1")
        steps.append(Step(name[:-3], ["sh", "scripts/ci.d/" + name],
                          needs=needs,
                          cores=CORES if cores == "all" else int(cores),
                          quick=fields.get("quick") == "yes",
                          nice=int(fields.get("nice", "0"))))
    return steps


def stop(steps):
    """Ends the steps' process groups: politely, then for good."""
    for step in steps:
        try:
            os.killpg(step.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
    deadline = time.time() + 10
    for step in steps:
        try:
            step.process.wait(max(0.1, deadline - time.time()))
        except subprocess.TimeoutExpired:
            pass
        try:
            os.killpg(step.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        step.process.wait()


def lower_priority(nice):
    """What a niced step's process does before it starts: where the system
    groups the processor time by session (autogroup), a process's niceness
    only counts within its own session, and every step is one; so the
    session's group is niced as well."""
    def lower():
        os.nice(nice)
        try:
            with open("/proc/self/autogroup", "w") as handle:
                handle.write(str(nice))
        except OSError:
            pass
    return lower


def reap(step):
    """The step's exit code once it has ended, else None. Reaped here
    rather than by Popen, so that the processor time of the step and of
    every process it waited for is known (user and system seconds)."""
    pid, status, usage = os.wait4(step.process.pid, os.WNOHANG)
    if pid == 0:
        return None
    step.process.returncode = os.waitstatus_to_exitcode(status)
    step.cpu = (usage.ru_utime, usage.ru_stime)
    return step.process.returncode


def show(step, verdict):
    step.log.seek(0)
    sys.stdout.write("== %s: %s, %.0f s\n" % (step.name, verdict,
                                              step.seconds))
    sys.stdout.flush()
    sys.stdout.buffer.write(step.log.read())
    sys.stdout.write("== %s: %s, %.0f s\n\n" % (step.name, verdict,
                                                step.seconds))
    sys.stdout.flush()


def main(argv):
    quick = argv[1:] == ["quick"]
    if argv[1:] and not quick:
        print("usage: test.sh [quick]", file=sys.stderr)
        return 2
    steps = tree_steps() + ctest_steps() + script_steps()
    if quick:
        steps = [step for step in steps if step.quick]
    names = {step.name for step in steps}
    for step in steps:
        missing = [need for need in step.needs if need not in names]
        if missing:
            print("step %s needs %s, which is no step of this run"
                  % (step.name, ", ".join(missing)), file=sys.stderr)
            return 2

    env = dict(os.environ)
    # The trees this run makes are Ninja trees where Ninja is installed:
    # it spends less processor time than make does between the compiles.
    # A tree that is there keeps the generator it was made with.
    if "CMAKE_GENERATOR" not in env and shutil.which("ninja"):
        env["CMAKE_GENERATOR"] = "Ninja"
    env["MENVOX_TREES_BUILT"] = "1"
    env.pop("MENVOX_HOST_BUILD", None)
    if quick:
        env["MENVOX_QUICK"] = "1"
    else:
        env.pop("MENVOX_QUICK", None)

    print("%s run on %d cores: %s" % ("quick" if quick else "full", CORES,
                                      ", ".join(s.name for s in steps)))
    sys.stdout.flush()
    begin = time.time()
    waiting = list(steps)
    running = []
    passed = set()
    finished = []
    try:
        while waiting or running:
            used = sum(step.cores for step in running if not step.niced)
            for step in list(waiting):
                if not all(need in passed for need in step.needs):
                    continue
                if (not step.niced and running and
                        used + step.cores > CAPACITY):
                    continue
                step_env = dict(env)
                step_env["MENVOX_CORES"] = str(step.cores)
                # A build runs as many jobs as there are cores: its share
                # counts what it keeps busy on average, between the links
                # it waits on and the compiles of the other trees.
                step_env["MENVOX_JOBS"] = str(
                    CORES if step.build else step.cores)
                step.log = tempfile.TemporaryFile()
                step.started = time.time()
                command = step.command
                if command[0] == "ctest":
                    command = command + ["-j", str(step.cores)]
                step.process = subprocess.Popen(
                    command, cwd=ROOT, env=step_env, stdin=subprocess.DEVNULL,
                    stdout=step.log, stderr=subprocess.STDOUT,
                    start_new_session=True,
                    preexec_fn=lower_priority(step.nice) if step.niced
                    else None)
                waiting.remove(step)
                running.append(step)
                if not step.niced:
                    used += step.cores
                print("-- %s started (%d cores%s) at %.0f s"
                      % (step.name, step.cores,
                         ", niceness %d" % step.nice if step.niced else "",
                         step.started - begin))
                sys.stdout.flush()
            time.sleep(0.2)
            for step in list(running):
                code = reap(step)
                if code is None:
                    continue
                running.remove(step)
                step.seconds = time.time() - step.started
                if code != 0:
                    stop(running)
                    show(step, "FAILED with exit code %d" % code)
                    print("FAILED: step %s (exit code %d) after %.0f s of"
                          " the run" % (step.name, code, time.time() - begin))
                    return 1
                show(step, "passed")
                passed.add(step.name)
                finished.append(step)
    except KeyboardInterrupt:
        stop(running)
        raise

    total = time.time() - begin
    print("%-20s %8s %8s" % ("step", "start s", "seconds"))
    for step in sorted(finished, key=lambda step: step.started):
        print("%-20s %8.0f %8.0f" % (step.name, step.started - begin,
                                    step.seconds))
    print("%-20s %8s %8.0f" % ("whole run, %d cores" % CORES, "", total))
    # Where the processors went, on standard error beside the table: the
    # user and system seconds of each step and the processes it waited for.
    sys.stdout.flush()
    sys.stderr.write("%-20s %8s %8s\n" % ("step", "user s", "system s"))
    for step in sorted(finished, key=lambda step: step.started):
        sys.stderr.write("%-20s %8.0f %8.0f\n" % (step.name, step.cpu[0],
                                                  step.cpu[1]))
    sys.stderr.write("%-20s %8.0f %8.0f\n" % (
        "all steps", sum(step.cpu[0] for step in finished),
        sum(step.cpu[1] for step in finished)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
