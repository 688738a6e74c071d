#!/usr/bin/python3
"""GUI tests of the real program under Xvfb and a session bus. One case per process:

    gui_test.py CASE

Needs DISPLAY and DBUS_SESSION_BUS_ADDRESS (xvfb-run -a ... dbus-run-session -- ctest -L gui), and
TESSARUNE_TEST_BIN (the test build of the program) and TESSARUNE_TEST_APP_ID in the environment.
The test build opens the local origin and answers com.tessarune.TestHooks calls on the bus."""
import http.server
import json
import os
import signal
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import time

from gi.repository import Gio, GLib

HERE = os.path.dirname(os.path.abspath(__file__))
BIN = os.environ.get("TESSARUNE_TEST_BIN", "")
APP_ID = os.environ.get("TESSARUNE_TEST_APP_ID", "")
HOOKS_PATH = "/com/tessarune/TestHooks"
HOOKS_IFACE = "com.tessarune.TestHooks"
START_URL = "tessarune://localhost/"
# Every wait ends as soon as its condition holds; its limit only has to outlast a busy machine, where the web
# engine may take minutes to load the workspace. Checks that something stays as it is are not stretched.
PATIENCE = float(os.environ.get("TESSARUNE_GUI_PATIENCE", "4"))


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=20.0, interval=0.05):
    """Polls probe() until it returns a true value, which is returned."""
    deadline = time.monotonic() + timeout * PATIENCE
    last = None
    while time.monotonic() < deadline:
        try:
            last = probe()
            if last:
                return last
        except GLib.Error as e:  # not on the bus yet, or the call failed: try again
            last = e.message
        time.sleep(interval)
    raise Failure(f"timed out waiting for {what} (last: {last!r})")


