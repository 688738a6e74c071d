#!/usr/bin/python3
"""GUI tests of the script bridge and the desktop facilities, on the real program. One case per process:

    gui_bridge_test.py CASE

Same environment as gui_test.py, whose session helpers these cases use."""
import base64
import json
import os
import shutil
import stat
import subprocess
import sys
import time

from gi.repository import Gio, GLib

import gui_test as g
from gui_test import Failure, check, stays, wait_for

MINISIGN = os.environ.get("TESSARUNE_MINISIGN", "minisign")
UPDATE_SERVER = os.environ.get("TESSARUNE_UPDATE_SERVER", "")
ACL = "Command {} not allowed by ACL"
NOT_FOUND = "Command {} not found"
LOCAL = g.START_URL


def invoke(s, label, cmd, args=None):
    """Calls a shell command from the page in window `label`, as the web client does; returns (ok, value)."""
    script = """
        try { return {ok: true, value: await window.__TESSARUNE__.invoke(%s, %s)}; }
        catch (e) { return {ok: false, value: String(e)}; }""" % (json.dumps(cmd), json.dumps(args or {}))
    r = json.loads(s.eval(label, script))
    return r["ok"], r.get("value")


def expect_error(s, label, cmd, message, args=None):
    ok, value = invoke(s, label, cmd, args)
    check(not ok and value == message, f"{label} {cmd}: expected error {message!r}, got {ok} {value!r}")


def open_refused_window(s, label="window-1712345678901-a3f9c"):
    # A window of the helper's default label: the permission set gives it nothing.
    s.hooks("OpenWindow", GLib.Variant("(sss)", (label, "Other", LOCAL)))
    wait_for(f"{label} to load", lambda: s.state(label)["loads"] >= 1)
    return label


def pump():
    ctx = GLib.MainContext.default()
    while ctx.pending():
        ctx.iteration(False)


# --- cases ---

def case_bridge_answers(s):
    s.start_app()
    table = [
        ("app.name", {}, True, "Tessarune"),
        ("app.version", {}, True, "3.1.56"),
        ("app.identifier", {}, True, g.APP_ID),
        ("window.get_all_windows", {}, True, [{"label": "main"}]),
        ("window.title", {}, True, "Tessarune"),
        ("window.is_visible", {"label": "main"}, True, True),
        ("window.hide", {}, False, ACL.format("window.hide")),
        ("window.close", {}, False, ACL.format("window.close")),
        ("window.set_title", {"title": "x"}, False, ACL.format("window.set_title")),
        ("Window.Show", {}, False, ACL.format("Window.Show")),
        ("menu.new", {}, False, NOT_FOUND.format("menu.new")),
        ("window.show", {"label": "meeting-none"}, False, "Window meeting-none not found"),
        ("path.join", {"paths": ["/a", "b/../c", "d"]}, True, "/a/c/d"),
        ("path.basename", {"path": "/x/report.pdf", "ext": ".pdf"}, True, "report"),
    ]
    for cmd, args, ok, value in table:
        got = invoke(s, "main", cmd, args)
        check(got == (ok, value), f"{cmd} {args}: expected {(ok, value)}, got {got}")
    # Only the isolated world holds the message handler: the page cannot go around the client.
    check(s.eval("main", "return typeof (window.webkit && window.webkit.messageHandlers && "
                         "window.webkit.messageHandlers.tessarune)") == '"undefined"',
          "the message handler is visible to the page's own scripts")
    # A window whose label the permission set does not name may call nothing.
    other = open_refused_window(s)
    for cmd in ("app.name", "window.get_all_windows", "window.set_badge_count"):
        expect_error(s, other, cmd, ACL.format(cmd))


