"""The window on a real X server (run it under on_x_display.sh, or desktop_theme_run.sh as GNOME
hands it to Qt).

Without a window manager the window opens at the layout's size. Under a window manager (openbox)
every one of many starts opens maximized without scroll bars, and restored the window has the
layout's size again. What the window shows is read from screenshots of the screen.

usage: x_window_test.py KALVESTRO
"""

import os
import re
import subprocess
import sys
import unittest

from PIL import ImageGrab

from load_wait import LoadWait

KALVESTRO = sys.argv[1] if len(sys.argv) > 1 else ""
BASE_DEADLINE_S = 20
MAXIMIZED_STARTS = 30
# The layout's furthest edge, the picture holder's bottom right corner, in pixels at 96 dpi.
LAYOUT = (1009, 673)
# The picture holder, and a point of the picture's light cyan ground inside it.
PICTURE_HOLDER = (864, 592, 145, 81)
PICTURE_GROUND_POINT = (874, 602)
PICTURE_GROUND = (0xE0, 0xFF, 0xFF)
# No control of the layout reaches into these strips, along the right edge above the picture and
# along the bottom edge left of the signature: a scroll bar there is all that could show.
BAR_STRIP = 15
RIGHT_STRIP_BOTTOM = PICTURE_HOLDER[1] - 2
BOTTOM_STRIP_RIGHT = 780
# The point of a window's background the strips are compared with.
BACKGROUND_POINT = (800, 500)
# Openbox's own double-click time is 500 ms.
DOUBLE_CLICK_DELAY_MS = 80
# Qt's GTK 3 platform theme, where the run asks for it.
THEME_PLUGIN = "libqgtk3.so"


WAITS = LoadWait(BASE_DEADLINE_S, 0.05)
deadline_s = WAITS.deadline_s
wait_for = WAITS.wait_for


def run(*command):
    """The command's output, or None where it fails."""
    result = subprocess.run(command, capture_output=True, text=True, timeout=deadline_s())
    return result.stdout if result.returncode == 0 else None


def cardinals(window, name):
    """The numbers of an X property (an empty list if it is not set)."""
    text = run("xprop", *(["-root"] if window is None else ["-id", window]), name) or ""
    return [int(n) for n in re.findall(r"\d+", text.partition("=")[2])]


def wm_state(window):
    return run("xprop", "-id", window, "_NET_WM_STATE") or ""


def is_maximized(window):
    state = wm_state(window)
    return "_NET_WM_STATE_MAXIMIZED_HORZ" in state and "_NET_WM_STATE_MAXIMIZED_VERT" in state


def client_area(window):
    """The window's client area, left, top, width and height on the screen, while mapped."""
    info = run("xwininfo", "-id", window)
    if info is None or "IsViewable" not in info:
        return None
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


class Program:
    """One start of kalvestro, found by its process on the X server."""

    def __init__(self):
        self.process = subprocess.Popen([KALVESTRO], stderr=subprocess.PIPE, text=True)
        self.window = wait_for("window named Form1", self.find_window)

    def find_window(self):
        if self.process.poll() is not None:
            raise AssertionError(f"kalvestro ended: {self.process.stderr.read()}")
        found = run("xdotool", "search", "--all", "--pid", str(self.process.pid), "--name", "^Form1$")
        return found.split()[0] if found else None

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=deadline_s())
        self.process.stderr.close()

    def loaded(self, library):
        with open(f"/proc/{self.process.pid}/maps") as maps:
            return library in maps.read()


def shown(area):
    """The client area as the screen shows it."""
    left, top, width, height = area
    return ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).crop(
        (left, top, left + width, top + height))


def layout_painted(image):
    return image.getpixel(PICTURE_GROUND_POINT)[:3] == PICTURE_GROUND


def scroll_bars(image):
    """The edges along which something other than the window's background shows: right, bottom."""
    width, height = image.size
    ground = image.getpixel(BACKGROUND_POINT)
    right = (width - BAR_STRIP, 0, width, RIGHT_STRIP_BOTTOM)
    bottom = (0, height - BAR_STRIP, BOTTOM_STRIP_RIGHT, height)
    return [edge for edge, box in (("right", right), ("bottom", bottom))
            if any(pixel != ground for pixel in image.crop(box).getdata())]


