"""The window as a screen reader gets it: the tree, the names and the events, over AT-SPI.

Starts kalvestro on its own X server (Xvfb, with openbox) under a private D-Bus session with the
accessibility bus enabled, drives the typical use with keys typed through X and with AT-SPI
actions, and checks what a screen reader can read and is told.

usage: screen_reader_test.py KALVESTRO
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import warnings

# Debian's packages that provide each tool this test runs.
TOOLS = {
    "Xvfb": "xvfb",
    "openbox": "openbox",
    "xdotool": "xdotool",
    "dbus-run-session": "dbus",
    "gdbus": "libglib2.0-bin",
    "/usr/libexec/at-spi-bus-launcher": "at-spi2-core",
}
DEADLINE_S = 20
WHOLE_RUN_S = 240
INSIDE = "--inside-session-bus"


def fail(message):
    sys.exit(f"screen reader test: FAILED: {message}")


def missing_tools():
    missing = [f"{tool} (package {package})" for tool, package in TOOLS.items()
               if shutil.which(tool) is None]
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi  # noqa: F401
        import pyatspi  # noqa: F401
    except (ImportError, ValueError) as error:
        missing.append(f"the AT-SPI bindings, {error} (packages python3-pyatspi, gir1.2-atspi-2.0)")
    return missing


def private_environment(home):
    """No display, no session bus and no settings from the caller: everything under home."""
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XAUTHORITY",
                        "NO_AT_BRIDGE", "QT_ACCESSIBILITY", "QT_QPA_PLATFORMTHEME")}
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    env.update(HOME=home, XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_CACHE_HOME=os.path.join(home, "cache"),
               XDG_STATE_HOME=os.path.join(home, "state"), GSETTINGS_BACKEND="memory",
               QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    return env


def outside(kalvestro):
    missing = missing_tools()
    if missing:
        fail("missing " + "; ".join(missing))
    with tempfile.TemporaryDirectory(prefix="kalvestro-a11y-") as home:
        try:
            result = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, INSIDE,
                                     kalvestro], env=private_environment(home),
                                    timeout=WHOLE_RUN_S)
        except subprocess.TimeoutExpired:
            fail(f"the whole run took more than {WHOLE_RUN_S} s")
    return result.returncode


def wait_for(what, condition, pump=lambda: None):
    """condition() within the deadline, or a failure naming what was awaited."""
    end = time.monotonic() + DEADLINE_S
    while time.monotonic() < end:
        pump()
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    fail(f"no {what} within {DEADLINE_S} s")


Atspi = GLib = None  # imported once the tools are known to be there


class Session:
    """The processes of one run: X server, accessibility bus, window manager, the window."""

    def __init__(self):
        self.processes = []

    def start(self, *command, **kwargs):
        process = subprocess.Popen(command, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def start_x_server(self):
        read_end, write_end = os.pipe()
        self.start("Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        end = time.monotonic() + DEADLINE_S
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            fail("Xvfb did not report its display")
        os.environ["DISPLAY"] = ":" + number.decode().strip()

    def start_accessibility_bus(self):
        self.start("/usr/libexec/at-spi-bus-launcher", "--launch-immediately",
                   stderr=subprocess.DEVNULL)
        bus = ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
               "/org/a11y/bus"]

        def answers():
            return subprocess.run(bus + ["--method", "org.a11y.Bus.GetAddress"],
                                  capture_output=True, timeout=DEADLINE_S).returncode == 0

        wait_for("answer from the accessibility bus", answers)
        subprocess.run(bus + ["--method", "org.freedesktop.DBus.Properties.Set",
                              "org.a11y.Status", "IsEnabled", "<true>"],
                       check=True, capture_output=True, timeout=DEADLINE_S)


class Listener:
    """The name and description changes a screen reader is told of, with the text each one
    carries when it comes. Registered before the window starts, so that Qt sends them."""

    def __init__(self):
        self.heard = []
        self.listener = Atspi.EventListener.new(self.hear)
        for event in ("object:property-change:accessible-name",
                      "object:property-change:accessible-description"):
            self.listener.register(event)

    def hear(self, event):
        told = (event.source.get_name() if event.type.endswith("-name")
                else event.source.get_description())
        self.heard.append((event.source, event.type.rsplit("-", 1)[1], told))

    @staticmethod
    def pump():
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def told(self, source, kind):
        return [text for node, what, text in self.heard if node == source and what == kind]

    def await_told(self, source, kind, text):
        wait_for(f"{kind} change to {text!r}", lambda: text in self.told(source, kind), self.pump)


def extents(node):
    box = Atspi.Component.get_extents(node, Atspi.CoordType.WINDOW)
    return box.x, box.y, box.width, box.height


def has_state(node, state):
    return node.get_state_set().contains(state)


def descendants(node):
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        yield child
        yield from descendants(child)


def find_window():
    def window():
        desktop = Atspi.get_desktop(0)
        for app in (desktop.get_child_at_index(i) for i in range(desktop.get_child_count())):
            for top in (app.get_child_at_index(i) for i in range(app.get_child_count())):
                if top.get_name() == "Form1" and top.get_child_count() > 0:
                    return top
        return None

    return wait_for("window named Form1 on the accessibility bus", window)


class Window:
    """The window's nodes, found by role, name and position, as a screen reader finds them."""

    def __init__(self, top, listener):
        self.top = top
        self.listener = listener
        self.nodes = list(descendants(top))

    def find(self, role, name, rightmost=False):
        found = [n for n in self.nodes if n.get_role_name() == role and n.get_name() == name]
        if not found:
            fail(f"no {role} named {name!r}; there are {self.review_lines()}")
        return max(found, key=lambda n: extents(n)[0]) if rightmost else found[0]

    def display(self, caption):
        # The caption label and its blank display share a name; the display stands to its right.
        return self.find("label", caption, rightmost=True)

    def focus_on(self, node):
        self.listener.pump()
        if not has_state(node, Atspi.StateType.FOCUSED):
            Atspi.Component.grab_focus(node)
        self.await_focus(node)

    def await_focus(self, node):
        wait_for(f"focus on {node.get_role_name()} {node.get_name()!r}",
                 lambda: has_state(node, Atspi.StateType.FOCUSED), self.listener.pump)

    def type_into(self, entry, keys):
        self.focus_on(entry)
        xdotool("type", "--delay", "30", "--", keys)
        wait_for(f"{keys!r} in {entry.get_name()!r}",
                 lambda: Atspi.Text.get_text(entry, 0, -1) == keys, self.listener.pump)

    def press(self, button):
        action = button.get_action_iface()
        names = [action.get_action_name(i) for i in range(action.get_n_actions())]
        if "Press" not in names:
            fail(f"{button.get_name()!r} offers no Press action, only {names}")
        action.do_action(names.index("Press"))

    def review_lines(self):
        """What a flat review reads, line by line: the showing nodes, grouped into lines where
        they overlap by more than a quarter of the shorter height, each line left to right."""
        zones = []
        for node in self.nodes:
            if not has_state(node, Atspi.StateType.SHOWING):
                continue
            text = (Atspi.Text.get_text(node, 0, -1) if node.get_role_name() == "text"
                    else node.get_name())
            if text:
                zones.append((extents(node), text))
        lines = []
        for zone in sorted(zones, key=lambda z: z[0][1]):
            line = next((line for line in lines if all(same_line(zone, z) for z in line)), None)
            if line is None:
                lines.append([zone])
            else:
                line.append(zone)
        return [[text for _, text in sorted(line, key=lambda z: z[0][0])] for line in lines]


