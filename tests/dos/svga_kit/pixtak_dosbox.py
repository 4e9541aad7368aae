#!/usr/bin/env python3
"""PIXTAK.EXE in DOSBox on a virtual X screen, against the Linux build.

Every case runs once through the Linux build's reference tool
(pixtak_reference: the same importer on the software kit, writing the frame
at every key wait) and, on each DOSBox machine type of MACHINES, as
PIXTAK.EXE in a DOSBox session of its own, shown on an Xvfb of that machine
type's own, so that keys typed into one window cannot reach another. The
machine types run side by side, --jobs at once (default: every core). At each wait the
DOSBox window is captured until it equals the reference frame, then the
case's answer is typed into it. Afterwards the exit codes, the standard
output (CR LF taken as LF) and "iconlib.xx" must be the same on both sides.

Each machine type is meant for one adapter path of the DOS kit (a VESA BIOS
or a chipset of its own); ADAPTER.EXE, built from the same kit, reports the
kind the kit finds there, so that a machine that quietly took another path
fails. On machine=vgaonly PIXTAK.EXE must end at once with exit code 1 and
no output.

Most cases run as DOSBox starts, with extended memory; some run without
it, once with all of conventional memory and once with 300 KB less: every
bitmap and every PNG entry goes row by row from the file onto the screen
all the same. With PIXBENCH.EXE given, MEM must show as much extended
memory free after a complete and after a failed run as before, since
PIXTAK takes none.

Run as root, the shell's directory is then put on a tmpfs of its own that
fills up, or is read-only (DISK_CASES): PIXTAK.EXE on svga_s3 against the
reference tool on the same tmpfs filled the same way, the library byte for
byte and as many whole records as the room takes.

    pixtak_dosbox.py --exe PIXTAK.EXE --adapter ADAPTER.EXE \
        --reference pixtak_reference [--bench PIXBENCH.EXE] \
        [--machine TYPE]... [--jobs N]

A mismatch keeps the frames that differ as PNG files and names their
folder. Exit code 0 when every case agrees.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import dosbox  # noqa: E402  (the DOS harness beside this folder)
import icon_files  # noqa: E402

FRAME_BYTES = 640 * 480 * 3

# DOSBox 0.74's machine types and the adapter kind the DOS kit must find on
# each (platform/dos/vesa/screen_banks.h): its S3 machines have a VESA BIOS
# with window A for reads and writes; the Tseng and Paradise machines have
# none, only their chips' BIOS modes.
MACHINES = [
    ("svga_s3", 1),
    ("vesa_nolfb", 1),
    ("vesa_oldvbe", 1),
    ("svga_et3000", 3),
    ("svga_et4000", 4),
    ("svga_paradise", 5),
]
WAIT_TIMEOUT = 30.0
# The time within which the question line must show that the next image
# is being read, from the answer's key sent.
ANSWER_SEEN = 0.2
# The question line's band of rows on the screen.
QUESTION_ROWS = range(350, 364)

# Answers: the xdotool key name and the characters DOS delivers for it.
YES = ("y", [121])
YES_CAPITAL = ("Y", [89])
NO = ("n", [110])
F12 = ("F12", [0, 134])
SPACE = ("space", [32])
# A break: the reference tool takes the character of Ctrl+C for one.
CTRL_C = ("ctrl+c", [3])


# Pictures as the host's foreign icon tests draw them: colours across and
# down, an alpha that fades inside a disc and is 0 outside it.
COLOUR_PICTURE = (
    "convert -size {w}x{h} xc:black -channel R -fx 'i/w' -channel G -fx 'j/h'"
    " -channel B -fx '((i+j)%7)/6' +channel -alpha set -channel A -fx"
    " 'hypot(i-w/2,j-h/2)<w/2.2 ? 1-j/h*0.9 : 0' +channel"
    " -background black -alpha background {name}")


def foreign_icons():
    """Icons written by ImageMagick's convert and icoutils' icotool:
    {file name: bytes}. convert stores a 256x256 image PNG-compressed."""
    work = tempfile.mkdtemp(prefix="pixtak-foreign-")
    commands = []
    for side in (16, 24, 32, 48, 64, 128, 256):
        commands.append(COLOUR_PICTURE.format(w=side, h=side,
                                              name="c%d.png" % side))
    commands.append("convert c16.png c24.png c32.png c48.png c64.png"
                    " c128.png c256.png CONVERT.ICO")
    commands.append("convert c256.png c32.png c48.png PNGFIRST.ICO")
    commands.append("convert c32.png c256.png SLOWPNG.ICO")
    for name, (w, h) in (("a.png", (16, 16)), ("b.png", (48, 48)),
                         ("d.png", (256, 256)), ("e.png", (20, 13))):
        commands.append(COLOUR_PICTURE.format(w=w, h=h, name=name))
    commands.append("icotool -c -b 32 -o ICOTOOL.ICO a.png b.png d.png e.png")
    # Raw PNG entries of other colour types and depths.
    commands += [
        "convert c256.png PNG32:rgba.png",
        "convert c256.png -alpha off PNG48:rgb16.png",
        COLOUR_PICTURE.format(w=64, h=64, name="png:-") +
        " | convert png:- -channel A -threshold 50% +channel -colors 200"
        " -background black -alpha background PNG8:pal.png",
        "convert c256.png -resize 48x48 -colorspace gray PNG:grey.png",
        "icotool -c -o RAWPNG.ICO -r rgba.png -r rgb16.png -r pal.png"
        " -r grey.png"]
    for command in commands:
        subprocess.run(command, shell=True, cwd=work, check=True)
    icons = {}
    for name in ("CONVERT.ICO", "PNGFIRST.ICO", "SLOWPNG.ICO", "ICOTOOL.ICO",
                 "RAWPNG.ICO"):
        with open(os.path.join(work, name), "rb") as handle:
            icons[name] = handle.read()
    shutil.rmtree(work, ignore_errors=True)
    return icons


# The foreign icons, written once by main() for every folder.
FOREIGN = {}


def fixtures(folder):
    """Writes the icon files of the cases into folder."""
    p = icon_files.pattern_image
    mixed = icon_files.icon_file_bytes(
        [p(32, 32, 4, 1), p(16, 16, 8, 2), p(48, 48, 1, 3)])
    scaled = icon_files.icon_file_bytes(
        [p(40, 40, 8, 4), p(64, 64, 4, 5), p(24, 24, 8, 6), p(33, 33, 1, 7)])
    big = icon_files.icon_file_bytes([p(32, 32, 4, 8), p(128, 128, 4, 9)])
    t = icon_files.true_colour_image
    png = icon_files.icon_file_bytes(
        [t(16, 16, 32, 13), icon_files.png_image(32, 32, 14)])
    files = {
        "MIXED.ICO": mixed,
        "SCALED.ICO": scaled,
        # Cut inside the third image's pixels: a read failure after two
        # images were accepted.
        "CUT.ICO": mixed[:len(mixed) - 200],
        # 8 KB of pixel bytes in the second image: more than any buffer of
        # the data segment holds, taken row by row even without the large
        # block.
        "BIG.ICO": big,
        # 32 bits with alpha at 32x32, then 24 bits at 16x16 and 16 bits at
        # 32x32.
        "TRUECOL.ICO": icon_files.icon_file_bytes(
            [t(32, 32, 32, 10), t(16, 16, 24, 11), t(32, 32, 16, 12)]),
        # A PNG entry after an accepted image, refused without the large
        # block.
        "PNG.ICO": png,
        # Its stand-in on Linux, which decodes PNG: a header of width 0
        # fails at the same step with the same screen.
        "PNGBAD.ICO": icon_files.with_png_width(png, 1, 0),
        # The bitmaps other writers store: bitfields at 16 and 32 bits,
        # the later info headers, short colour tables, a directory that
        # understates the size, and last a 32-bit image without a mask.
        "VARIANT.ICO": icon_files.icon_file_bytes([
            icon_files.layout_image(32, 32, 16, 15,
                                    masks=(0xF800, 0x07E0, 0x001F, 0)),
            icon_files.layout_image(24, 24, 32, 16, header=124,
                                    masks=(0xFF, 0xFF00, 0xFF0000,
                                           0xFF000000)),
            icon_files.short_table_image(32, 32, 8, 200, 17),
            icon_files.short_table_image(16, 16, 4, 6, 18),
            icon_files.layout_image(32, 32, 24, 19, header=108,
                                    dir_size=(16, 16)),
            icon_files.layout_image(16, 16, 32, 20, with_mask=False)]),
        # A PNG file named as an icon file, as favicons often are.
        "FAVICON.ICO": icon_files.png_image(16, 16, 21)[4],
        # Five images, for a break at the first question and at the third.
        "FIVE.ICO": icon_files.icon_file_bytes(
            [p(32, 32, 4, 20 + k) for k in range(5)]),
    }
    files.update(FOREIGN)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as handle:
            handle.write(data)
    os.mkdir(os.path.join(folder, "FOLDER.ICO"))


# DOSBox without extended memory; with LOADFIX taking 300 KB besides, the
# few hundred KB left, which PIXTAK's rows and PNG window fit in.
NO_XMS = {"dos": {"xms": "false"}}
LITTLE_MEMORY = ["Z:\\LOADFIX -300 > NUL"]


def case(name, arguments, answers, linux_arguments=None, dos_output=None,
         damage_library=False, settings=None, before=None, typed_after=None,
         memory_kept=False):
    """One run of pixtak: its arguments, the answers at its waits in order;
    optionally other arguments for the Linux side, the exact output
    expected under DOS in place of the Linux side's, whether a part record
    is added to iconlib.xx on both sides before the run, DOSBox settings
    and batch lines before the run. typed_after (wait, key): once the
    answer at that wait is typed, the question line must change within
    ANSWER_SEEN seconds, and then the key is typed while the next image is
    read, which must answer nothing. memory_kept: MEM must report as much
    memory free after the run as before it."""
    return {"name": name, "arguments": arguments, "answers": answers,
            "linux_arguments": (arguments if linux_arguments is None
                                else linux_arguments),
            "dos_output": dos_output, "damage_library": damage_library,
            "settings": settings or {}, "before": before or [],
            "typed_after": typed_after, "memory_kept": memory_kept}


CASES = [
    case("no argument: the usage text", "", []),
    case("three sizes answered y, n, Y", "MIXED.ICO", [YES, NO, YES_CAPITAL]),
    # F12 answers the second image with 0 and the third with its scan code.
    case("scaled images, F12 declines two", "SCALED.ICO", [YES, F12, YES]),
    case("a file that cannot be opened", "NOFILE.ICO", [SPACE]),
    case("a file cut short after two accepted images", "CUT.ICO",
         [YES, YES_CAPITAL, SPACE]),
    case("a 128x128 image after a 32x32 one", "BIG.ICO", [YES, YES]),
    case("32-bit with alpha, 24-bit and 16-bit images", "TRUECOL.ICO",
         [YES, YES_CAPITAL, YES]),
    case("a PNG-compressed image after a 16x16 one", "PNG.ICO", [YES, YES]),
    case("bitfields, later headers, short tables, the bitmap's own size",
         "VARIANT.ICO", [YES, YES, YES, YES_CAPITAL, YES, YES]),
    case("a PNG file named as an icon file", "FAVICON.ICO", [SPACE]),
    case("convert: 32 bits at 16 to 128 pixels, then 256x256 as PNG",
         "CONVERT.ICO", [YES, NO, YES, YES_CAPITAL, YES, YES, YES]),
    case("convert: a 256x256 PNG entry first", "PNGFIRST.ICO",
         [YES, NO, YES]),
    case("icotool -r: PNG entries of RGBA, 16-bit RGB, palette and grey",
         "RAWPNG.ICO", [YES, YES, NO, YES]),
    case("icotool -c: 32 bits at 16, 48, 256 and 20x13 pixels",
         "ICOTOOL.ICO", [YES, YES, YES, NO]),
    case("no extended memory: a 128x128 image", "BIG.ICO", [NO, YES], settings=NO_XMS),
    case("little memory: a 128x128 image without the large block", "BIG.ICO",
         [YES, YES], settings=NO_XMS, before=LITTLE_MEMORY),
    case("little memory: icotool -c, 32 bits up to 256x256", "ICOTOOL.ICO",
         [YES, YES, YES, NO], settings=NO_XMS, before=LITTLE_MEMORY),
    case("little memory: a PNG-compressed image inflated row by row",
         "PNG.ICO", [YES, YES], settings=NO_XMS, before=LITTLE_MEMORY),
    # A device opens under DOS in any directory; reading NUL would give
    # nothing, and CON would wait for the keyboard.
    case("a device name in place of an icon file", "NUL", [SPACE],
         linux_arguments="/dev/null",
         dos_output=b"Cannot open icon file NUL."),
    case("a directory in place of an icon file", "FOLDER.ICO", [SPACE]),
    # A break at the first question: nothing added, every block back.
    case("Ctrl+C at the first question of five images", "FIVE.ICO",
         [CTRL_C], memory_kept=True),
    case("Ctrl+C at the third question: the record before stays",
         "FIVE.ICO", [YES, NO, CTRL_C]),
    # At the speed of a slow machine the 256x256 PNG entry takes seconds
    # to read: a Y typed meanwhile is dropped, and the user answers its own
    # question. (At 3000 cycles, at 1500 on a loaded host, and since its
    # rows are reduced in fewer instructions at 1000, this well-compressed
    # entry reads in less than the second and a half the mark is watched
    # for.)
    case("a key typed while a 256x256 PNG entry is read answers nothing",
         "SLOWPNG.ICO", [YES, NO], settings={"cpu": {"cycles": "fixed 500"}},
         typed_after=(0, YES)),
    # Last: every case after it would be refused as well.
    case("a library that is not whole records", "MIXED.ICO", [YES, SPACE],
         damage_library=True),
]


def run(command, display=None, **kwargs):
    """A command's standard output; display: the X display it works on."""
    if display is not None:
        kwargs["env"] = dict(os.environ, DISPLAY=display)
    return subprocess.run(command, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, **kwargs)


