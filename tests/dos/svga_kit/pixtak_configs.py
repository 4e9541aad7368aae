#!/usr/bin/env python3
"""PIXTAK.EXE in every memory set-up of DOS, against the Linux build.

Each icon file of icon_cases() is imported once on Linux by the reference
tool (pixtak_reference: the importer on the software kit, a frame at every
key wait) and once in each configuration of CONFIGURATIONS by PIXTAK.EXE in
a DOSBox session of its own on machine=svga_s3, with a fresh library: the
frame at every wait, the exit code, the standard output and "iconlib.xx"
must be the Linux build's. Every session runs MEM just before PIXTAK, and
the free conventional memory must be the configuration's.

The configurations: with XMS; without it in 632 KB and in 560 KB free; as
under a virtual-8086 monitor (PIXTAKNF.EXE, the same program with an entry
to flat mode that finds the protection bit set, since DOSBox runs no such
monitor); and in 128 KB, a little more than the program itself takes,
where a case may instead end with "Not enough memory for this image." once
the records before that image are the Linux build's.

    pixtak_configs.py --dos-build build-dos \
        --reference build/tests/e2e/pixtak_reference \
        [--config NAME]... [--case TEXT]... [--jobs N] [--expect-known]

Each case's result is stated per configuration. --expect-known (or
MENVOX_EXPECT_KNOWN=1) takes the failures of KNOWN_FAILURES, each with the
exact exit code and output the DOS build gives for it today, as expected:
such a case must then fail exactly that way or agree with Linux, and what
now agrees is listed so that its entry can go. Exit code 0 when every case
agrees (or fails as known).
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import dosbox  # noqa: E402
import icon_files  # noqa: E402
import pixtak_dosbox as kit  # noqa: E402  (Xvfb, windows, frames, keys)
import png_files  # noqa: E402

YES, NO, YES_CAPITAL, SPACE = kit.YES, kit.NO, kit.YES_CAPITAL, kit.SPACE
MEMORY_MESSAGE = b"Not enough memory for this image."
# A frame that stays the same this long, and is not the reference's, is
# taken as another screen: PIXTAK turns the question line's mark while it
# reads, and a failure's message waits for a key.
STILL_SECONDS = 3.0
# Time for the program to end after the last answer before a key is typed
# for a message that may be waiting.
END_SECONDS = 4.0

CONFIGURATIONS = [
    {"name": "xms", "exe": "PIXTAK.EXE", "settings": {}, "before": [],
     "free_kb": 632},
    {"name": "noxms-632k", "exe": "PIXTAK.EXE",
     "settings": {"dos": {"xms": "false"}}, "before": [], "free_kb": 632},
    # LOADFIX keeps its block until the session ends: 631 KB less its size.
    {"name": "noxms-560k", "exe": "PIXTAK.EXE",
     "settings": {"dos": {"xms": "false"}},
     "before": ["Z:\\LOADFIX -71 > NUL"], "free_kb": 560},
    {"name": "v86", "exe": "PIXTAKNF.EXE", "settings": {}, "before": [],
     "free_kb": 632},
    # PIXTAK itself needs about 100 KB to start.
    {"name": "tight-128k", "exe": "PIXTAK.EXE",
     "settings": {"dos": {"xms": "false"}},
     "before": ["Z:\\LOADFIX -503 > NUL"], "free_kb": 128,
     "memory_may_run_out": True},
    # Room for PIXTAK and its bitmaps' rows, but not for the 32 KB inflate
    # window of a PNG entry: every file with one must end on the memory's
    # message, after the records of the bitmaps before it.
    {"name": "short-119k", "exe": "PIXTAK.EXE",
     "settings": {"dos": {"xms": "false"}},
     "before": ["Z:\\LOADFIX -512 > NUL"], "free_kb": 119,
     "memory_may_run_out": True, "memory_runs_out_for_png": True},
]


def _no_alpha(image):
    """A 32-bit image whose alpha bytes are all 0, so that its AND mask
    decides what is transparent."""
    width, height, bits, colours, pixels, transparent = image
    return (width, height, bits, colours,
            [(r, g, b, 0) for r, g, b, _ in pixels], transparent)


def _png_entry(width, height, colour_type, depth, interlaced=False):
    return (width, height, 32, None,
            png_files.png_file(width, height, colour_type, depth, interlaced),
            None)


PNG_KINDS = [  # (file name, colour type, bit depth, interlaced)
    ("PNGPAL8.ICO", png_files.PALETTE, 8, False),
    ("PNGPAL4I.ICO", png_files.PALETTE, 4, True),
    ("PNGGREY8.ICO", png_files.GREY, 8, False),
    ("PNGGRY16.ICO", png_files.GREY, 16, False),
    ("PNGGREY4.ICO", png_files.GREY, 4, False),
    ("PNGGA8.ICO", png_files.GREY_ALPHA, 8, False),
    ("PNGGA16.ICO", png_files.GREY_ALPHA, 16, False),
    ("PNGRGB8.ICO", png_files.RGB, 8, False),
    ("PNGRGB16.ICO", png_files.RGB, 16, False),
    ("PNGRGBA8.ICO", png_files.RGBA, 8, False),
    ("PNGRBA16.ICO", png_files.RGBA, 16, False),
    ("PNGRGBAI.ICO", png_files.RGBA, 8, True),
    ("PNGGA16I.ICO", png_files.GREY_ALPHA, 16, True),
]


# The generated icons of the machine types' cases whose runs end as on
# Linux: several sizes and depths, a 128x128 image, 16 to 32 bits, a PNG
# entry after a bitmap, the bitmaps other writers store.
KIT_ICONS = ("MIXED.ICO", "SCALED.ICO", "BIG.ICO", "TRUECOL.ICO", "PNG.ICO",
             "VARIANT.ICO")


def kit_icons():
    """{file name: bytes} of KIT_ICONS, as the machine types' cases write
    them."""
    work = tempfile.mkdtemp(prefix="pixtak-kit-icons-")
    kit.fixtures(work)
    icons = {}
    for name in KIT_ICONS:
        with open(os.path.join(work, name), "rb") as handle:
            icons[name] = handle.read()
    shutil.rmtree(work, ignore_errors=True)
    return icons


def icon_cases(foreign):
    """The cases: [(name, file name, file bytes, answers)]. foreign: the
    icons ImageMagick and icotool write for the DOSBox cases, and
    ImageMagick's default six-size icon."""
    p, t = icon_files.pattern_image, icon_files.true_colour_image
    one = icon_files.icon_file_bytes
    cases = [
        ("convert: 16 to 128 pixels, then 256x256 as PNG", "CONVERT.ICO",
         [YES, NO, YES, YES_CAPITAL, YES, YES, YES]),
        ("convert: a 256x256 PNG entry first", "PNGFIRST.ICO",
         [YES, NO, YES]),
        ("convert: 32x32, then a 256x256 PNG entry", "SLOWPNG.ICO",
         [NO, YES]),
        ("icotool -c: 32 bits at 16, 48, 256 and 20x13", "ICOTOOL.ICO",
         [YES, YES, YES, NO]),
        ("icotool -r: RGBA, 16-bit RGB, palette and grey PNG", "RAWPNG.ICO",
         [YES, YES, NO, YES]),
        ("convert's default six sizes, a 256x256 PNG first", "AUTO.ICO",
         [YES, NO, YES, YES, NO, YES]),
    ]
    files = dict(foreign)
    files.update(kit_icons())
    cases += [(test["name"], test["arguments"], test["answers"])
              for test in kit.CASES if test["arguments"] in KIT_ICONS
              and not (test["settings"] or test["damage_library"])]
    for name, colour_type, depth, interlaced in PNG_KINDS:
        files[name] = one([_png_entry(256, 256, colour_type, depth,
                                      interlaced)])
        cases.append(("PNG 256x256 %s at %d bits%s"
                      % ({0: "grey", 2: "RGB", 3: "palette", 4: "grey+alpha",
                          6: "RGBA"}[colour_type], depth,
                         ", interlaced" if interlaced else ""), name, [YES]))
    bitmaps = [("BMP1.ICO", p(256, 256, 1, 31)), ("BMP4.ICO", p(256, 256, 4, 32)),
               ("BMP8.ICO", p(256, 256, 8, 33)),
               ("BMP16.ICO", t(256, 256, 16, 34)),
               ("BMP24.ICO", t(256, 256, 24, 35)),
               ("BMP32A.ICO", t(256, 256, 32, 36)),
               ("BMP32M.ICO", _no_alpha(t(256, 256, 32, 37)))]
    for name, image in bitmaps:
        files[name] = one([image])
        cases.append(("bitmap 256x256 at %d bits%s"
                      % (image[2], {"BMP32A.ICO": " with alpha",
                                    "BMP32M.ICO": ", alpha 0, the mask"}
                         .get(name, "")), name, [YES]))
    files["MULTI.ICO"] = one([p(16, 16, 4, 40), p(32, 32, 8, 41),
                              t(48, 48, 32, 42), t(256, 256, 32, 43)])
    cases.append(("16, 32, 48 and 256 pixels in one file", "MULTI.ICO",
                  [YES, NO, YES, YES_CAPITAL]))
    return [(name, icon, files[icon], answers)
            for name, icon, answers in cases]