def same_line(a, b):
    (_, ya, _, ha), (_, yb, _, hb) = a[0], b[0]
    overlap = min(ya + ha, yb + hb) - max(ya, yb)
    return overlap > 0 and overlap / min(ha, hb) > 0.25


def xdotool(*args):
    try:
        subprocess.run(["xdotool", *args], check=True, timeout=DEADLINE_S, capture_output=True)
    except subprocess.TimeoutExpired:
        fail(f"xdotool {' '.join(args)} took more than {DEADLINE_S} s")


def expect(what, seen, wanted):
    if seen != wanted:
        fail(f"{what}: {seen!r}, wanted {wanted!r}")


def check_focus_order(window):
    """Tab goes through the controls in their order, and every stop is named."""
    picture_box = window.find("frame", "Sottomarino")
    stops = [window.find("push button", "calcolo var. ( q )"),
             window.find("push button", "calcolo var.  d "),
             window.find("text", "RC Sec."), window.find("text", "BW -banda Hz-"),
             window.find("text", "p(FA) impostato %"),
             window.find("push button", "calcolo var. p(Riv.)"),
             window.find("text", "Si/Ni dB"), picture_box, picture_box.get_child_at_index(0),
             window.find("push button", "Reset")]
    window.await_focus(stops[0])
    for stop in stops[1:]:
        xdotool("key", "Tab")
        window.await_focus(stop)
    xdotool("key", "Tab")
    window.await_focus(stops[0])
    unnamed = [f"{n.get_role_name()} at {extents(n)}" for n in window.nodes
               if has_state(n, Atspi.StateType.FOCUSABLE) and not n.get_name()]
    expect("focusable but unnamed", unnamed, [])
    expect("the picture", picture_box.get_child_at_index(0).get_name(), "Sottomarino")


