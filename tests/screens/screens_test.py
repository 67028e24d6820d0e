#!/usr/bin/python3
# The screens' comparison: which differences it lets through and which it reports, the pictures
# it writes on a difference, and a run without an X server reported as skipped. The game is the
# one in ARROWTIME_EXE.
import contextlib
import io
import os
import pathlib
import shutil
import sys
import tempfile
import unittest

from PIL import Image, ImageDraw

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import screens  # noqa: E402

GAME = pathlib.Path(os.environ.get("ARROWTIME_EXE", "build/asan/app/arrowtime"))


def scene_like():
    """A kept-size picture with what a screen has: a sky and ground, a panel, a line of text."""
    picture = Image.new("RGB", screens.KEPT_SIZE, (120, 170, 230))
    draw = ImageDraw.Draw(picture)
    draw.rectangle((0, 110, 319, 179), fill=(70, 140, 50))
    draw.rectangle((90, 40, 230, 130), fill=(30, 34, 44))
    for x in range(110, 210, 6):
        draw.rectangle((x, 60, x + 3, 66), fill=(230, 230, 230))
    return picture


def moved(picture, box, dx):
    """`picture` with the part in `box` moved right by dx pixels."""
    out = picture.copy()
    out.paste(picture.crop(box), (box[0] + dx, box[1]))
    return out


def offset(picture, amount, band=None):
    """Every channel (or only channel `band`) of every pixel moved by `amount`."""
    bands = list(picture.split())
    for i in range(3) if band is None else [band]:
        bands[i] = bands[i].point(lambda v: max(0, min(255, v + amount)))
    return Image.merge("RGB", bands)