def foreign_icons():
    """convert's and icotool's icons of the DOSBox cases, and the icon
    convert writes by default for six sizes."""
    icons = kit.foreign_icons()
    work = tempfile.mkdtemp(prefix="pixtak-auto-")
    command = (kit.COLOUR_PICTURE.format(w=256, h=256, name="c.png") +
               " && convert c.png -define icon:auto-resize=256,128,64,48,32,16"
               " AUTO.ICO")
    kit.subprocess.run(command, shell=True, cwd=work, check=True)
    with open(os.path.join(work, "AUTO.ICO"), "rb") as handle:
        icons["AUTO.ICO"] = handle.read()
    shutil.rmtree(work, ignore_errors=True)
    return icons


# What the DOS build gives where it does not agree with Linux, should a
# change leave such cases for later: (configuration, file): (exit code,
# standard output). None today: every bitmap and every PNG entry goes row
# by row from the file onto the screen in every configuration, the PNG
# window in a far block. (Before 3 January 2027 the DOS build held whole
# images: small rooms without the large block, so no bitmap beyond 64x64
# and no PNG entry in every configuration but XMS.)
KNOWN_FAILURES = {}


def reference_run(tool, work, index, case):
    """The case on Linux in a folder of its own: (exit code, output,
    library, frames)."""
    name, icon, data, answers = case
    folder = os.path.join(work, "linux-%d" % index)
    frames = os.path.join(folder, "frames")
    os.makedirs(frames)
    with open(os.path.join(folder, icon), "wb") as handle:
        handle.write(data)
    keys = "/".join(",".join(str(c) for c in codes) for _, codes in answers)
    done = kit.run([tool, frames, keys, icon], cwd=folder)
    expected = []
    for wait in range(len(answers)):
        path = os.path.join(frames, "frame-%d.ppm" % wait)
        if not os.path.exists(path):
            break
        with open(path, "rb") as handle:
            expected.append(handle.read()[-kit.FRAME_BYTES:])
    return (done.returncode, done.stdout, kit.library(folder), expected)


