"""The window as a screen reader gets it: the tree, the names and the events, over AT-SPI.

Starts kalvestro on its own X server (Xvfb, with openbox) under a private D-Bus session with the
accessibility bus enabled, drives the typical use with keys typed through X and with AT-SPI
actions, and checks what a screen reader can read and is told. What Orca speaks of itself, with
the focus elsewhere, is a notification told as showing, read as it is told: it drops the name
changes of labels and fails on Qt's description changes.

usage: screen_reader_test.py KALVESTRO
"""

import os
import shutil
import signal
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
BASE_DEADLINE_S = 20
# The inner run ends itself, cleaning up, before the outer one gives up on it.
BASE_INNER_RUN_S = 150
BASE_WHOLE_RUN_S = 180
INSIDE = "--inside-session-bus"
# A request served by one tick and made again at once is pending for most of the next second; a
# reading slower than that, however unlikely, is made again rather than failed.
PENDING_READINGS = 5
DECIMAL_POINT_HINT = "il separatore decimale \u00e8 il punto '.'"


def scaled(base_s):
    """A deadline: the base, longer in proportion as the machine is busier than it has
    processors."""
    return base_s * max(1.0, os.getloadavg()[0] / os.cpu_count())


def fail(message):
    sys.exit(f"screen reader test: FAILED: {message}")


def missing_tools():
    missing = [f"{tool} (package {package})" for tool, package in TOOLS.items()
               if shutil.which(tool) is None]
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi  # noqa: F401
    except (ImportError, ValueError) as error:
        missing.append(f"the AT-SPI bindings for {sys.executable}, {error} (package "
                       "python3-pyatspi, with python3-gi and gir1.2-atspi-2.0)")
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
            whole_run_s = scaled(BASE_WHOLE_RUN_S)
            result = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, INSIDE,
                                     kalvestro], env=private_environment(home),
                                    timeout=whole_run_s)
        except subprocess.TimeoutExpired:
            fail(f"the whole run took more than {whole_run_s:.0f} s")
    return result.returncode


