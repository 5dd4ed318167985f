"""How kalvestro starts: its own two options, Qt's options, and a clear end without a display.

usage: start_up_test.py KALVESTRO VERSION
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

KALVESTRO = sys.argv[1] if len(sys.argv) > 1 else ""
VERSION = sys.argv[2] if len(sys.argv) > 2 else ""
DEADLINE_S = 30
NO_DISPLAY = (
    "kalvestro: no display could be opened; run it on a desktop, set DISPLAY or WAYLAND_DISPLAY "
    "to a running display, or set QT_QPA_PLATFORM=offscreen to run without one\n")


def headless_environment(**extra):
    """The caller's environment without any display or platform choice, plus extra."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET")}
    env.update(extra)
    return env


def unused_x_display():
    """:99 unless an X server holds it (one of the window tests may), else the next free one."""
    number = 99
    while (os.path.exists(f"/tmp/.X{number}-lock")
           or os.path.exists(f"/tmp/.X11-unix/X{number}")):
        number += 1
    return f":{number}"


class StartUp(unittest.TestCase):
    def run_kalvestro(self, *args, env):
        with tempfile.TemporaryDirectory() as cwd:
            result = subprocess.run([KALVESTRO, *args], env=env, cwd=cwd, capture_output=True,
                                    text=True, timeout=DEADLINE_S)
            self.assertEqual(os.listdir(cwd), [], "it left files behind (a core dump?)")
        return result

    def assert_ends_without_display(self, env):
        result = self.run_kalvestro(env=env)
        self.assertEqual(result.returncode, 1,
                         f"exit status (negative: killed by a signal); stderr: {result.stderr}")
        self.assertEqual(result.stderr, NO_DISPLAY)
        self.assertEqual(result.stdout, "")

    def test_no_display_at_all_ends_with_one_line(self):
        self.assert_ends_without_display(headless_environment())

    def test_an_unreachable_display_ends_with_the_same_line(self):
        self.assert_ends_without_display(headless_environment(DISPLAY=unused_x_display()))

    def test_an_unreachable_display_named_by_the_platform_too(self):
        self.assert_ends_without_display(
            headless_environment(DISPLAY=unused_x_display(), QT_QPA_PLATFORM="xcb"))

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
                                    stdout=full, timeout=DEADLINE_S)
        self.assertEqual(result.returncode, 1)

    def test_qt_options_apply_and_unknown_arguments_do_not_stop_the_window(self):
        window = subprocess.Popen([KALVESTRO, "-platform", "offscreen", "--unknown", "extra"],
                                  env=headless_environment(), stdout=subprocess.PIPE,
                                  stderr=subprocess.PIPE, text=True)
        try:
            time.sleep(1.5)
            if window.poll() is not None:
                self.fail(f"it ended: {window.communicate(timeout=DEADLINE_S)}")
        finally:
            window.kill()
            window.communicate(timeout=DEADLINE_S)


if __name__ == "__main__":
    if not os.access(KALVESTRO, os.X_OK) or not VERSION:
        sys.exit(f"usage: {sys.argv[0]} KALVESTRO VERSION (got {sys.argv[1:]})")
    unittest.main(argv=sys.argv[:1], verbosity=2)