def capture(window, display):
    """The window's frame, or nothing: import is given a few seconds, as
    on a window that went away as the session ended it waits for a click
    on another."""
    try:
        shot = kit.run(["import", "-window", window, "-depth", "8", "rgb:-"],
                       display, timeout=5)
    except kit.subprocess.TimeoutExpired:
        return b""
    return shot.stdout if shot.returncode == 0 else b""


def wait_for_frame(window, expected, done, display):
    """Polls the window until it shows expected (True), or the session
    ends, or a graphics frame stands still as another screen (False) or
    the time runs out (False); and the last shot."""
    deadline = time.time() + kit.WAIT_TIMEOUT
    shot, still_since = b"", None
    while time.time() < deadline and not done.is_set():
        previous, shot = shot, capture(window, display)
        if shot == expected:
            return True, shot
        if len(shot) == kit.FRAME_BYTES and shot == previous:
            still_since = still_since or time.time()
            if time.time() - still_since >= STILL_SECONDS:
                return False, shot
        else:
            still_since = None
        time.sleep(0.2)
    return False, shot


def dos_run(config, index, case, dos_build, work, keep, references, display):
    """The case in one DOSBox session: (finished, exit code, output,
    library, free KB, waits that showed another screen)."""
    name, icon, data, answers = case
    folder = os.path.join(work, "%s-%d" % (config["name"], index))
    os.mkdir(folder)
    with open(os.path.join(folder, icon), "wb") as handle:
        handle.write(data)
    shutil.copy(os.path.join(dos_build, config["exe"]),
                os.path.join(folder, "PIXTAK.EXE"))
    settings = {"sdl": {"output": "surface", "windowresolution": "original"},
                "render": {"scaler": "none", "aspect": "false"},
                "dosbox": {"machine": "svga_s3"}}
    for section, values in config["settings"].items():
        settings.setdefault(section, {}).update(values)
    session = dosbox.Session(settings=settings, headless=False, timeout=120,
                             display=display)
    session.mount("D", folder)
    for line in config["before"]:
        session.line(line)
    memory = session.run("MEM")
    step = session.run("PIXTAK " + icon, cwd="D:\\")
    done = threading.Event()
    finished = []
    thread = threading.Thread(
        target=lambda: (finished.append(session.start()), done.set()))
    thread.start()
    window = kit.find_window(time.time() + 60, done, display)
    frames = references[index][3]
    others = []
    for wait, (key, _) in enumerate(answers):
        if window is None or done.is_set():
            break
        shown, shot = wait_for_frame(window, frames[wait] if wait < len(frames)
                                     else None, done, display)
        if not shown and not done.is_set():
            others.append(wait)
            stem = os.path.join(keep, "%s-%d-wait%d" % (config["name"],
                                                        index, wait))
            if wait < len(frames):
                kit.save_png(frames[wait], stem + "-linux.png")
            if len(shot) == kit.FRAME_BYTES:
                kit.save_png(shot, stem + "-dos.png")
        # Typed after another screen too: the run goes on to its end, and
        # a message that waits for a key takes it.
        kit.run(["xdotool", "key", "--window", window, key], display)
    while window is not None and not done.wait(END_SECONDS):
        kit.run(["xdotool", "key", "--window", window, SPACE[0]], display)
    thread.join()
    found = re.search(rb"(\d+) *Kb free conventional", memory.output() or b"")
    result = (bool(finished and finished[0]) and window is not None,
              step.exit_code(),
              (step.output() or b"").replace(b"\r\n", b"\n"),
              kit.library(folder), int(found.group(1)) if found else None,
              others)
    session.close()
    shutil.rmtree(folder, ignore_errors=True)
    return result