def stays(what, probe, duration=1.0, interval=0.05):
    """Checks that probe() stays true for the whole duration."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        check(probe(), f"{what} changed")
        time.sleep(interval)


class Session:
    """One program under test with its window manager, its tray host and its own data folders."""

    def __init__(self, watcher=True):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.tmp = tempfile.mkdtemp(prefix="tessarune-gui-")
        self.env = dict(os.environ)
        for var, sub in (("XDG_DATA_HOME", "data"), ("XDG_CACHE_HOME", "cache"), ("XDG_CONFIG_HOME", "config")):
            self.env[var] = os.path.join(self.tmp, sub)
            os.makedirs(self.env[var])
        self.procs = []
        self.wm = self._spawn(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the window manager", lambda: subprocess.run(["wmctrl", "-m"], capture_output=True).returncode == 0)
        self.watcher = None
        if watcher:
            self.watcher = self._spawn([sys.executable, os.path.join(HERE, "sni_watcher.py")], stdout=subprocess.PIPE,
                                       text=True)
            check(self.watcher.stdout.readline().strip() == "ready", "the tray watcher did not start")
        self.app = None
        self.lines = []

    def _spawn(self, argv, **kw):
        p = subprocess.Popen(argv, env=self.env, **kw)
        self.procs.append(p)
        return p

    def start_app(self, binary=None):
        self.app = self._spawn([binary or BIN], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, args=(self.app.stdout,), daemon=True).start()
        threading.Thread(target=self._read, args=(self.app.stderr,), daemon=True).start()
        wait_for("window main to load", lambda: self.state("main")["loads"] >= 1)
        return self.app

    def stub_default_handler(self):
        """Makes a stub the default application for https, http and tel addresses (before start_app); returns
        the file to which it appends each address it is asked to open."""
        out = os.path.join(self.tmp, "opened.txt")
        stub = os.path.join(self.tmp, "stub-handler")
        with open(stub, "w") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> {out}\n")
        os.chmod(stub, 0o755)
        apps = os.path.join(self.env["XDG_DATA_HOME"], "applications")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "tsr-stub.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Stub\nExec=" + stub + " %u\n"
                    "MimeType=x-scheme-handler/https;x-scheme-handler/http;x-scheme-handler/tel;\nNoDisplay=true\n")
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\n" + "".join(
                f"x-scheme-handler/{k}=tsr-stub.desktop\n" for k in ("https", "http", "tel")))
        return out

    def _read(self, stream):
        for line in stream:
            self.lines.append(line.rstrip("\n"))

    def call(self, dest, path, iface, method, args=None, reply=None, timeout=10000):
        return self.bus.call_sync(dest, path, iface, method, args, GLib.VariantType(reply) if reply else None,
                                  Gio.DBusCallFlags.NONE, int(timeout * PATIENCE), None).unpack()

    def hooks(self, method, args=None, reply=None):
        return self.call(APP_ID, HOOKS_PATH, HOOKS_IFACE, method, args, reply)

    def state(self, label):
        exists, visible, width, height, loads, title, uri = self.hooks(
            "WindowState", GLib.Variant("(s)", (label,)), "(bbiiuss)")
        return dict(exists=exists, visible=visible, width=width, height=height, loads=loads, title=title, uri=uri)

    def eval(self, label, script):
        """Runs script as the body of an async function in the page; returns its result as JSON."""
        return self.hooks("Eval", GLib.Variant("(ss)", (label, script)), "(s)")[0]

    def labels(self):
        return sorted(self.hooks("Labels", None, "(as)")[0])

    def x_windows(self, title):
        """Top-level X windows with exactly this title, as (id, width, height), as the window manager sees them."""
        out = subprocess.run(["wmctrl", "-lG"], capture_output=True, text=True).stdout
        found = []
        for line in out.splitlines():
            parts = line.split(None, 7)
            if len(parts) == 8 and parts[7] == title:
                found.append((parts[0], int(parts[4]), int(parts[5])))
        return found

    def iconic(self, xid):
        """Whether the window manager has minimised the X window (ICCCM IconicState)."""
        out = subprocess.run(["xprop", "-id", xid, "WM_STATE"], capture_output=True, text=True).stdout
        return "Iconic" in out

    def active_window(self):
        out = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True).stdout.strip()
        return int(out) if out else None

    def close_window(self, title):
        # Like the close button: the window manager asks the window to close.
        subprocess.run(["wmctrl", "-F", "-c", title], check=True)

    def tray_item(self):
        items = wait_for("a registered tray item", lambda: self.call(
            "org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher", "org.freedesktop.DBus.Properties", "Get",
            GLib.Variant("(ss)", ("org.kde.StatusNotifierWatcher", "RegisteredStatusNotifierItems")), "(v)")[0])
        check(len(items) == 1, f"one tray item expected, got {items}")
        service = items[0]
        if "/" not in service:
            return service, "/StatusNotifierItem"
        name, path = service.split("/", 1)
        return name, "/" + path

    def tray_property(self, name):
        dest, path = self.tray_item()
        return self.call(dest, path, "org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", name)), "(v)")[0]

    def tray_method(self, method, x=0, y=0):
        dest, path = self.tray_item()
        self.call(dest, path, "org.kde.StatusNotifierItem", method, GLib.Variant("(ii)", (x, y)))

    def menu_items(self):
        """(id, label, enabled) of the exported tray menu's top-level items."""
        dest, _ = self.tray_item()
        menu_path = self.tray_property("Menu")
        _, layout = self.call(dest, menu_path, "com.canonical.dbusmenu", "GetLayout",
                              GLib.Variant("(iias)", (0, -1, [])), "(u(ia{sv}av))")
        items = []
        for child in layout[2]:
            item_id, props, _ = child
            items.append((item_id, props.get("label"), props.get("enabled", True), props.get("visible", True)))
        return dest, menu_path, items

    def choose_menu_item(self, label):
        dest, menu_path, items = self.menu_items()
        ids = [i for i, text, _, _ in items if text == label]
        check(len(ids) == 1, f"menu item {label!r} not found in {items}")
        self.call(dest, menu_path, "com.canonical.dbusmenu", "Event",
                  GLib.Variant("(isvu)", (ids[0], "clicked", GLib.Variant("i", 0), 0)))

    def wait_exit(self, proc, timeout=15):
        try:
            return proc.wait(timeout=timeout * PATIENCE)
        except subprocess.TimeoutExpired:
            raise Failure("the program did not end")

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()
        shutil.rmtree(self.tmp, ignore_errors=True)


def hide_main(s):
    s.close_window("Tessarune")
    wait_for("main to be hidden", lambda: not s.state("main")["visible"])
    wait_for("the X window to be unmapped", lambda: not s.x_windows("Tessarune"))


def mark_page(s):
    # Survives only while the page is not reloaded.
    check(s.eval("main", "window.__tessaruneMark = 'kept'; return 1") == "1", "could not mark the page")


def page_kept(s):
    return s.eval("main", "return window.__tessaruneMark || 'gone'") == '"kept"'