def library(folder):
    """The bytes of iconlib.xx in folder, whatever case DOS gave its name."""
    for name in os.listdir(folder):
        if name.lower() == "iconlib.xx":
            with open(os.path.join(folder, name), "rb") as handle:
                return handle.read()
    return None


def damage_library(folder):
    """Adds three bytes to iconlib.xx in folder, as a damaged disk might."""
    for name in os.listdir(folder):
        if name.lower() == "iconlib.xx":
            with open(os.path.join(folder, name), "ab") as handle:
                handle.write(b"\x01\x02\x03")


def reference_runs(tool, work):
    """Runs every case through the reference tool in one folder, so that
    iconlib.xx grows across the cases as it does in DOSBox."""
    folder = os.path.join(work, "linux")
    os.mkdir(folder)
    fixtures(folder)
    results = []
    for index, test in enumerate(CASES):
        answers = test["answers"]
        frames = os.path.join(work, "frames-%d" % index)
        os.mkdir(frames)
        key_script = "/".join(",".join(str(c) for c in codes)
                        for _, codes in answers)
        if test["damage_library"]:
            damage_library(folder)
        done = run([tool, frames, key_script] + test["linux_arguments"].split(),
                   cwd=folder)
        expected = []
        for wait in range(len(answers)):
            with open(os.path.join(frames, "frame-%d.ppm" % wait), "rb") as f:
                expected.append(f.read()[-FRAME_BYTES:])
        results.append((done.returncode, done.stdout, expected))
    return results, library(folder)