def case_badge_signal(s):
    s.start_app()
    seen = []
    s.bus.signal_subscribe(None, "com.canonical.Unity.LauncherEntry", "Update", None, None,
                           Gio.DBusSignalFlags.NONE, lambda *a: seen.append(a[5].unpack()), )
    pump()
    app_uri = f"application://{g.APP_ID}.desktop"
    for args, expected in (({"count": 3}, {"count": 3, "count-visible": True}),
                           ({"count": 120}, {"count": 120, "count-visible": True}),
                           ({}, {"count": 0, "count-visible": False})):
        seen.clear()
        check(invoke(s, "main", "window.set_badge_count", args) == (True, None), f"set_badge_count {args}")

        def got():
            pump()
            return seen
        wait_for(f"the launcher signal for {args}", got, timeout=10)
        check(seen == [(app_uri, expected)], f"signal for {args}: {seen}")
    # The no-ops of this desktop succeed.
    for cmd, args in (("window.set_overlay_icon", {}), ("window.set_badge_label", {"value": "3"})):
        check(invoke(s, "main", cmd, args) == (True, None), f"{cmd} did not succeed")
    expect_error(s, "main", "window.set_badge_count", "Invalid args for command window.set_badge_count: "
                 "`count` is out of range", {"count": -1})


def case_iframe_cannot_call(s):
    s.start_app()
    # A frame of another origin (sandboxed: an opaque origin) tries every way to the shell it could have.
    probe = """
      const out = {};
      out.client = typeof window.__TESSARUNE__;
      out.handler = typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.tessarune);
      try { out.top = typeof top.__TESSARUNE__.invoke; } catch (e) { out.top = e.name; }
      try { out.parentDoc = typeof parent.document; } catch (e) { out.parentDoc = e.name; }
      out.notification = typeof Notification === 'function' && Notification.toString().includes('[native code]');
      parent.postMessage(JSON.stringify(out), '*');
    """
    script = """
      const got = new Promise((resolve) => window.addEventListener('message', (e) => resolve(e.data), {once: true}));
      const f = document.createElement('iframe');
      f.sandbox = 'allow-scripts';
      f.srcdoc = '<script>' + %s + '<\\/script>';
      document.body.appendChild(f);
      return JSON.parse(await got);""" % json.dumps(probe)
    result = json.loads(s.eval("main", script))
    check(result == {"client": "undefined", "handler": "undefined", "top": "SecurityError",
                     "parentDoc": "SecurityError", "notification": True}, f"the frame reached something: {result}")
    # Requests dispatched at the frame's own document reach no relay: nothing answers them.
    quiet = """
      const f = document.querySelector('iframe');
      return await new Promise((resolve) => {
        window.addEventListener('message', (e) => resolve(e.data), {once: true});
        f.contentWindow.postMessage('go', '*');
        setTimeout(() => resolve('timeout'), 3000);
      });"""
    s.eval("main", """document.querySelector('iframe').srcdoc = '<script>' + %s + '<\\/script>';
      await new Promise((r) => document.querySelector('iframe').addEventListener('load', r, {once: true}));
      return 1;""" % json.dumps("""
        addEventListener('message', () => {
          let answered = false;
          document.addEventListener('tessarune-bridge:reply', () => { answered = true; });
          document.dispatchEvent(new CustomEvent('tessarune-bridge:request',
            {detail: JSON.stringify({id: 1, cmd: 'app.name', args: {}})}));
          setTimeout(() => parent.postMessage(answered ? 'answered' : 'silent', '*'), 1000);
        });"""))
    check(json.loads(s.eval("main", quiet)) == "silent", "a request from the frame was answered")
    # The same page's own world does reach the shell.
    check(invoke(s, "main", "app.name") == (True, "Tessarune"), "the top frame lost the bridge")