# Asks for the camera and the microphone; answers ['granted', kinds] or [error name, []].
CAPTURE = """
  try {
    const stream = await navigator.mediaDevices.getUserMedia({audio: true, video: true});
    const kinds = stream.getTracks().map((t) => t.kind).sort();
    stream.getTracks().forEach((t) => t.stop());
    return ['granted', kinds];
  } catch (e) {
    return [e.name, []];
  }"""


class PageServer:
    """A page on loopback, /frame, that answers a message with its capture results."""

    def __init__(self):
        # The frame answers its own capture and that of a blank frame it makes, which shares its origin.
        frame = ("<script>const capture = async (w) => { const navigator = w.navigator, DOMException = w.DOMException; "
                 + CAPTURE + "}; addEventListener('message', async () => { const blank = document.createElement('iframe');"
                 " document.body.appendChild(blank); parent.postMessage(JSON.stringify("
                 "[await capture(window), await capture(blank.contentWindow)]), '*'); });</script>")

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                body = {"/frame": frame}.get(self.path)
                self.send_response(200 if body else 404)
                self.send_header("Content-Type", "text/html")
                self.end_headers()
                self.wfile.write((body or "").encode())

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.port = self.server.server_address[1]
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def url(self, host, path):
        return f"http://{host}:{self.port}{path}"

    def stop(self):
        self.server.shutdown()


# --- cases ---

def case_window_opens(s):
    s.start_app()
    st = s.state("main")
    check(st["visible"], "main is not visible")
    check(st["title"] == "Tessarune", f"title {st['title']!r}")
    check((st["width"], st["height"]) == (1600, 900), f"size {st['width']}x{st['height']}")
    check(st["uri"] == START_URL, f"address {st['uri']!r}")
    wins = wait_for("one X window titled Tessarune", lambda: s.x_windows("Tessarune"))
    check(len(wins) == 1, f"X windows titled Tessarune: {wins}")
    check(wins[0][1:] == (1600, 900), f"X window size {wins[0][1:]}")
    # Launchers match the window to the installed desktop entry (StartupWMClass) by its class: the identifier.
    wm_class = subprocess.run(["xprop", "-id", wins[0][0], "WM_CLASS"], capture_output=True, text=True).stdout
    check(wm_class.strip() == f'WM_CLASS(STRING) = "{APP_ID}", "{APP_ID}"', f"window class {wm_class!r}")
    check(s.labels() == ["main"], f"windows {s.labels()}")
    # The page came from the embedded table through the local origin.
    check(s.eval("main", "return document.readyState") == '"complete"', "page not complete")
    check(s.eval("main", "return location.origin") == '"tessarune://localhost"', "origin")
    check(s.eval("main", "return window.isSecureContext") == "true", "the local origin is not a secure context")
    # Every answer of the local origin: status 200, its content type, open to other origins.
    for path, kind in (("/", "text/html"), ("/privacy", "text/html"), ("/no/such/route", "text/html")) + (
            (("SCRIPT", "javascript"),)):
        script = """
            const src = document.querySelector('script[src]');
            const path = %s === 'SCRIPT' ? (src ? new URL(src.src).pathname : '/') : %s;
            const r = await fetch(path);
            return [r.status, r.headers.get('content-type'), r.headers.get('access-control-allow-origin'),
                    (await r.text()).length > 0].join(' ');""" % (repr(path), repr(path))
        status, ctype, acao, nonempty = s.eval("main", script).strip('"').split(" ")
        check(status == "200" and kind in ctype and acao == "*" and nonempty == "true",
              f"answer for {path}: {status} {ctype} {acao} {nonempty}")
    check(any(f"load-finished main {START_URL}" in l for l in s.lines), "no load-finished line")
    data_dir = os.path.join(s.env["XDG_DATA_HOME"], APP_ID)
    check(os.path.isdir(data_dir), "no private data folder")
    check(stat.S_IMODE(os.stat(data_dir).st_mode) == 0o700, "data folder is not 0700")


def case_close_hides(s):
    app = s.start_app()
    hide_main(s)
    stays("the process", lambda: app.poll() is None, 1.5)
    st = s.state("main")
    check(st["exists"] and not st["visible"], f"main after close: {st}")
    check(s.tray_item(), "the tray item went away")


def case_tray_activate_shows(s):
    s.start_app()
    mark_page(s)
    hide_main(s)
    s.tray_method("Activate", 10, 10)
    wait_for("main to be shown", lambda: s.state("main")["visible"])
    wait_for("the X window to be mapped", lambda: s.x_windows("Tessarune"))
    check(page_kept(s), "the page was reloaded")
    check(s.state("main")["loads"] == 1, "the page loaded again")