def start_xvfb(screen="800x600x24"):
    """A virtual X screen on a free display; (process, display name).

    -noreset: otherwise the server resets whenever its last client leaves,
    and between two sessions (or while the window is polled for) DOSBox
    could find it refusing connections."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen,
         "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        number = pipe.readline().strip()
    if not number:
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def find_window(deadline, session_done, display=None):
    while time.time() < deadline and not session_done.is_set():
        found = run(["xdotool", "search", "--name", "DOSBox"],
                    display).stdout.split()
        if found:
            return found[0].decode()
        time.sleep(0.2)
    return None


def capture(window, display=None):
    shot = run(["import", "-window", window, "-depth", "8", "rgb:-"], display)
    return shot.stdout if shot.returncode == 0 else b""


def save_png(data, path):
    subprocess.run(["convert", "-size", "640x480", "-depth", "8", "rgb:-",
                    path], input=data, check=False)


def differing_pixels(a, b):
    if len(a) != len(b):
        return -1
    return sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])


def drive_case(index, window, references, keep, failures, session_done,
               label, display, test=None, frames=None):
    """Answers every wait of one case once the window shows its reference
    frame; test and frames, when given, in place of CASES[index] and its
    reference."""
    test = test or CASES[index]
    frames = frames or references[index][2]
    for wait, (key, _) in enumerate(test["answers"]):
        expected = frames[wait]
        deadline = time.time() + WAIT_TIMEOUT
        shot = b""
        while time.time() < deadline and not session_done.is_set():
            shot = capture(window, display)
            if shot == expected:
                break
            time.sleep(0.2)
        if shot != expected:
            stem = os.path.join(keep, "%s-case%d-wait%d" % (label, index, wait))
            save_png(expected, stem + "-expected.png")
            if len(shot) == FRAME_BYTES:
                save_png(shot, stem + "-dosbox.png")
            failures.append("%s, %s: wait %d shows another screen (%d pixels"
                            " differ)" % (label, test["name"], wait,
                                          differing_pixels(shot, expected)))
            if session_done.is_set():
                return
        # Answered even after a mismatch, so that the run goes on to its
        # end and its exit code, output and records are still compared.
        run(["xdotool", "key", "--window", window, key], display)
        typed_after = test.get("typed_after")
        if typed_after and typed_after[0] == wait:
            check_reading_shown(window, expected, typed_after[1],
                                failures, "%s, %s" % (label, test["name"]),
                                display)


def band(frame, rows):
    return b"".join(frame[y * 640 * 3:(y + 1) * 640 * 3] for y in rows)


def check_reading_shown(window, question, key, failures, name, display):
    """Right after an answer the question line changes; then key is typed
    while the next image is read, and over the next second and a half of
    the read the line's mark turns at least twice."""
    sent = time.time()
    changed = None
    while time.time() < sent + 5:
        shot = capture(window, display)
        if (len(shot) == FRAME_BYTES and
                band(shot, QUESTION_ROWS) != band(question, QUESTION_ROWS)):
            changed = time.time() - sent
            break
    if changed is None or changed > ANSWER_SEEN:
        failures.append("%s: the question line changed %s after the answer"
                        % (name, "never" if changed is None
                           else "%.2f s" % changed))
    run(["xdotool", "key", "--window", window, key[0]], display)
    lines = set()
    for _ in range(6):
        time.sleep(0.25)
        shot = capture(window, display)
        if len(shot) == FRAME_BYTES:
            lines.add(band(shot, QUESTION_ROWS))
    lines.discard(band(question, QUESTION_ROWS))
    if len(lines) < 3:
        failures.append("%s: %d question lines in 1.5 s of reading"
                        % (name, len(lines)))