def painted_area(program, settled):
    """The client area and its picture, once settled(area) holds and the layout is painted in it."""
    seen = {"area": None, "painted": False}

    def ready():
        seen["area"] = client_area(program.window)
        if seen["area"] is None or not settled(seen["area"]):
            return None
        image = shown(seen["area"])
        seen["painted"] = layout_painted(image)
        return (seen["area"], image) if seen["painted"] else None

    return wait_for(lambda: f"settled window with its layout painted (last seen: client area "
                    f"{seen['area']}, state {wm_state(program.window).strip()!r}, painted "
                    f"{seen['painted']})", ready)


def maximized_area(window):
    """The client area of a window that fills the screen's free area, as its frame leaves it."""
    work_left, work_top, work_width, work_height = cardinals(None, "_NET_WORKAREA")[:4]
    left, right, top, bottom = cardinals(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
    return (work_left + left, work_top + top, work_width - left - right,
            work_height - top - bottom)


class AloneOnTheServer(unittest.TestCase):
    """No window manager: nobody maximizes the window, so it keeps its normal size."""

    def test_the_window_opens_at_the_layouts_size_without_scroll_bars(self):
        program = Program()
        try:
            area, image = painted_area(program, lambda area: True)
            self.assertEqual(area[2:], LAYOUT)
            self.assertEqual(scroll_bars(image), [])
        finally:
            program.stop()


class UnderAWindowManager(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        wait_for("window manager", lambda: cardinals(None, "_NET_WORKAREA"))

    @classmethod
    def tearDownClass(cls):
        cls.manager.terminate()
        cls.manager.wait(timeout=deadline_s())

    def start_maximized(self):
        """A start, once the window fills the free area and its layout is painted there."""
        program = Program()
        try:
            _, image = painted_area(program, lambda area: is_maximized(program.window) and
                                    area == maximized_area(program.window))
            if os.environ.get("QT_QPA_PLATFORMTHEME") == "gtk3":
                self.assertTrue(program.loaded(THEME_PLUGIN), "GNOME's theme is not loaded")
        except BaseException:
            program.stop()
            raise
        return program, image

    def test_every_maximized_start_shows_no_scroll_bars(self):
        with_bars = []
        for start in range(MAXIMIZED_STARTS):
            program, image = self.start_maximized()
            program.stop()
            if scroll_bars(image):
                with_bars.append((start, scroll_bars(image)))
        self.assertEqual(with_bars, [],
                         f"scroll bars in {len(with_bars)} of {MAXIMIZED_STARTS} starts")

    def test_the_restored_window_has_the_layouts_size_without_scroll_bars(self):
        program, _ = self.start_maximized()
        try:
            left, top, width, _ = client_area(program.window)
            frame_top = cardinals(program.window, "_NET_FRAME_EXTENTS")[2]
            # A double click on the title bar, as a user restores it.
            run("xdotool", "mousemove", str(left + width // 2), str(top - frame_top // 2),
                "click", "--repeat", "2", "--delay", str(DOUBLE_CLICK_DELAY_MS), "1")
            _, image = painted_area(program, lambda area: not is_maximized(program.window)
                                    and area[2:] == LAYOUT)
            self.assertEqual(scroll_bars(image), [])
        finally:
            program.stop()


if __name__ == "__main__":
    if not os.access(KALVESTRO, os.X_OK) or "DISPLAY" not in os.environ:
        sys.exit(f"usage: {sys.argv[0]} KALVESTRO, on an X display (got {sys.argv[1:]})")
    suite = unittest.TestSuite()
    # Alone first: the window manager, once started, stays until its tests end.
    for case in (AloneOnTheServer, UnderAWindowManager):
        suite.addTests(unittest.defaultTestLoader.loadTestsFromTestCase(case))
    sys.exit(not unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful())