def case_tray_menu_show(s):
    s.start_app()
    mark_page(s)
    hide_main(s)
    s.choose_menu_item("Show Tessarune")
    wait_for("main to be shown", lambda: s.state("main")["visible"])
    check(page_kept(s), "the page was reloaded")


def case_tray_item_properties(s):
    s.start_app()
    check(s.tray_property("ToolTip")[2] == "Tessarune", "tooltip")
    check(s.tray_property("ItemIsMenu") is False, "menu on left click must be off")
    pixmaps = s.tray_property("IconPixmap")
    check(len(pixmaps) == 1 and pixmaps[0][0:2] == (32, 32) and len(pixmaps[0][2]) == 4096, "icon pixmap")
    _, _, items = s.menu_items()
    check([(text, enabled, visible) for _, text, enabled, visible in items] ==
          [("Show Tessarune", True, True), ("Quit", True, True)], f"menu {items}")
    # Secondary and context clicks leave window main alone.
    s.tray_method("SecondaryActivate")
    hide_main(s)
    s.tray_method("SecondaryActivate")
    stays("main hidden", lambda: not s.state("main")["visible"], 1.0)


def case_quit_from_menu(s):
    app = s.start_app()
    s.choose_menu_item("Quit")
    check(s.wait_exit(app) == 0, f"exit status {app.returncode}")


def case_quit_while_hidden(s):
    app = s.start_app()
    hide_main(s)
    s.choose_menu_item("Quit")
    check(s.wait_exit(app) == 0, f"exit status {app.returncode}")


def case_second_launch_while_hidden(s):
    app = s.start_app()
    mark_page(s)
    hide_main(s)
    second = subprocess.run([BIN], env=s.env, capture_output=True, timeout=30)
    check(second.returncode == 0, f"second launch ended with {second.returncode}")
    wait_for("main to be shown", lambda: s.state("main")["visible"])
    wait_for("the X window to be mapped", lambda: s.x_windows("Tessarune"))
    check(page_kept(s), "the page was reloaded")
    check(s.labels() == ["main"], f"windows {s.labels()}")
    check(app.poll() is None, "the first instance ended")


def case_second_launch_while_minimized(s):
    app = s.start_app()
    mark_page(s)
    (xid, _, _), = wait_for("the X window", lambda: s.x_windows("Tessarune"))
    subprocess.run(["xdotool", "windowminimize", xid], check=True)
    wait_for("main to be minimised", lambda: s.iconic(xid))
    second = subprocess.run([BIN], env=s.env, capture_output=True, timeout=30)
    check(second.returncode == 0, f"second launch ended with {second.returncode}")
    wait_for("main to be restored", lambda: not s.iconic(xid))
    wait_for("main to have the focus", lambda: s.active_window() == int(xid, 16))
    check(page_kept(s), "the page was reloaded")
    check(s.labels() == ["main"], f"windows {s.labels()}")
    check(app.poll() is None, "the first instance ended")


def case_second_launch_while_visible(s):
    app = s.start_app()
    mark_page(s)
    before = (s.state("main"), s.x_windows("Tessarune"), s.labels())
    second = subprocess.run([BIN], env=s.env, capture_output=True, timeout=30)
    check(second.returncode == 0, f"second launch ended with {second.returncode}")
    stays("the program's windows", lambda: (s.state("main"), s.x_windows("Tessarune"), s.labels()) == before, 1.0)
    check(page_kept(s), "the page was reloaded")
    check(app.poll() is None, "the first instance ended")


def case_meeting_window_closes(s):
    app = s.start_app()
    mark_page(s)
    before = s.state("main")
    s.hooks("OpenWindow", GLib.Variant("(sss)", ("meeting-r1", "Meeting", START_URL)))
    wait_for("the meeting window to load", lambda: s.state("meeting-r1")["loads"] >= 1)
    wait_for("the meeting X window", lambda: s.x_windows("Meeting"))
    s.close_window("Meeting")
    wait_for("the meeting window to be gone", lambda: s.labels() == ["main"])
    check(not s.x_windows("Meeting"), "the meeting X window is still there")
    check(s.state("main") == before, f"main changed: {s.state('main')} vs {before}")
    check(page_kept(s), "main was reloaded")
    check(app.poll() is None, "the program ended")


