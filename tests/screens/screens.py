#!/usr/bin/python3
# (Debian's own interpreter: the image module comes from its python3-pil package.)
"""The game's screens, played by the game itself on a virtual display and compared with
reviewed reference pictures, so that a change of the look is always a deliberate one.

Every screen is one windowed screenshot run on fixed 1/60 s frames, in each of the languages
below. Its settings are made the way a player's are: a first start in that language (the
system locale picks it), then, for some screens, levels played to their end by --autoplay.
The picture is taken at --size 640x360 and compared at 320x180 with the reference in
tests/screens/reference/NAME.LANGUAGE.png.

  screens.py list [--at]                  every screen's id (NAME.LANGUAGE), one a line (with
                                          the picture's time, s)
  screens.py check GAME ID OUTDIR         plays one screen and compares it with its reference;
                                          on a difference writes ID.actual.png, ID.diff.png
  screens.py update [-j N] GAME [ID...]   plays the screens (all by default), N at once, and
                                          writes their references
  screens.py shoot GAME OUT.png [OPTION...]   one picture for the README (see `shoot --help`)

Exit status 0 when it matched (or was written), 1 when a screen differs or a run failed, 2 for
a bad command line, 77 when no X server can be started (CTest reports the test as skipped).
"""

import argparse
import concurrent.futures
import dataclasses
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

from PIL import Image, ImageChops

HERE = pathlib.Path(__file__).resolve().parent
REFERENCES = HERE / "reference"

# The languages every screen is checked in, with a system locale whose first start picks it.
LANGUAGES = {
    "English": "en_GB.UTF-8",
    "Japanese": "ja_JP.UTF-8",
    "Thai": "th_TH.UTF-8",
}

# The size a screen is played at, and the size it is compared and kept at.
PLAY_SIZE = (640, 360)
KEPT_SIZE = (320, 180)

# A pixel differs when one of its channels is off by more than this (0..255), and a screen
# differs when more than this share of its pixels do. Measured: a Release build and a Debug
# build with the sanitizers give the same pictures to the bit, as do runs with any number of
# renderer threads; at 320x180 every label of the pause panel in another language is 1 % of
# the pixels, one line of small text under half of that. The share leaves room for the floating
# point of other compilers and flags (a few pixels along an edge) and catches a changed label.
CHANNEL_TOLERANCE = 24
PIXEL_SHARE_TOLERANCE = 0.002

SKIP = 77


@dataclasses.dataclass(frozen=True)
class Screen:
    name: str
    at: float  # s of real time: the picture's frame
    scene: str | None = None  # None: scene 0, the start-up, which goes on to the menu
    script: str = ""  # input script lines, times in s of real time
    fresh: bool = False  # True: the run itself is the first start
    completed: tuple[str, ...] = ()  # levels played to their end before the run


# One shot at the clay pot of L1: a full draw for a second, loosed at 2 s. The action camera
# takes the view 0.15 s later; the level-completed panel opens 2 s after the view is back.
POT_SHOT = "1 aim ClayPot1 1\n1 press Fire\n2 release Fire\n"
# The same shot at the girl: the game-over panel opens 4 s after the hit and fades in.
GIRL_SHOT = "0.5 aim PlayerObject#0 1\n0.6 press Fire\n1.7 release Fire\n"
# L1's ten arrows into the empty sky, 0.7 s apart: each gives the view back at once, and the
# last opens the arrows-over panel.
SKY_SHOTS = "0.5 look 0 25\n" + "".join(
    f"{0.8 + i * 0.7:g} press Fire\n{1 + i * 0.7:g} release Fire\n" for i in range(10))

