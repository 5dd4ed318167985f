"""The window on a real Wayland compositor, headless: GNOME's mutter or sway (wlroots), Qt choosing
its wayland platform by itself (WAYLAND_DISPLAY set; no DISPLAY, no QT_QPA_PLATFORM).

At scale 1 and 2 the window starts maximized without scroll bars; the typical use is typed key by
key, and the client area is then the window's picture: docs/window.png at scale 1, the window's
own rendering (kalvestro_screenshot, offscreen) at scale 2 and on an Italian desktop, where the
displays show the comma. A comma typed into an entry shows the hint just below it.

sway refuses to run as root: run as root, the compositor, the window and the tools run as the user
nobody, from copies of the program and the locale in a folder it can reach, with a runtime folder
of its own (mode 0700). Every wait polls against a deadline that grows with the machine's load.

usage: wayland_test.py sway|mutter KALVESTRO RENDERER GOLDEN LOCPATH ITALIAN_LOCALE
Exit status 77 (skipped) where the compositor or its tools are not installed.
"""

import json
import os
import pathlib
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageChops

from load_wait import LoadWait

COMPOSITOR, KALVESTRO, RENDERER, GOLDEN, LOCPATH, ITALIAN = (sys.argv[1:] + [""] * 6)[:6]
HERE = pathlib.Path(__file__).resolve().parent
SKIPPED = 77
APP_ID = "org.kalvestro.Kalvestro"
BASE_DEADLINE_S = 30
# The screen the golden picture is of, in logical pixels.
SCREEN = (1280, 1024)
# The layout's furthest edge, the picture holder's bottom right corner, at scale 1.
LAYOUT = (1009, 673)
TOOLS = {"sway": ["sway", "swaymsg", "grim", "wtype"],
         "mutter": ["mutter", "dbus-daemon", "pipewire", "wireplumber"]}
# The typical use by the keyboard alone, from the first focus (q's button). The focus order:
# Command1, Command3, Text4, Text3, Text1, Command4, Text6, Picture1(0), Picture1(1), Command2.
TYPICAL_USE = (["Tab"] * 4 + list("10") + ["Tab"] * 6 + ["space"] + ["Tab"] * 3 + list("1000") +
               ["Tab"] * 9 + list("10") + ["Tab"] * 4 + list("-20") + ["Tab"] * 5 + ["space"] +
               ["Tab"] * 4 + ["space"])
# From Command4 to the submarine's picture, whose focus draws nothing; from there to RC's entry.
TO_THE_PICTURE = ["Tab"] * 2
TO_THE_RC_ENTRY = ["Tab"] * 5
# The layout's top rows, its title and subtitle, which no use changes: where they stand on the
# screen is where the client area is.
TITLE_BAND = 120
# How far from the screen's top left corner a title bar and a frame may put the client area, and
# how far from its other edges a frame may end it, at scale 1.
SEARCH = (16, 80)
FRAME = 8
# What the RC entry's focus changes on the window at scale 1: its frame, its box.
RC_ENTRY_FOCUSED = (76, 272, 125, 300)
KEY_NAMES = {".": "period", ",": "comma", "-": "minus"}
KEY_SYMBOLS = {"Tab": 0xFF09, "space": 0x20, "period": 0x2E, "comma": 0x2C, "minus": 0x2D}


WAITS = LoadWait(BASE_DEADLINE_S, 0.1)
deadline_s = WAITS.deadline_s
wait_for = WAITS.wait_for


def key_names(keys):
    return [KEY_NAMES.get(key, key) for key in keys]


class Place:
    """A folder the test user reaches, holding copies of the program and the locale, and the
    user's runtime folder; the user and the environment its programs run in."""

    def __init__(self):
        # Not in TMPDIR, which may be a folder of the caller's alone.
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="kalvestro-wayland-", dir="/tmp"))
        self.folder.chmod(0o755)
        self.program = self.folder / "kalvestro"
        shutil.copy2(KALVESTRO, self.program)
        self.remote = self.folder / "mutter_remote.py"
        shutil.copy2(HERE / "mutter_remote.py", self.remote)
        self.locale = self.folder / "locale"
        shutil.copytree(LOCPATH, self.locale)
        self.runtime = self.folder / "runtime"
        self.runtime.mkdir(mode=0o700)
        self.prefix = []
        if os.geteuid() == 0:
            user = pwd.getpwnam("nobody")
            os.chown(self.runtime, user.pw_uid, user.pw_gid)
            self.prefix = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}",
                           "--clear-groups", "--"]
        home = self.runtime / "home"
        self.env = {"PATH": "/usr/bin:/bin", "HOME": str(home), "XDG_RUNTIME_DIR": str(self.runtime),
                    "XDG_CONFIG_HOME": str(home / "config"), "XDG_CACHE_HOME": str(home / "cache"),
                    "XDG_DATA_HOME": str(home / "data"), "GSETTINGS_BACKEND": "memory",
                    "LC_ALL": "C.UTF-8"}

    def start(self, command, **env):
        return subprocess.Popen(self.prefix + command, env={**self.env, **env},
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)

    def run(self, command, **env):
        return subprocess.run(self.prefix + command, env={**self.env, **env}, check=True,
                              capture_output=True, text=True, timeout=deadline_s())

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)