def case_signals_end_with_zero(s):
    for sig in (signal.SIGTERM, signal.SIGINT):
        app = s.start_app()
        app.send_signal(sig)
        check(s.wait_exit(app) == 0, f"{sig.name}: exit status {app.returncode}")
        wait_for("the bus name to be released", lambda: not s.call(
            "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
            GLib.Variant("(s)", (APP_ID,)), "(b)")[0])


def case_framed_origin_no_capture(s):
    server = PageServer()
    try:
        s.start_app()
        got = json.loads(s.eval("main", CAPTURE))
        check(got == ["granted", ["audio", "video"]], f"the program's own page: {got}")
        got = json.loads(s.eval("main", "const f = document.body.appendChild(document.createElement('iframe')); "
                                        "const navigator = f.contentWindow.navigator;" + CAPTURE))
        check(got == ["granted", ["audio", "video"]], f"a frame of the program's own origin: {got}")
        policy = json.loads(s.eval("main", "return (await fetch('/')).headers.get('permissions-policy')"))
        check(policy == "camera=(self), microphone=(self)", f"the local origin's Permissions-Policy: {policy!r}")
        # The page grants its frame both, as a product page might; the frame's origin still gets neither.
        got = json.loads(s.eval("main", """
          const f = document.createElement('iframe');
          f.allow = 'camera; microphone';
          f.src = %s;
          const loaded = new Promise((resolve) => f.addEventListener('load', resolve, {once: true}));
          document.body.appendChild(f);
          await loaded;
          const answer = new Promise((resolve) => addEventListener('message', (e) => resolve(e.data), {once: true}));
          f.contentWindow.postMessage('capture', '*');
          return JSON.parse(await answer);""" % json.dumps(server.url("localhost", "/frame"))))
        check(got == [["NotAllowedError", []]] * 2, f"the framed page of another origin, and a blank frame of it: {got}")
    finally:
        server.stop()


# Draws text on a canvas and answers its pixels; a character without a font comes out as the same empty box.
GLYPHS = """
  const c = document.createElement('canvas');
  c.width = c.height = 64;
  const g = c.getContext('2d', {willReadFrequently: true});
  const draw = (text) => {
    g.clearRect(0, 0, 64, 64);
    g.font = '40px sans-serif';
    g.textBaseline = 'top';
    g.fillStyle = '#000';
    g.fillText(text, 4, 4);
    return Array.from(g.getImageData(0, 0, 64, 64).data);
  };
  const differ = (a, b) => {
    const first = draw(a), second = draw(b);
    return first.some((v, i) => v !== second[i]);
  };
  const tinted = (px) => px.some((v, i) => i % 4 === 0 && px[i + 3] > 0 && (Math.abs(v - px[i + 1]) > 40 || Math.abs(px[i + 1] - px[i + 2]) > 40));
  return {japanese: differ('日', '本') && differ('あ', 'い'), korean: differ('한', '국'), emoji: tinted(draw('🎉')) && tinted(draw('👍'))};"""


def case_emoji_and_cjk_glyphs(s):
    s.start_app()
    got = json.loads(s.eval("main", GLYPHS))
    check(got == {"japanese": True, "korean": True, "emoji": True},
          f"drawn with a font (true) or as empty boxes (false): {got}")


def case_status_icon_fallback(s):
    app = s.start_app()
    check(s.hooks("TrayKind", None, "(s)")[0] == "status-icon", "not the status-icon fallback")
    check(s.state("main")["visible"], "main is not visible")
    hide_main(s)
    stays("the process", lambda: app.poll() is None, 1.0)


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}
NO_WATCHER = {"status_icon_fallback"}


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in CASES:
        print(f"usage: gui_test.py {{{'|'.join(sorted(CASES))}}}", file=sys.stderr)
        return 2
    for var in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        if not os.environ.get(var):
            print(f"{var} is not set: run under xvfb-run and dbus-run-session", file=sys.stderr)
            return 1
    if not (BIN and os.access(BIN, os.X_OK) and APP_ID):
        print("TESSARUNE_TEST_BIN and TESSARUNE_TEST_APP_ID must be set", file=sys.stderr)
        return 1
    name = sys.argv[1]
    s = Session(watcher=name not in NO_WATCHER)
    try:
        CASES[name](s)
    except Failure as e:
        print(f"FAIL {name}: {e}", file=sys.stderr)
        print("\n".join(s.lines[-30:]), file=sys.stderr)
        return 1
    finally:
        s.close()
    print(f"ok {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