# Creates a window from the page and reports the answer and the first window event for its label. The web
# client's own open-window helper, built on these commands, is driven in gui_web_test.py.
CREATE_WINDOW = """
  const label = %s, url = %s;
  const b = window.__TESSARUNE__;
  let settle;
  const event = new Promise((r) => { settle = r; });
  const stops = await Promise.all(['window-created', 'window-error'].map(
    (name) => b.listen(name, (m) => settle([m.event, m.target, m.payload]), {target: label})));
  let answer;
  try { await b.invoke('webview.create_webview_window', {label, url, title: 'Meeting', focus: true, visible: true});
        answer = 'ok'; }
  catch (e) { answer = String(e); }
  const got = await Promise.race([event, new Promise((r) => setTimeout(() => r('no event'), 5000))]);
  await Promise.all(stops.map((stop) => stop()));
  return [answer, got];"""


def create_window(s, label, url):
    return json.loads(s.eval("main", CREATE_WINDOW % (json.dumps(label), json.dumps(url))))


def case_meeting_window_once(s):
    app = s.start_app()
    g.mark_page(s)
    before = s.state("main")
    url = LOCAL + "meetingroom/R"
    first = create_window(s, "meeting-R", url)
    check(first == ["ok", ["window-created", "meeting-R", None]], f"first open: {first}")
    wait_for("the meeting window to load", lambda: s.state("meeting-R")["loads"] >= 1)
    check(s.labels() == ["main", "meeting-R"], f"windows {s.labels()}")
    wins = wait_for("the meeting X window", lambda: s.x_windows("Meeting"))
    stays("one meeting window", lambda: len(s.x_windows("Meeting")) == 1, 1.0)
    st = s.state("meeting-R")
    check(st["title"] == "Meeting" and st["uri"] == url and st["visible"], f"meeting window {st}")
    # The meeting window's page has the bridge and the same grants.
    check(invoke(s, "meeting-R", "app.name") == (True, "Tessarune"), "the meeting page cannot call the shell")
    # Asking for the label again directly: refused, and the opener hears why.
    taken = f"a window labelled meeting-R already exists"
    again = json.loads(s.eval("main", """
      const b = window.__TESSARUNE__;
      const ev = new Promise((r) => b.listen('window-error', (m) => r(m.payload), {target: 'meeting-R'}));
      let answer; try { await b.invoke('webview.create_webview_window', {label: 'meeting-R', url: %s}); answer = 'ok'; }
      catch (e) { answer = String(e); }
      return [answer, await ev];""" % json.dumps(url)))
    check(again == [taken, taken], f"second creation: {again}")
    # Local files, data and script addresses never open in a window.
    for bad in ("file:///etc/passwd", "data:text/html,<script>1</script>", "javascript:alert(1)", "JavaScript:alert(1)",
                "not an address"):
        ok, value = invoke(s, "main", "webview.create_webview_window", {"label": "meeting-bad", "url": bad})
        check(not ok and ("cannot open" in value or "invalid url" in value), f"{bad}: {ok} {value}")
    check(s.labels() == ["main", "meeting-R"], f"windows after refusals {s.labels()}")
    s.close_window("Meeting")
    wait_for("the meeting window to be gone", lambda: s.labels() == ["main"])
    check(not s.x_windows("Meeting"), "the meeting X window is still there")
    check(s.state("main") == before, f"main changed: {s.state('main')} vs {before}")
    check(g.page_kept(s), "main was reloaded")
    check(app.poll() is None, "the program ended")
    # Closed for good: the same room opens a new window.
    third = create_window(s, "meeting-R", url)
    check(third == ["ok", ["window-created", "meeting-R", None]], f"reopen: {third}")