def check_typical_use(window, heard):
    q, d, p = window.display("q ="), window.display("d ="), window.display("p(Riv.) =")
    window.type_into(window.find("text", "p(FA) impostato %"), "10")
    window.focus_on(window.find("push button", "calcolo var. ( q )"))
    xdotool("key", "space")
    heard.await_told(q, "name", "q = 1.29")
    window.type_into(window.find("text", "BW -banda Hz-"), "1000")
    window.type_into(window.find("text", "RC Sec."), "10")
    window.type_into(window.find("text", "Si/Ni dB"), "-20")
    window.press(window.find("push button", "calcolo var.  d "))
    heard.await_told(d, "name", "d = 2.")
    command4 = window.find("push button", "calcolo var. p(Riv.)")
    window.press(command4)
    heard.await_told(command4, "description", "in calcolo")
    heard.await_told(p, "name", "p(Riv.) = 54.95")
    wait_for("description of the served request emptied",
             lambda: heard.told(command4, "description")[-1:] == [""], heard.pump)
    expect("p(Riv.) display, as told", heard.told(p, "name")[-2:], ["p(Riv.) =", "p(Riv.) = 54.95"])
    expect("command4 description, as told", heard.told(command4, "description"),
           ["in calcolo", ""])
    expect("names read now", [q.get_name(), d.get_name(), p.get_name()],
           ["q = 1.29", "d = 2.", "p(Riv.) = 54.95"])
    return q, d, p


def check_review(window):
    lines = window.review_lines()
    expect("first line of the review", lines[0],
           ["    KALVESTRO:  p(Riv) = f [ BW; RC; S/N; p(FA) ]"])
    results = ["d =", "d = 2.", "q =", "q = 1.29", "p(Riv.) =", "p(Riv.) = 54.95"]
    if results not in lines:
        fail(f"no review line reads {results}: {lines}")
    # Each entry is read with its label, on its line or, where the layout staggers them, the next.
    for entry, label in (("1000", "BW -banda Hz-"), ("10", "RC   Sec."), ("-20", "Si/Ni dB "),
                         ("10", "p(FA) impostato %")):
        if not any(entry in line and label in line + after
                   for line, after in zip(lines, lines[1:] + [[]])):
            fail(f"{entry!r} is not read with {label!r}: {lines}")
    headings = ["Ingresso dati", "Impostazione p(FA)", "p(Riv.) di previsione"]
    buttons = ["calcolo var.  d ", "calcolo var. ( q )", "calcolo var. p(Riv.)"]
    if not (headings in lines and buttons in lines
            and lines.index(headings) < lines.index(buttons) < lines.index(results)):
        fail(f"headings, buttons and results are not read in that order: {lines}")


def check_reset(window, heard, displays):
    window.press(window.find("push button", "Reset"))
    for display, caption in zip(displays, ("q =", "d =", "p(Riv.) =")):
        heard.await_told(display, "name", caption)
        expect("name after Reset", display.get_name(), caption)


def inside(kalvestro):
    global Atspi, GLib
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
    warnings.simplefilter("ignore", DeprecationWarning)
    session = Session()
    try:
        session.start_x_server()
        session.start_accessibility_bus()
        session.start("openbox", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        heard = Listener()
        session.start(kalvestro, env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        window = Window(find_window(), heard)
        xdotool("search", "--sync", "--name", "^Form1$", "windowactivate", "--sync")
        check_focus_order(window)
        displays = check_typical_use(window, heard)
        check_review(window)
        check_reset(window, heard, displays)
    finally:
        session.stop()
    print("screen reader test: passed")
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == INSIDE:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        sys.exit(inside(sys.argv[2]))
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit(f"usage: {sys.argv[0]} KALVESTRO (got {sys.argv[1:]})")
    sys.exit(outside(os.path.abspath(sys.argv[1])))