MEM_FREE = re.compile(rb"(\d+) *Kb free")


def run_case_in_dosbox(index, machine, folder, references, keep, failures,
                       display):
    """One case in a DOSBox session of its own: (finished, step, session).

    A fresh session for every run keeps the cases independent: in one long
    session DOSBox 0.74 now and then failed to show a few freshly drawn
    pixels on the first screen of a later graphics run, however long it was
    given, though the same run showed right on its own."""
    settings = {"sdl": {"output": "surface", "windowresolution": "original"},
                "render": {"scaler": "none", "aspect": "false"},
                "dosbox": {"machine": machine}}
    settings.update(CASES[index]["settings"])
    session = dosbox.Session(settings=settings, headless=False, timeout=120,
                             display=display)
    session.mount("D", folder)
    if CASES[index]["damage_library"]:
        damage_library(folder)
    for line in CASES[index]["before"]:
        session.line(line)
    memory = CASES[index]["memory_kept"]
    if memory:
        before = session.run("MEM")
    step = session.run(("PIXTAK " + CASES[index]["arguments"]).strip(),
                       cwd="D:\\")
    if memory:
        after = session.run("MEM")
    session_done = threading.Event()
    finished = []

    def run_session():
        finished.append(session.start())
        session_done.set()

    thread = threading.Thread(target=run_session)
    thread.start()
    window = find_window(time.time() + 60, session_done, display)
    if window is not None:
        drive_case(index, window, references, keep, failures, session_done,
                   machine, display)
    # The session ends DOSBox itself when its time is up.
    thread.join()
    if window is None:
        failures.append("%s, %s: no DOSBox window appeared; DOSBox said: %r"
                        % (machine, CASES[index]["name"], session.log[-400:]))
    if memory:
        free = [MEM_FREE.findall(s.output() or b"") for s in (before, after)]
        if not free[0] or free[0] != free[1]:
            failures.append("%s, %s: MEM's free KB before and after: %r"
                            % (machine, CASES[index]["name"], free))
    return (bool(finished and finished[0]), step, session)