SCREENS = [
    # The menu a new player meets: the first level open, the first-start gems.
    Screen("menu-first-start", at=4, fresh=True),
    # The first two levels completed: their tiles marked, the third the current one.
    Screen("menu-progress", at=4, completed=("L1", "L1-2")),
    # The menu's settings panel, after the launch overlay has gone.
    Screen("menu-settings", at=4, script="3 click SettingsButton\n"),
    # A level at rest: the girl, the targets, the bow and the HUD with the gems.
    Screen("level", scene="L1", at=2),
    # The action camera following the arrow in bullet time.
    Screen("shot", scene="L1", script=POT_SHOT, at=2.6),
    Screen("paused", scene="L1", script="1 press Pause\n1.1 release Pause\n", at=2),
    Screen("completed", scene="L1", script=POT_SHOT, at=10.5),
    # The hit on the girl says so at once, before the game-over panel.
    Screen("girl-hit", scene="L1", script=GIRL_SHOT, at=3.2),
    Screen("game-over", scene="L1", script=GIRL_SHOT, at=7.5),
    Screen("arrows-over", scene="L1", script=SKY_SHOTS, at=9),
    # Scene 5 asks for a rating at its start.
    Screen("rate-prompt", scene="L1-5", at=2),
]


class Refused(Exception):
    """A bad command line (status 2)."""


class NoDisplay(Exception):
    """No X server could be started (status 77)."""


class RunFailed(Exception):
    """The game did not make the picture (status 1)."""


def ids():
    return [f"{s.name}.{language}" for s in SCREENS for language in LANGUAGES]


def find(screen_id):
    name, _, language = screen_id.rpartition(".")
    for s in SCREENS:
        if s.name == name and language in LANGUAGES:
            return s, language
    raise Refused(f"no screen {screen_id!r}; `screens.py list` prints them all")


class Display:
    """A virtual X server of its own, on a display number the server picks itself (so that
    parallel runs never race for one, as `xvfb-run -a` can)."""

    def __enter__(self):
        if not shutil.which("Xvfb"):
            raise NoDisplay("Xvfb is not installed (Debian package xvfb)")
        read_end, write_end = os.pipe()
        try:
            self.server = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x720x24",
                 "-nolisten", "tcp"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                stderr=subprocess.PIPE)
        finally:
            os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as reader:
            while not number.endswith(b"\n"):
                chunk = reader.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            self.server.kill()
            error = self.server.communicate()[1].decode(errors="replace").strip()
            raise NoDisplay(f"Xvfb did not start: {error[-400:]}")
        self.name = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        self.server.terminate()
        self.server.communicate()