def stop(process):
    if process is not None and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=deadline_s())
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wayland_socket(runtime):
    sockets = sorted(p.name for p in runtime.glob("wayland-*") if not p.name.endswith(".lock"))
    return sockets[0] if sockets else None


def answers(path):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
        try:
            probe.connect(str(path))
            return True
        except OSError:
            return False


class Sway:
    """sway on wlroots' headless backend, its renderer pixman; grim takes the screen and wtype
    types, on a virtual keyboard kept for the whole run (a keyboard made for each key would come
    and go before the window has bound it)."""

    def __init__(self, place, scale):
        self.place, self.scale = place, scale
        config = place.folder / "sway.config"
        width, height = (round(side * scale) for side in SCREEN)
        config.write_text(f"output HEADLESS-1 resolution {width}x{height} scale {scale}\n")
        config.chmod(0o644)
        self.processes = [place.start(["sway", "-c", str(config)], WLR_BACKENDS="headless",
                                      WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman")]
        try:
            self.display = wait_for("sway's Wayland socket", lambda: self.up() and
                                    wayland_socket(place.runtime))
            self.ipc = wait_for("sway's IPC socket", lambda: next(
                (str(p) for p in place.runtime.glob("sway-ipc.*.sock")), None))
            self.processes.append(place.start(["wtype", "-s", "86400000"],
                                              WAYLAND_DISPLAY=self.display))
            wait_for("the virtual keyboard", lambda: any(
                seat["capabilities"] & 2 for seat in self.message("get_seats")))
        except BaseException:
            self.stop()
            raise

    def up(self):
        if self.processes[0].poll() is not None:
            raise AssertionError(f"sway ended: {self.processes[0].stderr.read()[-2000:]}")
        return True

    def message(self, kind):
        return json.loads(self.place.run(["swaymsg", "-s", self.ipc, "-t", kind]).stdout)

    def window(self, pid):
        """The window of the process: its node of sway's tree."""
        def walk(node):
            if node.get("pid") == pid:
                return node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                found = walk(child)
                if found:
                    return found
            return None
        return walk(self.message("get_tree"))

    def client_area(self, pid):
        """The window's client area on the screen, in the screen's pixels; None until mapped."""
        node = self.window(pid)
        if node is None or not node.get("visible"):
            return None
        rect, inner = node["rect"], node["window_rect"]
        return tuple(round(side * self.scale) for side in
                     (rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"],
                      inner["height"]))

    def describe(self, pid):
        node = self.window(pid) or {}
        return {key: node.get(key) for key in ("app_id", "shell", "rect", "window_rect")}

    def shot(self):
        path = self.place.runtime / "shot.png"
        self.place.run(["grim", str(path)], WAYLAND_DISPLAY=self.display)
        with Image.open(path) as image:
            return image.convert("RGB")

    def keys(self, keys):
        command = ["wtype"]
        for name in key_names(keys):
            command += ["-k", name]
        self.place.run(command, WAYLAND_DISPLAY=self.display)

    def stop(self):
        for process in reversed(self.processes):
            stop(process)


class Mutter:
    """GNOME's compositor, headless with a virtual monitor, on a session bus of its own; the
    screen and the keys through its remote desktop, by mutter_remote.py in the same session."""

    def __init__(self, place, scale):
        self.place, self.scale = place, scale
        bus = place.runtime / "bus"
        self.bus_env = {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={bus}"}
        self.remote = None
        self.processes = [place.start(["dbus-daemon", "--session", "--nofork",
                                       f"--address=unix:path={bus}"])]
        try:
            self.start_session(bus)
        except BaseException:
            self.stop()
            raise

    def start_session(self, bus):
        place, scale = self.place, self.scale
        wait_for("the session bus", lambda: answers(bus))
        for command in (["pipewire"], ["wireplumber"]):
            self.processes.append(place.start(command, **self.bus_env))
        width, height = (round(side * scale) for side in SCREEN)
        self.mutter = place.start(["mutter", "--headless", "--wayland", "--no-x11",
                                   "--virtual-monitor", f"{width}x{height}"], **self.bus_env)
        self.processes.append(self.mutter)
        self.display = wait_for("mutter's Wayland socket", lambda: self.up() and
                                wayland_socket(place.runtime))
        self.remote = subprocess.Popen(
            place.prefix + ["/usr/bin/python3", str(place.remote)],
            env={**place.env, **self.bus_env}, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            text=True)
        self.processes.append(self.remote)
        self.answer()
        if scale != 1:
            self.ask(f"scale {scale}")

    def up(self):
        if self.mutter.poll() is not None:
            raise AssertionError(f"mutter ended: {self.mutter.stderr.read()[-2000:]}")
        return True

    def answer(self):
        line = self.remote.stdout.readline().strip()
        if line != "ok":
            raise AssertionError(f"mutter's remote desktop: {line or 'ended'}")

    def ask(self, line):
        self.remote.stdin.write(line + "\n")
        self.remote.stdin.flush()
        self.answer()

    def client_area(self, pid):
        # Mutter tells no one where its windows are: the screenshots do (see Run.placed).
        return None

    def describe(self, pid):
        return {}

    def shot(self):
        path = self.place.runtime / "shot.png"
        self.ask(f"shot {path}")
        with Image.open(path) as image:
            return image.convert("RGB")

    def keys(self, keys):
        symbols = [KEY_SYMBOLS.get(name, ord(name[0])) for name in key_names(keys)]
        self.ask("keys " + " ".join(str(symbol) for symbol in symbols))

    def stop(self):
        if self.remote is not None and self.remote.poll() is None:
            self.remote.stdin.close()
        for process in reversed(self.processes):
            stop(process)


COMPOSITORS = {"sway": Sway, "mutter": Mutter}


def reference(scale, locale):
    """The window after the typical use, as the window itself renders it offscreen."""
    if scale == 1 and locale == "C.UTF-8":
        with Image.open(GOLDEN) as image:
            return image.convert("RGB")
    path = pathlib.Path(tempfile.mkdtemp()) / "reference.png"
    env = {**os.environ, "QT_QPA_PLATFORM": "offscreen", "QT_SCALE_FACTOR": str(scale),
           "LC_ALL": locale, "LOCPATH": LOCPATH}
    for name in ("QT_QPA_PLATFORMTHEME", "QT_SCREEN_SCALE_FACTORS", "QT_STYLE_OVERRIDE"):
        env.pop(name, None)
    subprocess.run([RENDERER, str(path)], env=env, check=True, capture_output=True)
    with Image.open(path) as image:
        picture = image.convert("RGB")
    shutil.rmtree(path.parent)
    return picture


def layout_box(scale):
    return (0, 0) + tuple(round(side * scale) for side in LAYOUT)


class Run:
    """One window on one compositor at one scale, in one locale."""

    def __init__(self, scale, locale="C.UTF-8"):
        self.scale = scale
        self.place = Place()
        self.compositor = None
        self.program = None
        try:
            self.compositor = COMPOSITORS[COMPOSITOR](self.place, scale)
            env = {"WAYLAND_DISPLAY": self.compositor.display, "LC_ALL": locale,
                   "LOCPATH": str(self.place.locale)}
            self.program = self.place.start([str(self.place.program)], **env)
        except BaseException:
            self.stop()
            raise

    def stop(self):
        stop(self.program)
        if self.compositor is not None:
            self.compositor.stop()
        self.place.remove()

    def alive(self):
        if self.program.poll() is not None:
            raise AssertionError(f"kalvestro ended: {self.program.stderr.read()[-2000:]}")
        return True

    def placed(self, shot, picture):
        """The client area, left, top, width and height on the screen, where the title band of
        the picture's layout (which no use changes) stands on the shot; None while it does not."""
        right, bottom = layout_box(self.scale)[2:]
        band = picture.crop((0, 0, right, TITLE_BAND * self.scale))

        ground = picture.getpixel((right + 1, bottom + 1))
        # A few of the band's inked pixels, tried first: most places fail on them at once.
        inked = [(px, py) for py in range(0, band.height, 7) for px in range(0, band.width, 3)
                 if band.getpixel((px, py)) != ground][:8]

        def at(x, y):
            if any(shot.getpixel((x + px, y + py)) != band.getpixel((px, py)) for px, py in inked):
                return False
            return ImageChops.difference(shot.crop((x, y) + (x + band.width, y + band.height)),
                                         band).getbbox() is None

        area = self.compositor.client_area(self.program.pid)
        if area is not None:
            return area if at(*area[:2]) else None
        # Where the compositor does not say: the layout's place, searched near the top left
        # corner (beside a title bar and a frame); the client area from there to the screen's
        # edges but for a frame as wide as on the left (the window's own decoration, whose frame
        # has the window's ground colour).
        for y in range(SEARCH[1] * self.scale):
            for x in range(SEARCH[0] * self.scale):
                if at(x, y):
                    return (x, y, shot.width - 2 * x, shot.height - y - x)
        return None

    def shown(self, picture):
        """The client area and the shot, once the layout stands on the screen as on the picture."""
        seen = {}

        def ready():
            self.alive()
            seen["shot"] = self.compositor.shot()
            seen["area"] = self.placed(seen["shot"], picture)
            return (seen["area"], seen["shot"]) if seen["area"] else None

        return wait_for(lambda: f"the window's layout on the screen (client area "
                        f"{self.compositor.describe(self.program.pid)})", ready)

    def client(self, area, shot):
        x, y, width, height = area
        return shot.crop((x, y, x + width, y + height))

    def uses_wayland(self):
        with open(f"/proc/{self.program.pid}/maps") as maps:
            return "libqwayland" in maps.read()


def same(image, picture):
    """The client area's picture is the picture's, over the part of it the client area holds."""
    return ImageChops.difference(image, picture.crop((0, 0) + image.size)).getbbox()


class OnTheCompositor(unittest.TestCase):
    def check_maximized_typical_use(self, scale, locale="C.UTF-8"):
        picture = reference(scale, locale)
        run = Run(scale, locale)
        try:
            area, shot = run.shown(picture)
            self.assertTrue(run.uses_wayland(), "Qt did not take its wayland platform")
            seen = run.compositor.describe(run.program.pid)
            if seen:
                # A native client, named as its desktop entry.
                self.assertEqual((seen["app_id"], seen["shell"]), (APP_ID, "xdg_shell"))
            # Maximized: the client area reaches the screen's right and bottom edges (but for a
            # frame), and holds nothing but the layout and the window's ground: no scroll bars.
            x, y, width, height = area
            self.assertGreaterEqual(x + width, shot.width - FRAME * scale, area)
            self.assertGreaterEqual(y + height, shot.height - FRAME * scale, area)
            client = run.client(area, shot)
            ground = picture.crop((0, 0, width, height))
            ground.paste(client.crop(layout_box(scale)), (0, 0))
            self.assertIsNone(same(client, ground), "something beside the layout: scroll bars?")
            run.compositor.keys(TYPICAL_USE)
            run.compositor.keys(TO_THE_PICTURE)

            seen = {}

            def typed():
                run.alive()
                seen["image"] = run.client(area, run.compositor.shot())
                return same(seen["image"], picture) is None

            wait_for(lambda: "client area as the picture after the typical use (it differs in "
                     f"{same(seen['image'], picture)})", typed)
            return run, area
        except BaseException:
            run.stop()
            raise

    def test_scale_1_maximized_typed_as_the_golden_picture_and_the_comma_hint(self):
        run, area = self.check_maximized_typical_use(1)
        try:
            before = run.client(area, run.compositor.shot())
            run.compositor.keys(TO_THE_RC_ENTRY)
            wait_for("the RC entry's focus", lambda: ImageChops.difference(
                run.client(area, run.compositor.shot()), before).getbbox() == RC_ENTRY_FOCUSED)
            focused = RC_ENTRY_FOCUSED
            # Below the entry, away from its blinking caret.
            below = (0, focused[3], area[2], area[3])
            shot = run.client(area, run.compositor.shot()).crop(below)
            run.compositor.keys([","])
            hint = wait_for("the comma's hint", lambda: ImageChops.difference(
                run.client(area, run.compositor.shot()).crop(below), shot).getbbox())
            # Just below it, from its left edge.
            self.assertLessEqual(abs(hint[0] - focused[0]), 2, (hint, focused))
            self.assertLessEqual(hint[1], 4, (hint, focused))
        finally:
            run.stop()

    def test_scale_2_maximized_typed_as_the_window_renders_it(self):
        run, _ = self.check_maximized_typical_use(2)
        run.stop()

    def test_an_italian_desktop_shows_the_decimal_comma(self):
        self.assertIsNotNone(same(reference(1, ITALIAN), reference(1, "C.UTF-8")),
                             "the Italian rendering shows the point")
        run, _ = self.check_maximized_typical_use(1, ITALIAN)
        run.stop()


def main():
    # Ended by ctest's timeout, it stops what it started on its way out (unittest goes on to the
    # next test after any other exception).
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    if COMPOSITOR not in COMPOSITORS or not os.access(KALVESTRO, os.X_OK):
        sys.exit(__doc__)
    absent = [tool for tool in TOOLS[COMPOSITOR] if shutil.which(tool) is None]
    if absent:
        print(f"skipped: the window on {COMPOSITOR} is not tested here: no {', '.join(absent)} "
              f"(scripts/install-deps installs them)")
        sys.exit(SKIPPED)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(OnTheCompositor)
    sys.exit(not unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful())


if __name__ == "__main__":
    main()