def wait_for(what, condition, pump=lambda: None):
    """condition() within the deadline, or a failure naming what was awaited (what() if it is
    a function, for the state at the end)."""
    deadline_s = scaled(BASE_DEADLINE_S)
    end = time.monotonic() + deadline_s
    while time.monotonic() < end:
        pump()
        value = condition()
        if value:
            return value
        time.sleep(0.02)
    fail(f"no {what() if callable(what) else what} within {deadline_s:.0f} s")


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
        # Without -noreset the server starts afresh whenever its last client leaves, as the
        # accessibility bus launcher does, and drops whoever connects meanwhile.
        self.start("Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", "-noreset", pass_fds=(write_end,),
                   stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        end = time.monotonic() + scaled(BASE_DEADLINE_S)
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            fail("Xvfb did not report its display")
        os.environ["DISPLAY"] = ":" + number.decode().strip()

    def start_window_manager(self):
        self.start("openbox", stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Until it manages the screen, a window cannot be activated.
        wait_for("window manager", lambda: xdotool("get_desktop", check=False))

    def start_accessibility_bus(self):
        self.start("/usr/libexec/at-spi-bus-launcher", "--launch-immediately",
                   stderr=subprocess.DEVNULL)

        def call(destination, path, method, *args):
            return subprocess.run(["gdbus", "call", "--session", "--dest", destination,
                                   "--object-path", path, "--method", method, *args],
                                  capture_output=True, text=True, timeout=scaled(BASE_DEADLINE_S))

        # Asked before the launcher holds its name, the session bus would start a second one.
        wait_for("accessibility bus launcher on the session bus",
                 lambda: "true" in call("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                        "org.freedesktop.DBus.NameHasOwner", "org.a11y.Bus").stdout)
        bus = ("org.a11y.Bus", "/org/a11y/bus")
        wait_for("answer from the accessibility bus",
                 lambda: call(*bus, "org.a11y.Bus.GetAddress").returncode == 0)
        if call(*bus, "org.freedesktop.DBus.Properties.Set", "org.a11y.Status", "IsEnabled",
                "<true>").returncode != 0:
            fail("the accessibility bus could not be enabled")


class Listener:
    """The name and description changes a screen reader is told of, and what it speaks: the
    notifications told as showing. Registered before the window starts, so that Qt sends them.
    The events carry no text: as a screen reader does, the test reads the node once told, and its
    readings are never cached (see Window)."""

    def __init__(self):
        self.heard = []
        self.shown = []  # the nodes told to have begun showing, in order
        self.spoken = []  # the names of the notifications among them, read as told
        self.listener = Atspi.EventListener.new(self.hear)
        for event in ("object:property-change:accessible-name",
                      "object:property-change:accessible-description",
                      "object:state-changed:showing"):
            self.listener.register(event)

    def hear(self, event):
        if event.type == "object:state-changed:showing":
            if event.detail1:
                self.shown.append(event.source)
                if event.source.get_role_name() == "notification":
                    self.spoken.append(event.source.get_name())
            return
        self.heard.append((event.source, event.type.rsplit("-", 1)[1]))

    @staticmethod
    def pump():
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def count(self, source, kind):
        self.pump()
        return sum(1 for node, what in self.heard if node == source and what == kind)


def reading(node, kind):
    return node.get_name() if kind == "name" else node.get_description()


class Mark:
    """The changes told of each node, and what a screen reader spoke, since the mark was set."""

    def __init__(self, heard, *nodes):
        self.heard = heard
        self.start = {(node, kind): heard.count(node, kind) for node in nodes
                      for kind in ("name", "description")}
        self.spoken_start = len(heard.spoken)

    def spoken(self):
        self.heard.pump()
        return self.heard.spoken[self.spoken_start:]

    def await_spoken(self, wanted):
        """As many announcements as wanted since the mark, and those the ones wanted."""
        wait_for(lambda: f"announcements {wanted!r} (spoken: {self.spoken()!r})",
                 lambda: len(self.spoken()) >= len(wanted))
        expect("spoken", self.spoken(), wanted)

    def told(self, node, kind):
        return self.heard.count(node, kind) - self.start[node, kind]

    def await_told(self, node, kind, text, times=1):
        """At least times changes of node told since the mark, and node reading text."""
        def done():
            return self.told(node, kind) >= times and reading(node, kind) == text

        wait_for(lambda: f"{kind} of {node.get_role_name()} told as {text!r} ({times} change(s)"
                 f" wanted, {self.told(node, kind)} told, reading {reading(node, kind)!r})",
                 done, self.heard.pump)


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
        # Every reading goes to the window: a cached one could predate a change not yet told.
        application = top.get_application()
        application.set_cache_mask(Atspi.Cache.NONE)
        application.clear_cache()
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


def xdotool(*args, check=True):
    """Whether xdotool did as asked; a failure, if it was to."""
    deadline_s = scaled(BASE_DEADLINE_S)
    try:
        result = subprocess.run(["xdotool", *args], timeout=deadline_s, capture_output=True,
                                text=True)
    except subprocess.TimeoutExpired:
        fail(f"xdotool {' '.join(args)} took more than {deadline_s:.0f} s")
    if check and result.returncode != 0:
        fail(f"xdotool {' '.join(args)}: {result.stderr.strip()}")
    return result.returncode == 0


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
    command1 = window.find("push button", "calcolo var. ( q )")
    command4 = window.find("push button", "calcolo var. p(Riv.)")
    expect("descriptions before use", [command1.get_description(), command4.get_description()],
           ["", ""])
    whole_use = Mark(heard, q, d, p)
    window.type_into(window.find("text", "p(FA) impostato %"), "10")
    window.focus_on(command1)
    mark = Mark(heard, q, command1)
    xdotool("key", "space")
    mark.await_told(q, "name", "q = 1.29")
    # Busy and idle again within the click, and not spoken.
    mark.await_told(command1, "description", "", times=2)
    mark.await_spoken(["q = 1.29"])
    window.type_into(window.find("text", "BW -banda Hz-"), "1000")
    window.type_into(window.find("text", "RC Sec."), "10")
    window.type_into(window.find("text", "Si/Ni dB"), "-20")
    mark = Mark(heard, d)
    window.press(window.find("push button", "calcolo var.  d "))
    mark.await_told(d, "name", "d = 2.")
    mark.await_spoken(["d = 2."])
    # Told busy, then idle: the request is served by a tick, which the next request follows.
    mark = Mark(heard, p, command4)
    window.press(command4)
    mark.await_told(command4, "description", "", times=2)
    mark.await_told(p, "name", "p(Riv.) = 54.95")
    mark.await_spoken(["in calcolo", "p(Riv.) = 54.95"])
    # The tick's changes are the last of the use: every earlier one has been told by now. The q
    # click blanks p(Riv.) and shows q, the d click shows d, the p(Riv.) click blanks p(Riv.) and
    # its tick shows it: one name change each, not one for the blanking and one for the value.
    expect("name changes told of q, d and p(Riv.) over the use",
           [whole_use.told(node, "name") for node in (q, d, p)], [1, 1, 3])
    # Each result spoken once, and the request as it is made; no blanking.
    expect("spoken over the use", whole_use.spoken(),
           ["q = 1.29", "d = 2.", "in calcolo", "p(Riv.) = 54.95"])
    check_pending_request(window, heard, command4, p)
    expect("names read now", [q.get_name(), d.get_name(), p.get_name()],
           ["q = 1.29", "d = 2.", "p(Riv.) = 54.95"])
    return q, d, p


def check_pending_request(window, heard, command4, p):
    """A request made just after a tick: told and read as pending, then as served."""
    for _ in range(PENDING_READINGS):
        mark = Mark(heard, p, command4)
        window.press(command4)
        wait_for("the request told", lambda: mark.told(command4, "description") >= 1, heard.pump)
        pending = (command4.get_description(), p.get_name())
        mark.await_told(command4, "description", "", times=2)
        # The display blanked while pending and its value again once served: two changes, both
        # told before the request's end is.
        mark.await_told(p, "name", "p(Riv.) = 54.95", times=2)
        expect("name changes told of p(Riv.) for one request", mark.told(p, "name"), 2)
        mark.await_spoken(["in calcolo", "p(Riv.) = 54.95"])
        # The name is read last: blank, the tick had not come when the description was read.
        if pending[1] != "p(Riv.) = 54.95":
            break
    expect("command4 description and p(Riv.) while pending", pending,
           ("in calcolo", "p(Riv.) ="))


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
    mark = Mark(heard, *displays)
    window.press(window.find("push button", "Reset"))
    for display, caption in zip(displays, ("q =", "d =", "p(Riv.) =")):
        mark.await_told(display, "name", caption)


def check_comma_hint(window, heard):
    """A typed comma is dropped, and a notification says why at once: a screen reader speaks one
    as it is told it shows. The entry's description says it too; the next key takes both away."""
    entry = window.find("text", "BW -banda Hz-")

    def showing_hints():
        return [node for node in descendants(window.top) if node.get_name() == DECIMAL_POINT_HINT
                and has_state(node, Atspi.StateType.SHOWING)]

    def told_notifications():
        heard.pump()
        return [node for node in heard.shown if node.get_role_name() == "notification"
                and node.get_name() == DECIMAL_POINT_HINT]

    expect("hints showing before a comma", showing_hints(), [])
    window.focus_on(entry)
    mark = Mark(heard, entry)
    xdotool("type", "--delay", "30", "--", "2,")
    wait_for("notification told as showing", told_notifications)
    mark.await_told(entry, "description", DECIMAL_POINT_HINT)
    expect("the entry's text", Atspi.Text.get_text(entry, 0, -1), "2")
    expect("hints showing", [node.get_role_name() for node in showing_hints()], ["notification"])
    mark = Mark(heard, entry)
    xdotool("type", "--", "5")
    mark.await_told(entry, "description", "")
    wait_for("hint gone", lambda: not showing_hints())
    expect("the entry's text", Atspi.Text.get_text(entry, 0, -1), "25")


def inside(kalvestro):
    global Atspi, GLib
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
    warnings.simplefilter("ignore", DeprecationWarning)
    # Ended from outside or by its own clock, it still stops every process it started.
    signal.signal(signal.SIGTERM, lambda number, _: fail(f"ended by signal {number}"))
    inner_run_s = round(scaled(BASE_INNER_RUN_S))
    signal.signal(signal.SIGALRM, lambda *_: fail(f"the run took more than {inner_run_s} s"))
    signal.alarm(inner_run_s)
    session = Session()
    try:
        session.start_x_server()
        session.start_accessibility_bus()
        session.start_window_manager()
        heard = Listener()
        session.start(kalvestro, env=dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        window = Window(find_window(), heard)
        xdotool("search", "--sync", "--name", "^Form1$", "windowactivate", "--sync")
        wait_for("active Form1", lambda: has_state(window.top, Atspi.StateType.ACTIVE))
        check_focus_order(window)
        displays = check_typical_use(window, heard)
        check_review(window)
        reset = Mark(heard)
        check_reset(window, heard, displays)
        check_comma_hint(window, heard)
        # Reset calculates nothing: the hint is the first thing spoken since.
        expect("spoken since Reset", reset.spoken(), [DECIMAL_POINT_HINT])
    finally:
        session.stop()
    print("screen reader test: passed")
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == INSIDE:
        sys.exit(inside(sys.argv[2]))
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        sys.exit(f"usage: {sys.argv[0]} KALVESTRO (got {sys.argv[1:]})")
    sys.exit(outside(os.path.abspath(sys.argv[1])))