def headless_run(machine, folder, command):
    """One command in a headless session: (finished, exit code, output)."""
    session = dosbox.Session(settings={"dosbox": {"machine": machine}},
                             timeout=60)
    session.mount("D", folder)
    step = session.run(command, cwd="D:\\")
    finished = session.start()
    result = (finished, step.exit_code(), step.output())
    session.close()
    return result


def adapter_kind(adapter, machine, work):
    """The adapter kind the kit finds on machine, as ADAPTER.EXE reports it
    (None unless it also set the mode and read every bank back right), and
    its whole line."""
    folder = os.path.join(work, "probe-" + machine)
    os.mkdir(folder)
    shutil.copy(adapter, os.path.join(folder, "ADAPTER.EXE"))
    finished, code, output = headless_run(machine, folder, "ADAPTER")
    line = (output or b"").decode("latin-1").strip()
    words = line.split()
    if not finished or code != 0 or "kind" not in words:
        return None, line
    fields = dict(zip(words[0::2], words[1::2]))
    if fields.get("mode") != "1" or fields.get("errors") != "0":
        return None, line
    return int(fields["kind"]), line


def run_on_machine(machine, exe, references, linux_library, work, keep):
    """Every case on one machine type, in one folder, so that iconlib.xx
    grows across the cases as it does on Linux, on an X server of its own.
    Returns the failures."""
    server, display = start_xvfb()
    try:
        return cases_on_machine(machine, exe, references, linux_library, work,
                                keep, display)
    finally:
        server.terminate()
        server.wait()


def cases_on_machine(machine, exe, references, linux_library, work, keep,
                     display):
    failures = []
    folder = os.path.join(work, "dos-" + machine)
    os.mkdir(folder)
    fixtures(folder)
    shutil.copy(exe, os.path.join(folder, "PIXTAK.EXE"))
    for index, test in enumerate(CASES):
        finished, step, session = run_case_in_dosbox(
            index, machine, folder, references, keep, failures, display)
        code, output, _ = references[index]
        name = "%s, %s" % (machine, test["name"])
        if not finished:
            failures.append("%s: the DOSBox session timed out" % name)
        if test["dos_output"] is not None:
            output = test["dos_output"]
        dos_output = (step.output() or b"").replace(b"\r\n", b"\n")
        if step.exit_code() != code:
            failures.append("%s: exit code %s under DOS, %s on Linux"
                            % (name, step.exit_code(), code))
        if dos_output != output:
            failures.append("%s: output %r under DOS, %r on Linux"
                            % (name, dos_output, output))
        session.close()
    dos_library = library(folder)
    if dos_library != linux_library:
        failures.append("%s: iconlib.xx differs: %s bytes under DOS, %s on"
                        " Linux" % (machine,
                                    None if dos_library is None
                                    else len(dos_library),
                                    None if linux_library is None
                                    else len(linux_library)))
    return failures


NO_SVGA_NOTE = [b"PIXTAK needs an SVGA adapter:",
                b"a VESA BIOS, or an ET3000, ET4000 or Paradise chipset"]


