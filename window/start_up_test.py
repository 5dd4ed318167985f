"""How kalvestro starts: its own two options, no options for Qt, and a clear end without a display.

usage: start_up_test.py KALVESTRO VERSION
"""

import contextlib
import os
import resource
import socket
import subprocess
import sys
import tempfile
import unittest

KALVESTRO = sys.argv[1] if len(sys.argv) > 1 else ""
VERSION = sys.argv[2] if len(sys.argv) > 2 else ""
BASE_DEADLINE_S = 30
NO_DISPLAY_START = "kalvestro: no display could be opened (Qt: "
NO_DISPLAY_ADVICE = (
    "); run it on a desktop, set DISPLAY or WAYLAND_DISPLAY to a running display, or set "
    "QT_QPA_PLATFORM=offscreen to run without one\n")
# Qt names every platform it has; these two are always among them.
AVAILABLE = "Available platform plugins are: "
ALWAYS_AVAILABLE = ("offscreen", "xcb")


def deadline_s():
    """The base deadline, longer in proportion as the machine is busier than it has processors."""
    return BASE_DEADLINE_S * max(1.0, os.getloadavg()[0] / os.cpu_count())


def headless_environment(**extra):
    """The caller's environment without any display or platform choice, plus extra."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET",
                        "XDG_SESSION_TYPE")}
    env.update(extra)
    return env


def x_server_answers(number):
    for address in (f"\0/tmp/.X11-unix/X{number}", f"/tmp/.X11-unix/X{number}"):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as probe:
            try:
                probe.connect(address)
                return True
            except OSError:
                pass
    return False


@contextlib.contextmanager
def dead_x_display():
    """An X display no server answers on, held by its lock file, so that no X server started
    meanwhile (by another test) can take it."""
    number = 99
    while True:
        lock = f"/tmp/.X{number}-lock"
        try:
            descriptor = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            number += 1
            continue
        try:
            # The X servers' own format: the holder's process id, which they find alive.
            os.write(descriptor, f"{os.getpid():10d}\n".encode())
            os.close(descriptor)
            if not x_server_answers(number):
                yield f":{number}"
                return
        finally:
            os.remove(lock)
        number += 1


def allow_core_dumps():
    """In the child: were it to abort, it would leave its core file behind."""
    _, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


class StartUp(unittest.TestCase):
    def run_kalvestro(self, *args, env):
        with tempfile.TemporaryDirectory() as cwd:
            result = subprocess.run([KALVESTRO, *args], env=env, cwd=cwd, capture_output=True,
                                    text=True, timeout=deadline_s(), preexec_fn=allow_core_dumps)
            self.assertEqual(os.listdir(cwd), [], "it left files behind (a core dump?)")
        return result

    def assert_ends_without_display(self, env, *args, platform=None):
        """One line on stderr, with Qt's reason: the platform it could not start, when given,
        and the platforms there are; status 1."""
        result = self.run_kalvestro(*args, env=env)
        self.assertEqual(result.returncode, 1,
                         f"exit status (negative: killed by a signal); stderr: {result.stderr}")
        self.assertEqual(result.stdout, "")
        line = result.stderr
        self.assertEqual(line.count("\n"), 1, line)
        self.assertTrue(line.startswith(NO_DISPLAY_START) and line.endswith(NO_DISPLAY_ADVICE),
                        line)
        reason = line[len(NO_DISPLAY_START):-len(NO_DISPLAY_ADVICE)]
        if platform is not None:
            self.assertIn(f'platform plugin "{platform}"', reason)
        self.assertIn(AVAILABLE, reason)
        available = reason[reason.index(AVAILABLE) + len(AVAILABLE):].split(", ")
        for name in ALWAYS_AVAILABLE:
            self.assertIn(name, available)
        return reason

    def test_no_display_at_all_ends_with_one_line(self):
        self.assert_ends_without_display(headless_environment())

    def test_a_platform_that_is_not_there_is_named(self):
        self.assert_ends_without_display(headless_environment(QT_QPA_PLATFORM="offscren"),
                                         platform="offscren")

    def test_qt_words_stay_on_the_one_line(self):
        with dead_x_display() as display:
            reason = self.assert_ends_without_display(
                headless_environment(DISPLAY=f"{display}\n\x1b[31m", QT_QPA_PLATFORM="xcb"),
                platform="xcb")
        self.assertIn(f"{display}\\n\\x1b[31m", reason)

    def test_an_unreachable_display_ends_with_the_same_line(self):
        with dead_x_display() as display:
            self.assert_ends_without_display(headless_environment(DISPLAY=display))

    def test_an_unreachable_display_named_by_the_platform_too(self):
        with dead_x_display() as display:
            self.assert_ends_without_display(
                headless_environment(DISPLAY=display, QT_QPA_PLATFORM="xcb"), platform="xcb")

    def test_wayland_without_a_compositor_ends_with_the_same_line(self):
        with tempfile.TemporaryDirectory() as runtime:
            os.chmod(runtime, 0o700)
            for extra in ({"QT_QPA_PLATFORM": "wayland"},
                          {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "wayland-0"},
                          {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wayland-0"}):
                with self.subTest(**extra):
                    self.assert_ends_without_display(
                        headless_environment(XDG_RUNTIME_DIR=runtime, **extra))

    def test_version_needs_no_display(self):
        result = self.run_kalvestro("--version", env=headless_environment())
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (0, f"kalvestro {VERSION}\n", ""))

    def test_help_names_both_options_and_needs_no_display(self):
        result = self.run_kalvestro("--help", env=headless_environment())
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith("Usage: kalvestro "), result.stdout)
        self.assertIn("--version", result.stdout)
        self.assertEqual(result.stderr, "")

    def test_a_reply_that_cannot_be_written_fails(self):
        with open("/dev/full", "w") as full:
            result = subprocess.run([KALVESTRO, "--help"], env=headless_environment(),
                                    stdout=full, timeout=deadline_s())
        self.assertEqual(result.returncode, 1)

    def test_no_argument_reaches_qt(self):
        """Qt would take -platform offscreen and start without a display; it never sees it."""
        for args in (["-platform", "offscreen"], ["-platform=offscreen"],
                     ["--platform", "offscreen", "-style=fusion", "-reverse", "--unknown"]):
            with self.subTest(args=args):
                self.assert_ends_without_display(headless_environment(), *args)

if __name__ == "__main__":
    if not os.access(KALVESTRO, os.X_OK) or not VERSION:
        sys.exit(f"usage: {sys.argv[0]} KALVESTRO VERSION (got {sys.argv[1:]})")
    unittest.main(argv=sys.argv[:1], verbosity=2)
