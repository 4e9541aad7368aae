#!/usr/bin/env python3
"""Runs DOS programs in DOSBox and collects what they did.

A session mounts host folders as DOS drives, runs one generated batch file
and lets DOSBox exit. DOSBox does not hand back a program's exit code, so
the batch file records it: after each command, one line per ERRORLEVEL
that the code reaches (IF ERRORLEVEL k, k = 1..MAX_LEVEL) is appended to a
file of its own; the count of lines is the code. Standard output of each
command goes to a file as well.

Use as a module:

    session = Session()
    session.mount("D", folder)            # host folder as drive D
    step = session.run("DATCONV", cwd="D:\\WORK")
    session.line("CD > D:\\CD.TXT")       # any batch line
    session.start()                       # runs DOSBox
    step.output(), step.exit_code()

or from the command line (prints each command's output and exit code):

    dosbox.py --mount D=folder --cwd 'D:\\' -- 'DATCONV' 'DIR'

Headless by default (SDL_VIDEODRIVER=dummy). For runs that need a screen,
pass headless=False and settings such as {"sdl": {"output": "surface"}};
DISPLAY is taken from the environment unless display names one.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

MAX_LEVEL = 8

BASE_SETTINGS = {
    "sdl": {"output": "surface", "fullscreen": "false",
            "autolock": "false", "waitonerror": "false"},
    "dosbox": {"machine": "svga_s3", "memsize": "16"},
    "render": {"frameskip": "0", "aspect": "false", "scaler": "none"},
    "cpu": {"core": "dynamic", "cycles": "fixed 1000000"},
    "mixer": {"nosound": "true"},
    "midi": {"mpu401": "none", "mididevice": "none"},
    "sblaster": {"sbtype": "none"},
    "gus": {"gus": "false"},
    "speaker": {"pcspeaker": "false", "tandy": "off", "disney": "false"},
    "dos": {"xms": "true", "ems": "false", "umb": "true"},
}


class Step:
    """One command of the batch file and the files its results go to."""

    def __init__(self, session, tag):
        self._session = session
        self.tag = tag

    def _read(self, suffix):
        path = os.path.join(self._session.control_folder, self.tag + suffix)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as handle:
            return handle.read()

    def output(self):
        """The command's standard output as bytes (None if it never ran)."""
        return self._read(".OUT")

    def exit_code(self):
        """The exit code, capped at MAX_LEVEL (None if it never ran)."""
        levels = self._read(".RC")
        if levels is None:
            return None
        return levels.count(b"\n")


class Session:
    """One DOSBox run: drives, batch lines, then start()."""

    def __init__(self, settings=None, headless=True, timeout=120,
                 display=None):
        self._work = tempfile.mkdtemp(prefix="dosbox-session-")
        self.control_folder = os.path.join(self._work, "control")
        os.mkdir(self.control_folder)
        self._drives = [("Y", self.control_folder)]
        self._lines = ["@ECHO OFF"]
        self._steps = 0
        self._settings = {k: dict(v) for k, v in BASE_SETTINGS.items()}
        for section, values in (settings or {}).items():
            self._settings.setdefault(section, {}).update(values)
        self._headless = headless
        self._display = display
        self._timeout = timeout
        self.log = ""

    def mount(self, letter, folder):
        """Mounts a host folder as a drive; Y is the session's own."""
        letter = letter.upper()
        if letter in ("Y", "Z"):
            raise ValueError("drives Y and Z are taken")
        self._drives.append((letter, os.path.abspath(folder)))

    def line(self, text):
        """Adds a line to the batch file as it stands."""
        self._lines.append(text)

    def run(self, command, cwd=None, redirect=True):
        """Adds a command whose output and exit code are recorded.

        cwd ("D:\\WORK") makes that drive and directory current first.
        redirect=False leaves its output on the console (output() is then
        None) and records the exit code alone."""
        self._steps += 1
        tag = "S%d" % self._steps
        if cwd:
            self._lines.append(cwd[:2])
            self._lines.append("CD " + cwd)
        self._lines.append(("%s > Y:\\%s.OUT" % (command, tag)) if redirect
                           else command)
        for level in range(1, MAX_LEVEL + 1):
            self._lines.append("IF ERRORLEVEL %d ECHO %d>> Y:\\%s.RC"
                               % (level, level, tag))
        return Step(self, tag)

    def _configuration(self):
        out = []
        for section, values in self._settings.items():
            out.append("[%s]" % section)
            out.extend("%s=%s" % item for item in values.items())
        out.append("[autoexec]")
        for letter, folder in self._drives:
            out.append('MOUNT %s "%s"' % (letter, folder))
        out.append("Y:")
        out.append("CALL RUN.BAT")
        out.append("EXIT")
        return "\n".join(out) + "\n"

    def start(self):
        """Runs DOSBox until the batch file ends; False on a timeout."""
        with open(os.path.join(self.control_folder, "RUN.BAT"), "wb") as f:
            f.write(("\r\n".join(self._lines) + "\r\n").encode("ascii"))
        conf = os.path.join(self._work, "session.conf")
        with open(conf, "w") as handle:
            handle.write(self._configuration())
        env = dict(os.environ)
        if self._headless:
            env["SDL_VIDEODRIVER"] = "dummy"
        elif self._display:
            env["DISPLAY"] = self._display
        env["HOME"] = self._work  # keeps DOSBox from the user's own files
        try:
            done = subprocess.run(
                ["dosbox", "-conf", conf, "-noconsole"], env=env,
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                timeout=self._timeout)
            self.log = done.stdout.decode("latin-1")
            return True
        except subprocess.TimeoutExpired as expired:
            self.log = (expired.stdout or b"").decode("latin-1")
            return False

    def close(self):
        shutil.rmtree(self._work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--mount", action="append", default=[],
                        metavar="L=FOLDER")
    parser.add_argument("--cwd", help="drive and directory to run in")
    parser.add_argument("commands", nargs="+")
    args = parser.parse_args()
    session = Session()
    for item in args.mount:
        letter, _, folder = item.partition("=")
        session.mount(letter, folder)
    steps = [session.run(command, args.cwd) for command in args.commands]
    if not session.start():
        print("DOSBox did not finish", file=sys.stderr)
        session.close()
        return 2
    for command, step in zip(args.commands, steps):
        print("== %s (exit code %s)" % (command, step.exit_code()))
        sys.stdout.write((step.output() or b"").decode("latin-1"))
    session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