def case_notification_escaped(s):
    daemon = s._spawn(["/usr/bin/python3", "-m", "dbusmock", "--template", "notification_daemon"],
                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("the notification server", lambda: s.call(
        "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        GLib.Variant("(s)", ("org.freedesktop.Notifications",)), "(b)")[0])
    s.start_app()
    wait_for("the permission from the shell",
             lambda: s.eval("main", "return Notification.permission") == '"granted"')
    check(s.eval("main", """try { Notification.permission = 'denied'; return 'written'; }
                            catch (e) { return e.message; }""") == '"Readonly property"', "permission is writable")
    check(s.eval("main", "return await Notification.requestPermission()") == '"granted"', "requestPermission")
    s.eval("main", "new Notification('Hi', {body: '<b>x</b>'}); return 1")

    def calls():
        got = s.call("org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.DBus.Mock",
                     "GetMethodCalls", GLib.Variant("(s)", ("Notify",)), "(a(tav))")[0]
        return got
    got = wait_for("a Notify call", calls, timeout=10)
    check(len(got) == 1, f"Notify calls: {got}")
    args = got[0][1]
    check(args[3] == "Hi" and args[4] == "&lt;b&gt;x&lt;/b&gt;", f"summary and body: {args[3]!r} {args[4]!r}")
    check(daemon.poll() is None, "the notification server ended")


def case_links_open_outside(s):
    out = s.stub_default_handler()
    s.start_app()
    clicks = [
        # (href, target, ctrl, opened by): a plain click on a "_blank" link goes through shell.open,
        # Control-clicks on other links through opener.open_url, whose scope leaves tel: out.
        ("https://example.org/blank", "_blank", False, True),
        ("tel:0301234", "_blank", False, True),
        ("tel:+49301234", "_blank", False, False),  # the address rule of shell.open wants a word character
        ("https://example.org/ctrl", "", True, True),
        ("tel:0305678", "", True, False),
        ("https://example.org/plain", "", False, False),
    ]
    script = """
      const results = [];
      for (const [href, target, ctrl] of %s) {
        const a = document.createElement('a');
        a.href = href; a.textContent = href; if (target) a.target = target;
        const span = document.createElement('span'); a.appendChild(span);
        document.body.appendChild(a);
        const e = new MouseEvent('click', {bubbles: true, cancelable: true, button: 0, ctrlKey: ctrl});
        // Default navigation of the plain link is not wanted in the test: stop it after the scripts ran.
        window.addEventListener('click', (ev) => { results.push(ev.defaultPrevented); ev.preventDefault(); },
                                {once: true});
        span.dispatchEvent(e);
      }
      return results;""" % json.dumps([[h, t, c] for h, t, c, _ in clicks])
    prevented = json.loads(s.eval("main", script))
    check(prevented == [True, True, True, True, True, False], f"cancelled clicks: {prevented}")
    expected = sorted(h for h, _, _, opens in clicks if opens)

    def opened():
        if not os.path.exists(out):
            return None
        lines = sorted(open(out).read().split())
        return lines if len(lines) >= len(expected) else None
    got = wait_for("the default handler", opened, timeout=15)
    time.sleep(1.0)
    got = sorted(open(out).read().split())
    check(got == expected, f"opened {got}, expected {expected}")
    check(s.state("main")["uri"] == LOCAL, "the page navigated")
    check(s.labels() == ["main"], f"windows {s.labels()}")


def case_updater_check(s):
    s.start_app()
    ok, value = invoke(s, "main", "updater.check")
    # Unless a test names its own update server, the test program has no endpoint: the shipping address is
    # never asked.
    check((ok, value) == (False, "no update endpoint is configured"), f"check from main: {ok} {value!r}")
    other = open_refused_window(s)
    expect_error(s, other, "updater.check", ACL.format("updater.check"))
    expect_error(s, "main", "updater.download", "Resource 9 is not an update", {"rid": 9})


class UpdateServer:
    """The updater tests' loopback HTTPS server (a throw-away certificate authority of its own) and a minisign
    key pair made for this run. The program trusts that authority and that key only."""

    def __init__(self, s):
        self.root = os.path.join(s.tmp, "update-server")
        self.www = os.path.join(self.root, "www")
        s._spawn([sys.executable, UPDATE_SERVER, "--root", self.root],
                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.root, "port")
        port = wait_for("the update server", lambda: os.path.exists(port_file) and open(port_file).read(), timeout=60)
        self.base = f"https://127.0.0.1:{port}"
        self.pub, self.key = os.path.join(self.root, "test.pub"), os.path.join(self.root, "test.key")
        subprocess.run([MINISIGN, "-G", "-W", "-f", "-p", self.pub, "-s", self.key], check=True, capture_output=True)

    def settings(self):
        with open(self.pub, "rb") as f:
            pubkey = base64.b64encode(f.read()).decode()
        return {"TESSARUNE_TEST_UPDATER_ENDPOINT": self.base + "/update.json",
                "TESSARUNE_TEST_UPDATER_PUBKEY": pubkey,
                "TESSARUNE_TEST_UPDATER_CA": os.path.join(self.root, "ca.pem")}

    def publish(self, version, name=None, data=None, signed=None, path="/"):
        """Serves the manifest of `version`; with `name`, the update `data` signed as the bytes `signed`."""
        manifest = {"version": version, "notes": f"Version {version}", "pub_date": "2025-03-01T10:00:00Z"}
        if name:
            file = os.path.join(self.www, name)
            with open(file, "wb") as f:
                f.write(signed if signed is not None else data)
            subprocess.run([MINISIGN, "-S", "-s", self.key, "-m", file, "-x", file + ".minisig",
                            "-t", f"tessarune {version}"], check=True, capture_output=True)
            with open(file, "wb") as f:
                f.write(data)
            with open(file + ".minisig", "rb") as f:
                manifest.update(url=self.base + path + name, signature=base64.b64encode(f.read()).decode())
        else:
            manifest.update(url=self.base + "/none", signature="none")
        with open(os.path.join(self.www, "update.json.tmp"), "w") as f:
            json.dump(manifest, f)
        os.rename(os.path.join(self.www, "update.json.tmp"), os.path.join(self.www, "update.json"))

    def requests(self):
        log = os.path.join(self.root, "requests.log")
        return open(log).read().split() if os.path.exists(log) else []

    def open_gate(self):
        open(os.path.join(self.root, "gate-open"), "w").close()


def case_updater_end_to_end(s):
    server = UpdateServer(s)
    s.env.update(server.settings())
    # A copy of the program that the update may replace; the build's own program stays as it is.
    app_dir = os.path.join(s.tmp, "app")
    os.makedirs(app_dir)
    program = os.path.join(app_dir, "tessarune-test")
    shutil.copy2(g.BIN, program)
    mode = stat.S_IMODE(os.stat(program).st_mode)
    with open(program, "rb") as f:
        original = f.read()

    def program_bytes():
        with open(program, "rb") as f:
            return f.read()

    def leftovers():
        return sorted(n for n in os.listdir(app_dir) if n != "tessarune-test")

    server.publish("3.1.56")
    app = s.start_app(program)
    got = invoke(s, "main", "updater.check")
    check(got == (True, None), f"check with the running version published: {got}")

    payload = os.urandom(256 * 1024)
    server.publish("9.0.0", "tessarune-9.0.0", payload, path="/gate/")
    ok, found = invoke(s, "main", "updater.check")
    check(ok and isinstance(found, dict), f"check: {ok} {found!r}")
    rid = found["rid"]
    check(isinstance(rid, int) and rid >= 1, f"resource id {rid!r}")
    check({k: found[k] for k in ("currentVersion", "version", "date", "body")} ==
          {"currentVersion": "3.1.56", "version": "9.0.0", "date": "2025-03-01T10:00:00Z", "body": "Version 9.0.0"},
          f"update {found}")
    check(json.loads(found["rawJson"])["version"] == "9.0.0", f"raw manifest {found['rawJson']!r}")

    # The download is held by the server after its headers: meanwhile the update is busy for every command.
    s.eval("main", "window.__download = window.__TESSARUNE__.invoke('updater.download', {rid: %d})"
                   ".then(() => 'done', (e) => String(e)); return 1" % rid)
    wait_for("the download request", lambda: "/gate/tessarune-9.0.0" in server.requests(), timeout=30)
    for cmd in ("updater.download", "updater.install", "updater.download_and_install"):
        expect_error(s, "main", cmd, "The update is busy", {"rid": rid})
    server.open_gate()
    check(json.loads(s.eval("main", "return await window.__download")) == "done", "the download did not finish")
    check(program_bytes() == original, "the download replaced the program before install")

    check(invoke(s, "main", "updater.install", {"rid": rid}) == (True, None), "install failed")
    check(program_bytes() == payload, "the program file is not the update")
    check(stat.S_IMODE(os.stat(program).st_mode) == mode, f"mode {oct(os.stat(program).st_mode)}")
    check(leftovers() == [], f"files left beside the program: {leftovers()}")
    # The running program goes on from memory until it is started again.
    check(invoke(s, "main", "app.version") == (True, "3.1.56"), "the running program stopped answering")
    expect_error(s, "main", "updater.install", "The update has not been downloaded", {"rid": rid})

    # An update whose bytes are not the ones signed is never installed.
    server.publish("9.0.1", "tessarune-9.0.1", os.urandom(64 * 1024), signed=os.urandom(64 * 1024))
    ok, tampered = invoke(s, "main", "updater.check")
    check(ok and tampered["version"] == "9.0.1", f"check: {ok} {tampered!r}")
    expect_error(s, "main", "updater.download_and_install", "the update's signature does not match the downloaded file",
                 {"rid": tampered["rid"]})
    check(program_bytes() == payload, "a tampered update replaced the program")
    check(leftovers() == [], f"files left beside the program: {leftovers()}")
    check(app.poll() is None, "the program ended")
    asked = server.requests()
    check(asked == ["/update.json", "/update.json", "/gate/tessarune-9.0.0", "/update.json", "/tessarune-9.0.1"],
          f"requests {asked}")


def case_late_answer_after_navigation(s):
    """An answer owed to a page that has since navigated reaches neither it nor the page that followed."""
    server = UpdateServer(s)
    s.env.update(server.settings())
    # The manifest is held back after its headers until the test lets it go.
    s.env["TESSARUNE_TEST_UPDATER_ENDPOINT"] = server.base + "/gate/update.json"
    server.publish("9.0.0")
    s.start_app()
    s.eval("main", "window.__TESSARUNE__.invoke('updater.check'); return 1")
    wait_for("the update request", lambda: "/gate/update.json" in server.requests(), timeout=30)
    s.eval("main", "setTimeout(() => location.reload(), 0); return 1")
    wait_for("the page to load again", lambda: s.state("main")["loads"] >= 2)
    server.open_gate()
    # The old request's connection ends once its answer is in; only then does the new page ask.
    port = server.base.rsplit(":", 1)[1]
    wait_for("the held answer to arrive", lambda: not subprocess.run(
        ["ss", "-Htn", "state", "established", f"( dport = :{port} or sport = :{port} )"],
        capture_output=True, text=True, check=True).stdout.strip())
    # The new page's own update is then the first resource the new page has.
    ok, found = json.loads(wait_for("the new page's client", lambda: s.eval("main", """
        try { return [true, await window.__TESSARUNE__.invoke('updater.check')]; }
        catch (e) { return [false, String(e)]; }""")))
    check(ok and found["version"] == "9.0.0", f"the new page's check: {ok} {found!r}")
    check(found["rid"] == 1, f"the old page's late answer left a resource behind: the new page's update is {found['rid']}")
    check(server.requests() == ["/gate/update.json", "/gate/update.json"], f"requests {server.requests()}")


def case_tray_from_page(s):
    s.start_app()
    script = """
      const b = window.__TESSARUNE__;
      const icon = await b.invoke('app.default_window_icon');
      const size = await b.invoke('image.size', {rid: icon});
      const pixels = await b.invoke('image.rgba', {rid: icon});
      const red = new Uint8Array(32 * 32 * 4);
      for (let i = 0; i < red.length; i += 4) { red[i] = 255; red[i + 3] = 255; }
      const image = await b.invoke('image.new', {rgba: red, width: 32, height: 32});
      const tray = await b.invoke('tray.get_by_id', {id: 'main-tray'});
      const none = await b.invoke('tray.get_by_id', {id: 'other'});
      await b.invoke('tray.set_icon', {rid: tray, icon: image});
      await b.invoke('tray.set_tooltip', {rid: tray, tooltip: 'Tessarune \u2014 3 unread'});
      await b.invoke('resources.close', {rid: image});
      let closed; try { await b.invoke('image.size', {rid: image}); closed = 'still there'; }
      catch (e) { closed = String(e); }
      return [size, pixels.length, none, closed];"""
    size, length, none, closed = json.loads(s.eval("main", script))
    check(size == {"width": 32, "height": 32} and length == 4096, f"default icon {size} {length}")
    check(none is None, "an unknown tray id was found")
    check(closed.endswith("is not an image"), f"closed image: {closed}")
    wait_for("the new tooltip", lambda: s.tray_property("ToolTip")[2] == "Tessarune \u2014 3 unread")
    pix = s.tray_property("IconPixmap")
    check(pix[0][0:2] == (32, 32) and bytes(pix[0][2][0:4]) == b"\xff\xff\x00\x00", "tray image is not the red one")
    bad = invoke(s, "main", "image.new", {"rgba": {"$b64": "AAAA"}, "width": 32, "height": 32})
    check(bad == (False, "Invalid args for command image.new: `rgba` must hold width * height * 4 bytes"), f"{bad}")


def case_page_share(s):
    """A page's resources and listeners are bounded, and a navigation ends them."""
    s.start_app()
    fill = """
      const b = window.__TESSARUNE__;
      const pixel = {rgba: new Uint8Array([1, 2, 3, 4]), width: 1, height: 1};
      const rids = [];
      for (let i = 0; i < 257; i++) rids.push(await b.invoke('image.new', pixel));
      const outcome = (p) => p.then((v) => ['ok', v], (e) => ['error', String(e)]);
      const first = await outcome(b.invoke('image.size', {rid: rids[0]}));
      const last = await outcome(b.invoke('image.size', {rid: rids[256]}));
      for (let i = 0; i < 256; i++) await b.listen('e' + i, () => {});
      const extra = await outcome(b.listen('one-more', () => {}));
      return [rids[0], rids[256], first, last, extra];"""
    first_rid, last_rid, first, last, extra = json.loads(s.eval("main", fill))
    check(first == ["error", f"Resource {first_rid} was dropped to make room for newer ones: a page keeps at most 256 "
                             "resources and 64 MiB, and the least recently used go first"], f"first image: {first}")
    check(last == ["ok", {"width": 1, "height": 1}], f"last image: {last}")
    check(extra == ["error", "A page keeps at most 256 listeners and 64 KiB of event names and targets; stop one "
                             "first"], f"listener past the share: {extra}")

    s.eval("main", "setTimeout(() => location.reload(), 0); return 1")
    wait_for("the page to load again", lambda: s.state("main")["loads"] >= 2)
    again = """
      const b = window.__TESSARUNE__;
      const outcome = (p) => p.then((v) => ['ok', v], (e) => ['error', String(e)]);
      const old = await outcome(b.invoke('image.size', {rid: %d}));
      let listening = 0;
      for (let i = 0; i < 256; i++) { await b.listen('e' + i, () => {}); listening++; }
      return [old, listening];""" % last_rid
    old, listening = json.loads(wait_for("the new page's client", lambda: s.eval("main", again)))
    check(old == ["error", f"Resource {last_rid} is not an image"], f"the old page's image: {old}")
    check(listening == 256, f"listeners on the new page: {listening}")


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    g.CASES.clear()
    g.CASES.update(CASES)
    sys.exit(g.main())