def run_without_svga(exe, work):
    """On a plain VGA PIXTAK ends at once: exit code 1, no output, no
    library, and the reason on the text screen through standard error
    while standard output goes to a file. Headless, as nothing is drawn;
    TXTPROBE.EXE, built beside PIXTAK.EXE, reads the text screen."""
    folder = os.path.join(work, "vgaonly")
    os.mkdir(folder)
    fixtures(folder)
    shutil.copy(exe, os.path.join(folder, "PIXTAK.EXE"))
    shutil.copy(os.path.join(os.path.dirname(exe), "TXTPROBE.EXE"),
                os.path.join(folder, "TXTPROBE.EXE"))
    session = dosbox.Session(settings={"dosbox": {"machine": "vgaonly"}},
                             timeout=60)
    session.mount("D", folder)
    session.line("CLS")
    step = session.run("PIXTAK MIXED.ICO", cwd="D:\\")
    session.line("TXTPROBE DUMP SCREEN.TXT")
    finished = session.start()
    result = (finished, step.exit_code(), step.output(), library(folder))
    session.close()
    failures = []
    if result != (True, 1, b"", None):
        failures.append("machine=vgaonly: finished, exit code, output, library"
                        " %r; expected (True, 1, b'', None)" % (result,))
    with open(os.path.join(folder, "SCREEN.TXT"), "rb") as handle:
        screen = handle.read().split(b"\r\n")
    if not any(screen[i:i + 2] == NO_SVGA_NOTE for i in range(len(screen))):
        failures.append("machine=vgaonly: the text screen shows %r, not the"
                        " note" % [row for row in screen if row])
    return failures


def message_bands(exe, machines, references, work, keep):
    """With standard output on the console, a failure's message stands at
    the top left of the screen at "Press any key..." alike on every
    machine type: drawn by the VESA BIOS on some, by the kit on the chipset
    modes. Below the message's band the screen is the reference's."""
    index = next((i for i, test in enumerate(CASES)
                  if test["arguments"] == "CUT.ICO"), None)
    if index is None or not machines:
        return []
    expected = references[index][2]
    last = len(expected) - 1
    rows = range(0, 16)
    bands = {}
    failures = []
    # One X server for the machine types in turn: this check runs beside
    # the machines' own cases, each of which has a server of its own.
    server, display = start_xvfb()
    try:
        for machine, _ in machines:
            folder = os.path.join(work, "band-" + machine)
            os.mkdir(folder)
            fixtures(folder)
            shutil.copy(exe, os.path.join(folder, "PIXTAK.EXE"))
            session = dosbox.Session(
                settings={"sdl": {"output": "surface",
                                  "windowresolution": "original"},
                          "render": {"scaler": "none", "aspect": "false"},
                          "dosbox": {"machine": machine}},
                headless=False, timeout=120, display=display)
            session.mount("D", folder)
            step = session.run("PIXTAK CUT.ICO", cwd="D:\\", redirect=False)
            done = threading.Event()
            thread = threading.Thread(
                target=lambda: (session.start(), done.set()))
            thread.start()
            window = find_window(time.time() + 60, done, display)
            shot = b""
            for wait, (key, _) in enumerate(CASES[index]["answers"]):
                deadline = time.time() + WAIT_TIMEOUT
                while window and time.time() < deadline and not done.is_set():
                    shot = capture(window, display)
                    below = range(rows.stop, 480)
                    if (len(shot) == FRAME_BYTES and
                            band(shot, below) == band(expected[wait], below) and
                            (wait < last or
                             band(shot, rows) != band(expected[wait], rows))):
                        break
                    time.sleep(0.2)
                if wait == last:
                    bands[machine] = band(shot, rows)
                    save_png(shot, os.path.join(keep, "band-%s.png" % machine))
                if window:
                    run(["xdotool", "key", "--window", window, key], display)
            thread.join()
            if step.exit_code() != 1:
                failures.append("%s, message band: exit code %r"
                                % (machine, step.exit_code()))
            session.close()
    finally:
        server.terminate()
        server.wait()
    first = machines[0][0]
    if bands.get(first) in (None, band(expected[last], rows)):
        failures.append("%s: no message at the top left" % first)
    for machine, _ in machines[1:]:
        if bands.get(machine) != bands.get(first):
            failures.append("%s: the message's band differs from %s's"
                            % (machine, first))
    if not failures:
        for machine, _ in machines:
            os.remove(os.path.join(keep, "band-%s.png" % machine))
    return failures


EXTENDED_FREE = re.compile(rb"(\d+) *Kb free extended memory")


def extended_memory_given_back(bench, work):
    """PIXTAK takes no extended memory, and no run leaves any taken: MEM
    reports as much free before as after a complete run and a failed one.
    PIXBENCH imports as PIXTAK does and needs no keys, so it runs headless;
    one BIOS tick of imports is a whole round of them, which is all the
    check needs."""
    folder = os.path.join(work, "xms")
    os.mkdir(folder)
    fixtures(folder)
    shutil.copy(bench, os.path.join(folder, "PIXBENCH.EXE"))
    session = dosbox.Session(timeout=120)
    session.mount("D", folder)
    steps = [session.run("MEM", cwd="D:\\"),
             session.run("PIXBENCH /T:1 BIG.ICO"), session.run("MEM"),
             session.run("PIXBENCH /T:1 CUT.ICO"), session.run("MEM")]
    finished = session.start()
    free = [EXTENDED_FREE.search(steps[i].output() or b"") for i in (0, 2, 4)]
    codes = (steps[1].exit_code(), steps[3].exit_code())
    session.close()
    if not finished or None in free or codes != (0, 1):
        return ["PIXBENCH runs: finished %r, exit codes %r, MEM %r"
                % (finished, codes, [m and m.group(1) for m in free])]
    kb = [int(m.group(1)) for m in free]
    if len(set(kb)) != 1:
        return ["free extended memory before, after a run, after a failed"
                " run: %r KB" % kb]
    return []