def judge(config, case, reference, result):
    """(verdict, text): verdict "same", "memory" (ended on the memory
    message after the Linux build's records), or "differs"."""
    code, output, linux_library, _ = reference
    finished, dos_code, dos_output, dos_library, free, others = result
    dos_library = dos_library or b""
    linux_library = linux_library or b""
    if not finished:
        return "differs", "no DOSBox window, or the session timed out"
    if free != config["free_kb"]:
        return "differs", "MEM: %s KB free, not %d" % (free, config["free_kb"])
    png = any(b"\x89PNG\r\n\x1a\n" in data for data in [case[2]])
    if config.get("memory_runs_out_for_png") and png and dos_output != MEMORY_MESSAGE:
        return "differs", "a PNG entry's window found room: exit code %s, %r" % (
            dos_code, dos_output.decode("latin-1"))
    if (dos_code, dos_output, dos_library) == (code, output, linux_library) \
            and not others:
        return "same", "as Linux, records: %d" % (len(linux_library) // 1028)
    got = "exit code %s, %r, records: %d%s" % (
        dos_code, dos_output.decode("latin-1"), len(dos_library) // 1028,
        (", another screen at wait %s" % ",".join(map(str, others)))
        if others else "")
    if (config.get("memory_may_run_out") and dos_code == 1 and
            dos_output == MEMORY_MESSAGE and len(dos_library) % 1028 == 0 and
            linux_library.startswith(dos_library) and len(others) <= 1):
        return "memory", "memory ran out: " + got
    return "differs", "%s; Linux: exit code %s, %r, records: %d" % (
        got, code, output.decode("latin-1"), len(linux_library) // 1028)


def run_job(jobs, dos_build, work, keep, references):
    """A share of the (configuration, case) runs, in turn on an X server
    of its own: [(configuration, index, result)]."""
    server, display = kit.start_xvfb()
    try:
        return [(config, index, dos_run(config, index, case, dos_build,
                                        work, keep, references, display))
                for config, index, case in jobs]
    finally:
        server.terminate()
        server.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--dos-build", required=True,
                        help="the folder of PIXTAK.EXE and PIXTAKNF.EXE")
    parser.add_argument("--reference", required=True,
                        help="the Linux build's pixtak_reference")
    parser.add_argument("--config", action="append",
                        help="only this configuration (repeatable)")
    parser.add_argument("--case", action="append",
                        help="only the cases whose name or file holds this"
                        " text (repeatable)")
    parser.add_argument("--jobs", type=int,
                        default=len(os.sched_getaffinity(0)),
                        help="DOSBox sessions at once (default: every core)")
    parser.add_argument("--expect-known", action="store_true",
                        default=os.environ.get("MENVOX_EXPECT_KNOWN") == "1",
                        help="the failures of KNOWN_FAILURES as they are"
                        " today count as expected")
    args = parser.parse_args()
    configs = [c for c in CONFIGURATIONS
               if not args.config or c["name"] in args.config]
    if args.config and len(configs) != len(set(args.config)):
        parser.error("configurations: %s" % ", ".join(
            c["name"] for c in CONFIGURATIONS))
    cases = [c for c in icon_cases(foreign_icons())
             if not args.case or any(t in c[0] or t in c[1] for t in args.case)]

    work = tempfile.mkdtemp(prefix="pixtak-configs-")
    keep = os.path.join(work, "mismatches")
    os.mkdir(keep)
    tool = os.path.abspath(args.reference)
    references = [reference_run(tool, work, i, c) for i, c in enumerate(cases)]
    # The longest runs (most waits) first, dealt out in turn to the jobs.
    runs = sorted(((config, i, case) for config in configs
                   for i, case in enumerate(cases)),
                  key=lambda r: -len(r[2][3]))
    count = max(1, min(args.jobs, len(runs)))
    shares = [runs[k::count] for k in range(count)]
    with concurrent.futures.ThreadPoolExecutor(count) as pool:
        done = [job.result() for job in
                [pool.submit(run_job, share, args.dos_build, work, keep,
                             references) for share in shares]]
    results = {(config["name"], index): result
               for share in done for config, index, result in share}

    failures, known, fixed = [], 0, []
    for config in configs:
        print("== %s (%s, %d KB free)" % (config["name"], config["exe"],
                                          config["free_kb"]))
        for index, case in enumerate(cases):
            result = results[(config["name"], index)]
            verdict, text = judge(config, case, references[index], result)
            expected = KNOWN_FAILURES.get((config["name"], case[1]))
            mark = "ok"
            if verdict == "differs":
                if args.expect_known and expected == result[1:3]:
                    mark, known = "known", known + 1
                else:
                    mark = "FAIL"
                    failures.append("%s, %s" % (config["name"], case[0]))
            elif expected is not None:
                fixed.append("(%r, %r)" % (config["name"], case[1]))
            print("%-5s %s: %s: %s" % (mark, case[1], case[0], text))
    if fixed:
        print("known failures that now agree (their entries can go): "
              + ", ".join(fixed))
    if failures and os.listdir(keep):
        print("frames that differ are kept in " + keep)
    else:
        shutil.rmtree(work, ignore_errors=True)
    print("pixtak in DOSBox, %d configurations x %d icon files: %d as on"
          " Linux or memory out where allowed, %d known failures, %d failures"
          % (len(configs), len(cases),
             len(configs) * len(cases) - known - len(failures), known,
             len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
