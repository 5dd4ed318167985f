"""A remote desktop session of mutter's, on its session bus, for wayland_test.py: what a user sees
(a screen cast over PipeWire, one frame a screenshot) and types (key symbols). One command a line
on stdin, "ok" or "error: ..." a line on stdout:
  scale S      the monitor at scale S (its logical size the mode's over S)
  shot PATH    the screen as a PNG
  keys K...    each key symbol (a number) pressed and released
usage: mutter_remote.py (in mutter's session: DBUS_SESSION_BUS_ADDRESS, PipeWire running)
"""

import os
import sys
import time

import gi

gi.require_version("Gst", "1.0")
gi.require_version("GstApp", "1.0")
from gi.repository import Gio, GLib, Gst, GstApp  # noqa: E402,F401 (GstApp: the sink's methods)
from PIL import Image  # noqa: E402

BUS = Gio.bus_get_sync(Gio.BusType.SESSION)
REMOTE = "org.gnome.Mutter.RemoteDesktop"
CAST = "org.gnome.Mutter.ScreenCast"
DISPLAY = "org.gnome.Mutter.DisplayConfig"
SECONDS = 30 * max(1.0, os.getloadavg()[0] / os.cpu_count())
FIRST_WAIT_SECONDS = 2
SHIFT = 0xFFE1
# Screen-cast sessions tried before giving up: on a loaded machine mutter's stream and the reader
# now and then fail to agree a format ("not-negotiated"), which no reconnection of that stream
# mends, while a new session's stream agrees.
CAST_ATTEMPTS = 3


class StreamRefused(RuntimeError):
    """The screen cast's stream failed to agree a format with its reader."""


def call(name, path, interface, method, arguments=None, answer=None):
    reply = BUS.call_sync(name, path, interface, method, arguments,
                          GLib.VariantType(answer) if answer else None, Gio.DBusCallFlags.NONE,
                          int(SECONDS * 1000), None)
    return reply.unpack() if reply else None


def wait_for_name(name):
    end = time.monotonic() + SECONDS
    while not call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                   "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")[0]:
        if time.monotonic() > end:
            raise RuntimeError(f"{name} did not appear on the session bus")
        time.sleep(0.1)


class Session:
    def __init__(self):
        for name in (REMOTE, CAST, DISPLAY):
            wait_for_name(name)
        (self.remote,) = call(REMOTE, "/org/gnome/Mutter/RemoteDesktop", REMOTE, "CreateSession",
                              answer="(o)")
        (identity,) = call(REMOTE, self.remote, "org.freedesktop.DBus.Properties", "Get",
                           GLib.Variant("(ss)", (REMOTE + ".Session", "SessionId")), "(v)")
        (cast,) = call(CAST, "/org/gnome/Mutter/ScreenCast", CAST, "CreateSession",
                       GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                                 GLib.Variant("s", identity)},)), "(o)")
        (stream,) = call(CAST, cast, CAST + ".Session", "RecordMonitor",
                         GLib.Variant("(sa{sv})", ("", {})), "(o)")
        nodes = []
        BUS.signal_subscribe(CAST, CAST + ".Stream", "PipeWireStreamAdded", stream, None,
                             Gio.DBusSignalFlags.NONE,
                             lambda *signal: nodes.append(signal[5].unpack()[0]))
        call(REMOTE, self.remote, REMOTE + ".Session", "Start")
        context = GLib.MainContext.default()
        end = time.monotonic() + SECONDS
        while not nodes:
            if time.monotonic() > end:
                raise RuntimeError("mutter's screen cast gave no PipeWire stream")
            context.iteration(False)
            time.sleep(0.01)
        # One stream for the whole run, its latest frame kept: mutter sends a frame when the
        # screen changes, and a reader that connects for each screenshot may wait for one long.
        Gst.init(None)
        self.pipeline = Gst.parse_launch(
            f"pipewiresrc path={nodes[0]} always-copy=true ! videoconvert ! "
            "video/x-raw,format=RGBx ! appsink name=sink max-buffers=1 drop=true sync=false")
        self.sink = self.pipeline.get_by_name("sink")
        self.pipeline.set_state(Gst.State.PLAYING)
        self.latest = None
        self.first_frame()

    def first_frame(self):
        """Waits for the stream's first frame, connecting it again while none comes: on a busy
        machine the connection may be made before the session's PipeWire links it."""
        end = time.monotonic() + SECONDS
        wait = FIRST_WAIT_SECONDS
        while self.latest is None:
            self.latest = self.sink.try_pull_sample(int(wait * Gst.SECOND))
            if self.latest is None:
                message = self.pipeline.get_bus().pop_filtered(Gst.MessageType.ERROR)
                why = ": {}: {}".format(*message.parse_error()) if message else ""
                if "not-negotiated" in why:
                    self.end()
                    raise StreamRefused("mutter's screen cast sent no frame" + why)
                if time.monotonic() > end:
                    raise RuntimeError("mutter's screen cast sent no frame" + why)
                # Each time longer: a connection still being made is not cut short for ever.
                wait *= 2
                self.pipeline.set_state(Gst.State.NULL)
                self.pipeline.set_state(Gst.State.PLAYING)
        # The session's keyboard comes into being with its first key, which the window does not
        # get: a Shift, which types nothing, before any key of the test's.
        self.keys(SHIFT)

    def end(self):
        self.pipeline.set_state(Gst.State.NULL)
        call(REMOTE, self.remote, REMOTE + ".Session", "Stop")

    def scale(self, scale):
        serial, monitors, _, _ = call(DISPLAY, "/org/gnome/Mutter/DisplayConfig", DISPLAY,
                                      "GetCurrentState", answer="(ua((ssss)a(siiddada{sv})a{sv})"
                                      "a(iiduba(ssss)a{sv})a{sv})")
        (connector, *_), modes, _ = monitors[0]
        mode = next(m for m in modes if m[6].get("is-current"))
        call(DISPLAY, "/org/gnome/Mutter/DisplayConfig", DISPLAY, "ApplyMonitorsConfig",
             GLib.Variant("(uua(iiduba(ssa{sv}))a{sv})",
                          (serial, 1, [(0, 0, float(scale), 0, True, [(connector, mode[0], {})])],
                           {})))

    def shot(self, path):
        while True:
            sample = self.sink.try_pull_sample(0)
            if sample is None:
                break
            self.latest = sample
        structure = self.latest.get_caps().get_structure(0)
        size = (structure.get_value("width"), structure.get_value("height"))
        buffer = self.latest.get_buffer()
        data = buffer.extract_dup(0, buffer.get_size())
        Image.frombytes("RGBX", size, data).convert("RGB").save(path)

    def keys(self, *symbols):
        for symbol in symbols:
            for pressed in (True, False):
                call(REMOTE, self.remote, REMOTE + ".Session", "NotifyKeyboardKeysym",
                     GLib.Variant("(ub)", (int(symbol), pressed)))


def started_session():
    for attempt in range(1, CAST_ATTEMPTS + 1):
        try:
            return Session()
        except StreamRefused:
            if attempt == CAST_ATTEMPTS:
                raise


def main():
    session = started_session()
    print("ok", flush=True)
    for line in sys.stdin:
        command, *arguments = line.split()
        try:
            getattr(session, command)(*arguments)
            print("ok", flush=True)
        except Exception as error:  # told to the test, which fails with it
            print(f"error: {error}", flush=True)


if __name__ == "__main__":
    main()