class Comparison(unittest.TestCase):
    def test_what_counts_as_a_difference(self):
        base = scene_like()
        limit = screens.CHANNEL_TOLERANCE
        total = base.width * base.height
        cases = [
            ("the same picture", base, 0),
            ("every channel off by the tolerance", offset(base, limit), 0),
            ("every channel darker by the tolerance", offset(base, -limit), 0),
            ("one channel off by one more", offset(base, limit + 1, band=1), total),
            ("the red channel alone off by one more", offset(base, limit + 1, band=0), total),
        ]
        for what, actual, differing in cases:
            with self.subTest(what):
                self.assertEqual(screens.compare(actual, base).differing, differing)

    def test_what_a_screen_may_and_may_not_differ_by(self):
        base = scene_like()
        # Within: a faint light change everywhere (floating point of another build), and a few
        # pixels of a thin arrow elsewhere on its flight.
        arrow = base.copy()
        ImageDraw.Draw(arrow).line((10, 170, 40, 140), fill=(200, 60, 40))
        # Beyond: the panel a few pixels aside, one line of its text gone, another scene.
        no_text = base.copy()
        ImageDraw.Draw(no_text).rectangle((100, 55, 220, 70), fill=(30, 34, 44))
        cases = [
            ("lighter by 6", offset(base, 6), True),
            ("an arrow's line", arrow, True),
            ("the panel moved by 4 px", moved(base, (90, 40, 231, 131), 4), False),
            ("the panel's text gone", no_text, False),
            ("another scene", Image.new("RGB", screens.KEPT_SIZE, (0, 0, 0)), False),
        ]
        for what, actual, within in cases:
            with self.subTest(what):
                self.assertEqual(screens.compare(actual, base).within_tolerance(), within)

    def test_pictures_of_other_sizes_are_not_compared(self):
        with self.assertRaises(ValueError):
            screens.compare(Image.new("RGB", (640, 360)), scene_like())

    def test_the_diff_picture_is_red_exactly_where_pixels_differ(self):
        base = scene_like()
        actual = moved(base, (90, 40, 231, 131), 4)
        diff = screens.diff_picture(actual, base)
        worst = [max(abs(a - b) for a, b in zip(p, q))
                 for p, q in zip(actual.getdata(), base.getdata())]
        for (r, g, b), w in zip(diff.getdata(), worst):
            self.assertEqual((r, g, b) == (255, 0, 0), w > screens.CHANNEL_TOLERANCE)

    def test_a_played_picture_is_kept_rgb_at_half_size_by_averaging(self):
        played = Image.new("RGBA", screens.PLAY_SIZE, (0, 0, 0, 255))
        draw = ImageDraw.Draw(played)
        # One lit pixel of each 2 x 2 block in the left half: a quarter of its light.
        for y in range(0, played.height, 2):
            for x in range(0, played.width // 2, 2):
                draw.point((x, y), fill=(200, 100, 40, 255))
        kept = screens.kept(played)
        self.assertEqual((kept.mode, kept.size), ("RGB", screens.KEPT_SIZE))
        self.assertEqual(kept.getpixel((10, 10)), (50, 25, 10))
        self.assertEqual(kept.getpixel((300, 10)), (0, 0, 0))


class Runs(unittest.TestCase):
    def setUp(self):
        if not GAME.is_file():
            self.fail(f"no game at {GAME} (ARROWTIME_EXE)")
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="arrowtime-screens-test-"))
        self.addCleanup(shutil.rmtree, self.folder)

    def use_references(self, folder):
        self.addCleanup(setattr, screens, "REFERENCES", screens.REFERENCES)
        screens.REFERENCES = folder

    def check(self, screen_id):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = screens.main(["check", str(GAME), screen_id, str(self.folder)])
        return status, out.getvalue()

    def test_a_difference_writes_the_picture_played_and_a_diff_and_names_them(self):
        # The reviewed pictures, with one of them spoiled: a magenta band over the HUD's top.
        references = self.folder / "reference"
        references.mkdir()
        with Image.open(screens.REFERENCES / "level.English.png") as reviewed:
            spoiled = reviewed.convert("RGB")
        ImageDraw.Draw(spoiled).rectangle((0, 0, 319, 29), fill=(255, 0, 255))
        spoiled.save(references / "level.English.png")
        self.use_references(references)

        status, said = self.check("level.English")

        self.assertEqual(status, 1, said)
        actual = self.folder / "level.English.actual.png"
        diff = self.folder / "level.English.diff.png"
        self.assertIn(str(actual), said)
        self.assertIn(str(diff), said)
        with Image.open(actual) as picture:
            self.assertEqual((picture.mode, picture.size), ("RGB", screens.KEPT_SIZE))
        with Image.open(diff) as picture:
            picture = picture.convert("RGB")
            band = picture.crop((0, 0, 320, 30)).getdata()
            self.assertGreater(list(band).count((255, 0, 0)), len(band) // 2)
            # Below the band the picture played is the reviewed one.
            self.assertNotIn((255, 0, 0), picture.crop((0, 30, 320, 180)).getdata())

    def test_a_missing_reference_fails_and_keeps_the_picture_played(self):
        self.use_references(self.folder / "none")
        status, said = self.check("menu-first-start.English")
        self.assertEqual(status, 1, said)
        self.assertIn("no reference", said)
        self.assertTrue((self.folder / "menu-first-start.English.actual.png").exists())

    def test_without_an_x_server_the_screen_is_skipped(self):
        kept_path = os.environ["PATH"]
        os.environ["PATH"] = str(self.folder)
        self.addCleanup(os.environ.__setitem__, "PATH", kept_path)
        status, said = self.check("menu-first-start.English")
        self.assertEqual(status, screens.SKIP, said)
        self.assertIn("skipped: no X server", said)

    def test_an_unknown_screen_is_refused(self):
        for screen_id in ("level.Klingon", "no-such-screen.English", "level"):
            with self.subTest(screen_id), contextlib.redirect_stderr(io.StringIO()):
                self.assertEqual(self.check(screen_id)[0], 2)


if __name__ == "__main__":
    unittest.main()