# The shell's directory on a host disk that fills up, a tmpfs of its own:
# DOSBox buffers a host file's writes and drops the error when the close
# writes them out, so a write reports every byte. The library holds seven
# records before each run, 7196 bytes in two pages, 996 bytes short of a
# third page; pages are filled up to the free pages the case leaves. Five
# images are offered and all accepted: with no free page the first record
# does not fit, with one page four do, with room all five.
DISK_PAGES = 64
DISK_LIBRARY = b"".join(bytes([0x1F, 0, 0x1F, 0]) + bytes([n]) * 1024
                        for n in range(7))
DISK_CASES = [  # records: what the library holds after the run
    {"name": "a full disk: 996 bytes of room", "free_pages": 0,
     "answers": [YES, SPACE], "records": 7},
    {"name": "a full disk: one page of room", "free_pages": 1,
     "answers": [YES] * 5 + [SPACE], "records": 11},
    {"name": "a disk with room", "free_pages": None, "answers": [YES] * 5,
     "records": 12},
    # A read-only drive stops the run before the first image, with the
    # library there and without it.
    {"name": "a read-only drive", "free_pages": None, "read_only": True,
     "answers": [SPACE], "records": 7},
    {"name": "a read-only drive without a library", "free_pages": None,
     "read_only": True, "no_library": True, "answers": [SPACE],
     "records": 0},
]
DISK_ICON = "FIVE.ICO"