def run_game(game, args, env, what):
    """Runs the game to its end; its standard output."""
    result = subprocess.run([str(game), *args], env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise RunFailed(f"{what}: `{game} {' '.join(args)}` exited with status "
                        f"{result.returncode}: {result.stderr.strip()[-800:]}")
    return result.stdout


def game_env(locale, display=None):
    env = dict(os.environ)
    for name in ("LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"):
        env.pop(name, None)
    env["LC_ALL"] = locale
    # Many runs share the machine: the software renderer would start a thread per core in each
    # (its pictures are the same with any number of threads).
    env.setdefault("LP_NUM_THREADS", "2")
    if display:
        env["DISPLAY"] = display
    env.pop("WAYLAND_DISPLAY", None)
    return env


def prepare_settings(game, settings, locale, completed):
    """A first start in the locale's language, then the levels played to their end."""
    env = game_env(locale)
    run_game(game, ["--headless", "--settings", str(settings), "--frames", "3"], env,
             "the first start")
    for level in completed:
        played = run_game(game, ["--headless", "--settings", str(settings), "--scene", level,
                                 "--autoplay"], env, f"playing {level}")
        if '"outcome":"completed"' not in played:
            raise RunFailed(f"--autoplay did not complete {level}: {played.strip()[-400:]}")


def take(game, out, *, at, scene=None, script="", fresh=False, completed=(), locale="en_GB.UTF-8",
         size=PLAY_SIZE):
    """Plays one screenshot run into `out` (a PNG as the game writes it)."""
    with tempfile.TemporaryDirectory(prefix="arrowtime-screen-") as folder:
        folder = pathlib.Path(folder)
        settings = folder / "settings.db"
        if not fresh:
            prepare_settings(game, settings, locale, completed)
        args = ["--settings", str(settings), "--size", f"{size[0]}x{size[1]}", "--at", f"{at:g}",
                "--screenshot", str(out)]
        if scene:
            args += ["--scene", scene]
        if script:
            (folder / "run.script").write_text(script)
            args += ["--script", str(folder / "run.script")]
        with Display() as display:
            run_game(game, args, game_env(locale, display.name), "the screenshot run")


def kept(picture):
    """The picture as it is kept: RGB, at KEPT_SIZE."""
    picture = picture.convert("RGB")
    if picture.size != KEPT_SIZE:
        picture = picture.resize(KEPT_SIZE, Image.Resampling.BOX)
    return picture


def play(game, screen_id, folder):
    screen, language = find(screen_id)
    out = pathlib.Path(folder) / f"{screen_id}.played.png"
    take(game, out, at=screen.at, scene=screen.scene, script=screen.script, fresh=screen.fresh,
         completed=screen.completed, locale=LANGUAGES[language])
    with Image.open(out) as picture:
        result = kept(picture)
    out.unlink()
    return result


@dataclasses.dataclass
class Difference:
    differing: int  # pixels with a channel off by more than CHANNEL_TOLERANCE
    total: int
    largest: int  # the largest difference of any channel, 0..255

    @property
    def share(self):
        return self.differing / self.total

    def within_tolerance(self):
        return self.share <= PIXEL_SHARE_TOLERANCE


def compare(actual, reference):
    """How far two RGB pictures of one size are apart."""
    if actual.size != reference.size:
        raise ValueError(f"sizes differ: {actual.size} and {reference.size}")
    per_channel = ImageChops.difference(actual, reference).split()
    worst = ImageChops.lighter(ImageChops.lighter(per_channel[0], per_channel[1]), per_channel[2])
    histogram = worst.histogram()
    differing = sum(histogram[CHANNEL_TOLERANCE + 1:])
    largest = max((v for v, n in enumerate(histogram) if n), default=0)
    return Difference(differing, actual.width * actual.height, largest)


def diff_picture(actual, reference):
    """The reference dimmed to grey, with every differing pixel in full red."""
    per_channel = ImageChops.difference(actual, reference).split()
    worst = ImageChops.lighter(ImageChops.lighter(per_channel[0], per_channel[1]), per_channel[2])
    mask = worst.point(lambda v: 255 if v > CHANNEL_TOLERANCE else 0)
    background = reference.convert("L").point(lambda v: v // 3).convert("RGB")
    red = Image.new("RGB", reference.size, (255, 0, 0))
    return Image.composite(red, background, mask)


def save(picture, path):
    picture.save(path, optimize=True)


def check(game, screen_id, folder):
    folder = pathlib.Path(folder)
    folder.mkdir(parents=True, exist_ok=True)
    reference_path = REFERENCES / f"{screen_id}.png"
    actual = play(game, screen_id, folder)
    actual_path = folder / f"{screen_id}.actual.png"
    diff_path = folder / f"{screen_id}.diff.png"
    for stale in (actual_path, diff_path):
        stale.unlink(missing_ok=True)
    if not reference_path.exists():
        save(actual, actual_path)
        print(f"{screen_id}: no reference {reference_path}; the picture played is {actual_path}"
              " (scripts/update-screens writes the references)")
        return 1
    with Image.open(reference_path) as reference:
        reference = reference.convert("RGB")
    if reference.size != KEPT_SIZE:
        print(f"{screen_id}: the reference {reference_path} is {reference.size[0]}x"
              f"{reference.size[1]}, not {KEPT_SIZE[0]}x{KEPT_SIZE[1]}")
        return 1
    difference = compare(actual, reference)
    summary = (f"{difference.differing} of {difference.total} pixels "
               f"({difference.share:.2%}) differ by more than {CHANNEL_TOLERANCE}, "
               f"largest difference {difference.largest}")
    if difference.within_tolerance():
        print(f"{screen_id}: matches its reference: {summary}")
        return 0
    save(actual, actual_path)
    save(diff_picture(actual, reference), diff_path)
    print(f"{screen_id}: differs from {reference_path}: {summary} (at most "
          f"{PIXEL_SHARE_TOLERANCE:.1%} may); the picture played is {actual_path}, the "
          f"differing pixels are red in {diff_path}")
    return 1


def update(game, wanted, jobs):
    REFERENCES.mkdir(parents=True, exist_ok=True)
    if set(wanted) == set(ids()):
        # A screen taken off the list leaves no picture behind.
        for stale in REFERENCES.glob("*.png"):
            if stale.name[:-len(".png")] not in wanted:
                stale.unlink()
                print(f"update-screens: removed {stale.name}")

    def one(screen_id):
        with tempfile.TemporaryDirectory(prefix="arrowtime-update-") as folder:
            save(play(game, screen_id, folder), REFERENCES / f"{screen_id}.png")
        return screen_id

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(one, screen_id): screen_id for screen_id in wanted}
        for future in concurrent.futures.as_completed(futures):
            try:
                print(f"update-screens: {future.result()}", flush=True)
            except RunFailed as error:
                print(f"update-screens: {futures[future]}: {error}", file=sys.stderr)
                failed = 1
    return failed


def parse_size(text):
    width, _, height = text.partition("x")
    if not (width.isdigit() and height.isdigit()):
        raise argparse.ArgumentTypeError(f"expected WIDTHxHEIGHT, not {text!r}")
    return int(width), int(height)


def shoot(game, out, options):
    """One picture for the README, in the language `--language`, kept RGB at `--keep`."""
    with tempfile.TemporaryDirectory(prefix="arrowtime-shoot-") as folder:
        played = pathlib.Path(folder) / "played.png"
        script = pathlib.Path(options.script).read_text() if options.script else ""
        take(game, played, at=options.at, scene=options.scene, script=script,
             fresh=options.fresh, completed=tuple(options.completed),
             locale=LANGUAGES[options.language], size=options.size)
        with Image.open(played) as picture:
            picture = picture.convert("RGB")
            if options.keep and options.keep != picture.size:
                picture = picture.resize(options.keep, Image.Resampling.LANCZOS)
            save(picture, out)
    return 0


def existing_game(text):
    path = pathlib.Path(text)
    if not (path.is_file() and os.access(path, os.X_OK)):
        raise argparse.ArgumentTypeError(f"{text} is not an executable file")
    return path.resolve()


def main(argv):
    parser = argparse.ArgumentParser(prog="screens.py", description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    p = commands.add_parser("list", help="every screen's id")
    p.add_argument("--at", action="store_true", help="each with its picture's time, s")
    p = commands.add_parser("check", help="play one screen and compare it with its reference")
    p.add_argument("game", type=existing_game)
    p.add_argument("id")
    p.add_argument("outdir")
    p = commands.add_parser("update", help="play screens and write their references")
    p.add_argument("game", type=existing_game)
    p.add_argument("ids", nargs="*")
    p.add_argument("-j", "--jobs", type=int, default=5, help="runs at once (default 5)")
    p = commands.add_parser("shoot", help="one picture for the README")
    p.add_argument("game", type=existing_game)
    p.add_argument("out")
    p.add_argument("--at", type=float, required=True, help="the picture's time, s")
    p.add_argument("--scene", help="the scene to start at (default scene 0, the start-up)")
    p.add_argument("--script", help="an input script to play")
    p.add_argument("--fresh", action="store_true",
                   help="no prepared settings: the run is the first start")
    p.add_argument("--completed", nargs="*", default=[], help="levels played to their end first")
    p.add_argument("--language", choices=sorted(LANGUAGES), default="English")
    p.add_argument("--size", type=parse_size, default=(1280, 720), help="played at WxH")
    p.add_argument("--keep", type=parse_size, help="kept at WxH (default: as played)")
    try:
        options = parser.parse_args(argv)
    except SystemExit as exit_:
        return 2 if exit_.code else 0
    try:
        if options.command == "list":
            for screen_id in ids():
                print(f"{screen_id} {find(screen_id)[0].at:g}" if options.at else screen_id)
            return 0
        if options.command == "check":
            find(options.id)
            return check(options.game, options.id, options.outdir)
        if options.command == "update":
            for screen_id in options.ids:
                find(screen_id)
            return update(options.game, options.ids or ids(), max(1, options.jobs))
        return shoot(options.game, options.out, options)
    except Refused as error:
        print(f"screens.py: {error}", file=sys.stderr)
        return 2
    except NoDisplay as error:
        print(f"screens.py: skipped: no X server can be started: {error}")
        return SKIP
    except RunFailed as error:
        print(f"screens.py: {error}")
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