def prepare_disk(folder, test):
    """Empties the tmpfs at folder, writes the library unless the case has
    none, fills every page but the case's free pages (None: fills nothing)
    and makes it read-only when the case says so."""
    subprocess.run(["mount", "-o", "remount,rw", folder], check=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    # In the case the Linux build spells it; DOSBox finds either.
    if not test.get("no_library"):
        with open(os.path.join(folder, "iconlib.xx"), "wb") as handle:
            handle.write(DISK_LIBRARY)
    if test.get("read_only"):
        subprocess.run(["mount", "-o", "remount,ro", folder], check=True)
    free_pages = test["free_pages"]
    if free_pages is None:
        return
    filler = os.path.join(folder, "FILLER")
    with open(filler, "wb", buffering=0) as handle:
        try:
            while True:
                handle.write(b"\xEE" * 4096)
        except OSError:
            pass
    size = os.path.getsize(filler) // 4096 * 4096 - 4096 * free_pages
    os.truncate(filler, max(size, 0))


def run_on_full_disks(exe, tool, work, keep, machine="svga_s3"):
    """Each disk case through the reference tool on Linux and PIXTAK.EXE in
    DOSBox, on the same tmpfs filled the same way: frames, exit codes,
    output and the library must agree, and the library must be the seven
    records and whole records of the run."""
    if os.geteuid() != 0:
        print("SKIP the full-disk cases: mounting a tmpfs needs root")
        return []
    failures = []
    disk = os.path.join(work, "disk")
    tools = os.path.join(work, "disk-tools")
    os.mkdir(disk)
    os.mkdir(tools)
    images = [icon_files.pattern_image(32, 32, 4, 20 + n) for n in range(5)]
    with open(os.path.join(tools, DISK_ICON), "wb") as handle:
        handle.write(icon_files.icon_file_bytes(images))
    shutil.copy(exe, os.path.join(tools, "PIXTAK.EXE"))
    mounted = subprocess.run(
        ["mount", "-t", "tmpfs", "-o", "size=%dk" % (4 * DISK_PAGES),
         "tmpfs", disk], stderr=subprocess.PIPE)
    if mounted.returncode != 0:
        return ["full disks: cannot mount a tmpfs: %r" % mounted.stderr]
    # A harness stopped by a signal still unmounts its tmpfs.
    earlier = signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    server, display = start_xvfb()
    try:
        for index, test in enumerate(DISK_CASES):
            failures.extend(run_disk_case(index, test, disk, tools, tool,
                                          work, keep, machine, display))
    finally:
        server.terminate()
        server.wait()
        subprocess.run(["umount", disk])
        signal.signal(signal.SIGTERM, earlier)
    return failures


def run_disk_case(index, test, disk, tools, tool, work, keep, machine,
                  display):
    name = "%s, %s" % (machine, test["name"])
    frames_folder = os.path.join(work, "disk-frames-%d" % index)
    os.mkdir(frames_folder)
    prepare_disk(disk, test)
    key_script = "/".join(",".join(str(c) for c in codes)
                          for _, codes in test["answers"])
    done = run([tool, frames_folder, key_script,
                os.path.join(tools, DISK_ICON)], cwd=disk)
    frames = []
    for wait in range(len(test["answers"])):
        path = os.path.join(frames_folder, "frame-%d.ppm" % wait)
        if not os.path.exists(path):
            return ["%s: the reference run had no wait %d" % (name, wait)]
        with open(path, "rb") as handle:
            frames.append(handle.read()[-FRAME_BYTES:])
    linux = (done.returncode, done.stdout, library(disk))
    failures = []
    records = len(linux[2] or b"") // 1028
    before = b"" if test.get("no_library") else DISK_LIBRARY
    if (linux[2] or b"")[:len(before)] != before or \
            len(linux[2] or b"") != 1028 * test["records"]:
        failures.append("%s: the library on Linux is not the records before"
                        " and %d more" % (name, test["records"] - len(before)
                                          // 1028))

    prepare_disk(disk, test)
    settings = {"sdl": {"output": "surface", "windowresolution": "original"},
                "render": {"scaler": "none", "aspect": "false"},
                "dosbox": {"machine": machine}}
    session = dosbox.Session(settings=settings, headless=False, timeout=120,
                             display=display)
    session.mount("D", disk)
    session.mount("E", tools)
    step = session.run("E:\\PIXTAK E:\\" + DISK_ICON, cwd="D:\\")
    session_done = threading.Event()
    finished = []

    def run_session():
        finished.append(session.start())
        session_done.set()

    thread = threading.Thread(target=run_session)
    thread.start()
    window = find_window(time.time() + 60, session_done, display)
    if window is not None:
        drive_case(index, window, None, keep, failures, session_done,
                   machine + "-disk", display, test=test, frames=frames)
    thread.join()
    if window is None or not (finished and finished[0]):
        failures.append("%s: no DOSBox window, or the session timed out"
                        % name)
    dos = (step.exit_code(),
           (step.output() or b"").replace(b"\r\n", b"\n"), library(disk))
    session.close()
    if dos != linux:
        failures.append("%s: exit code, output, library length %r under DOS,"
                        " %r on Linux" % (name,
                                          (dos[0], dos[1], len(dos[2] or b"")),
                                          (linux[0], linux[1], records * 1028)))
    else:
        print("%s: exit code %d, %r, %d records" % (name, linux[0], linux[1],
                                                    records))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--exe", required=True, help="PIXTAK.EXE")
    parser.add_argument("--adapter", required=True,
                        help="ADAPTER.EXE, which reports the adapter kind")
    parser.add_argument("--reference", required=True,
                        help="the Linux build's pixtak_reference")
    parser.add_argument("--machine", action="append",
                        help="only this DOSBox machine type (repeatable)")
    parser.add_argument("--bench", help="PIXBENCH.EXE, for the check that"
                        " no extended memory stays taken")
    parser.add_argument("--full-disks-only", action="store_true",
                        help="only the cases of a host disk that fills up")
    parser.add_argument("--jobs", type=int,
                        default=len(os.sched_getaffinity(0)),
                        help="DOSBox runs at once (default: every core)")
    parser.add_argument("--case", action="append",
                        help="only the cases whose name holds this text"
                        " (repeatable)")
    args = parser.parse_args()
    if args.case:
        CASES[:] = [test for test in CASES
                    if any(text in test["name"] for text in args.case)]
    machines = [(m, k) for m, k in MACHINES
                if not args.full_disks_only
                and (not args.machine or m in args.machine)]

    FOREIGN.update(foreign_icons())
    work = tempfile.mkdtemp(prefix="pixtak-dosbox-")
    keep = os.path.join(work, "mismatches")
    os.mkdir(keep)
    failures = []
    references, linux_library = reference_runs(
        os.path.abspath(args.reference), work)

    def on_machine(machine, kind):
        found, line = adapter_kind(args.adapter, machine, work)
        problems = []
        if found != kind:
            problems.append("machine=%s: the kit finds adapter kind %s, not"
                            " %d (ADAPTER said %r)"
                            % (machine, found, kind, line))
        return problems + run_on_machine(machine, args.exe, references,
                                         linux_library, work, keep)

    # The short headless runs start first; the failures are listed in the
    # order of the machine types, then those, whichever job ends first. The
    # full-disk cases run in this thread, which alone may set the handler
    # that unmounts their tmpfs on a signal.
    with concurrent.futures.ThreadPoolExecutor(max(1, args.jobs)) as pool:
        headless = [pool.submit(run_without_svga, args.exe, work)]
        if args.bench:
            headless.append(pool.submit(extended_memory_given_back,
                                        args.bench, work))
        jobs = [pool.submit(on_machine, machine, kind)
                for machine, kind in machines]
        jobs.append(pool.submit(message_bands, args.exe, machines, references,
                                work, keep))
        disks = run_on_full_disks(args.exe, os.path.abspath(args.reference),
                                  work, keep)
        for job in jobs:
            failures.extend(job.result())
        failures.extend(disks)
        for job in headless:
            failures.extend(job.result())

    for failure in failures:
        print("FAIL " + failure)
    if failures and os.listdir(keep):
        print("frames that differ are kept in " + keep)
    else:
        shutil.rmtree(work, ignore_errors=True)
    if not failures:
        print("pixtak in DOSBox: %d cases as on Linux on %s, iconlib.xx %d"
              " bytes; on vgaonly no run, its note on the text screen; the message"
              " band alike on every machine type"
              % (len(CASES), ", ".join(m for m, _ in machines),
                 len(linux_library or b"")))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
