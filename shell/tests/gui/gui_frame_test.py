#!/usr/bin/python3
"""GUI tests of the web client's frame inside the real program, against a test-mode stand-in. One case per process:

    gui_frame_test.py CASE

Same environment as gui_test.py, plus TESSARUNE_SOURCE_ROOT (the project folder: the web build, the stand-in and the
project-local Node) and TESSARUNE_TEST_ARTIFACTS (where screenshots are kept). Ends with SKIP_CODE when the web
build or the project-local Node is missing. The page comes from the stand-in over plain HTTP on loopback; the
address the shipping program opens is not touched."""
import json
import os
import re
import subprocess
import sys
import threading
import time
import urllib.request

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import Gdk, GdkPixbuf  # noqa: E402

import gui_test as g  # noqa: E402
from gui_test import Failure, check, wait_for  # noqa: E402

SKIP_CODE = 77
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.environ.get("TESSARUNE_SOURCE_ROOT") or os.path.normpath(os.path.join(HERE, "..", "..", ".."))
NODE = os.path.join(ROOT, ".tools", "node", "bin", "node")
STAND_IN = os.path.join(ROOT, "stand-in")
WEB_DIST = os.path.join(ROOT, "web", "dist")
ARTIFACTS = os.environ.get("TESSARUNE_TEST_ARTIFACTS") or os.path.join(os.getcwd(), "test-artifacts")
DEMO_EMAIL = "demo@tessarune.test"


def missing_prerequisites(web_dist=WEB_DIST):
    """What this file's cases need and cannot find, as readable reasons."""
    reasons = []
    if not os.path.isfile(os.path.join(web_dist, "index.html")):
        reasons.append(f"no web build ({web_dist}/index.html)")
    if not os.access(NODE, os.X_OK):
        reasons.append(f"no project-local Node ({NODE})")
    if not os.path.isdir(os.path.join(STAND_IN, "node_modules", "tsx")):
        reasons.append(f"the stand-in's packages are not installed ({STAND_IN}/node_modules)")
    return reasons


class StandIn:
    """A test-mode stand-in on a free loopback port, serving the web build."""

    def __init__(self, web_dist=WEB_DIST):
        env = dict(os.environ, PATH=os.path.dirname(NODE) + os.pathsep + os.environ.get("PATH", ""),
                   STANDIN_TEST="1", STANDIN_HTTPS="0", STANDIN_HTTP_PORT="0", STANDIN_HOST="127.0.0.1",
                   STANDIN_WEB_DIST=web_dist)
        self.output = []
        self.url = None
        self._ready = threading.Event()
        self.proc = subprocess.Popen([NODE, "--import", "tsx", "src/main.ts"], cwd=STAND_IN, env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            line = line.rstrip("\n")
            self.output.append(line)
            m = re.match(r"\[stand-in\] http: (http://\S+?)/?$", line)
            if m:
                self.url = m.group(1)
            if line == "[stand-in] ready":
                self._ready.set()
        self._ready.set()

    def wait_ready(self, timeout=60.0):
        self._ready.wait(timeout)
        check(self.proc.poll() is None and self.url and self._ready.is_set(),
              "the stand-in did not start:\n" + "\n".join(self.output[-30:]))
        return self.url

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def page(s, script):
    """Runs script in window main; None while the page is between documents."""
    try:
        return json.loads(s.eval("main", script))
    except Exception:  # the document went away under the call, or is not there yet
        return None


def navigate(s, url):
    s.eval("main", "location.href = %s; return 1" % json.dumps(url))
    wait_for(f"main to show {url}", lambda: page(
        s, "return location.href === %s && document.readyState === 'complete'" % json.dumps(url)), timeout=30)


def sign_in(s, base, email=DEMO_EMAIL):
    """Signs in from the page itself, so the session cookies land in the web view's own store."""
    navigate(s, base + "/signin")
    signed = json.loads(s.eval("main", """
        const r = await fetch('/__test/signin', {method: 'POST', credentials: 'include',
                              headers: {'content-type': 'application/json'}, body: JSON.stringify({email: %s})});
        return [r.status, document.cookie.split('; ').some((c) => c.startsWith('user='))];""" % json.dumps(email)))
    check(signed == [200, True], f"sign-in from the page: {signed}")


def open_dashboard(s, stand_in):
    """Starts the program with the stand-in in the development server's place, signs in and opens the dashboard;
    returns the stand-in's address and the demo team's seeded meeting room."""
    base = stand_in.wait_ready()
    s.env["TESSARUNE_TEST_DEV_ORIGIN"] = base
    room = json.loads(urllib.request.urlopen(base + "/__test/seed", timeout=15).read())["meetingroom"]
    s.start_app()
    sign_in(s, base)
    navigate(s, base + "/overview")
    wait_for("the dashboard", lambda: page(s, "return !!document.querySelector('[data-testid=topbar-calendar]')"),
             timeout=30)
    return base, room


def agenda_row(title):
    """A script's first line: `row`, the calendar drawer's agenda row of the event with this title."""
    return """const row = [...document.querySelectorAll('[data-testid=agenda-row]')].find(
                (r) => r.querySelector('[data-testid=agenda-row-title]')?.textContent === %s);""" % json.dumps(title)


def colour_census(pixbuf, step=3):
    """(distinct colours, share of the most common one) over every step-th pixel of every step-th row."""
    data = pixbuf.get_pixels()
    n, stride = pixbuf.get_n_channels(), pixbuf.get_rowstride()
    counts = {}
    total = 0
    for y in range(0, pixbuf.get_height(), step):
        row = data[y * stride:y * stride + pixbuf.get_width() * n]
        for x in range(0, len(row), n * step):
            key = row[x:x + 3]
            counts[key] = counts.get(key, 0) + 1
            total += 1
    return len(counts), (max(counts.values()) / total if total else 1.0)


def screenshot(path, box):
    """Grabs the screen, saves it to path and returns the census of box = (x, y, width, height)."""
    Gdk.flush()
    root = Gdk.get_default_root_window()
    shot = Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height())
    check(shot is not None, "could not read the screen")
    shot.savev(path, "png", [], [])
    x, y, w, h = box
    x, y = max(0, x), max(0, y)
    w, h = min(w, shot.get_width() - x), min(h, shot.get_height() - y)
    check(w > 0 and h > 0, f"the window lies off the screen: {box}")
    return colour_census(shot.new_subpixbuf(x, y, w, h))


def window_screenshot(s, st, name, part=(0.0, 0.0, 1.0, 1.0)):
    """Saves the whole screen to ARTIFACTS/name once the main window (state st) shows a painted picture in its part
    (left, top, width, height as shares of the window); returns the path."""
    # Let the page paint before the screen is read.
    page(s, "await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); return 1")
    wins = wait_for("the X window of main", lambda: s.x_windows(st["title"]))
    check(len(wins) == 1, f"X windows titled {st['title']!r}: {wins}")
    geometry = subprocess.run(["wmctrl", "-lG"], capture_output=True, text=True).stdout
    line = next(l for l in geometry.splitlines() if l.split()[0] == wins[0][0])
    x, y, w, h = (int(v) for v in line.split()[2:6])
    box = (x + int(w * part[0]), y + int(h * part[1]), int(w * part[2]), int(h * part[3]))
    os.makedirs(ARTIFACTS, exist_ok=True)
    path = os.path.join(ARTIFACTS, name)
    # Painting can trail the document by a moment: read the screen again until the window shows a picture.
    census = [None]

    def painted():
        census[0] = screenshot(path, box)
        colours, top_share = census[0]
        return colours >= 16 and top_share < 0.95
    try:
        wait_for("a painted window in the screenshot", painted, timeout=15, interval=0.5)
    except Failure:
        raise Failure(f"the window's picture is trivial (colours, share of the commonest): {census[0]}")
    check(os.path.getsize(path) > 0, "the screenshot is empty")
    back = GdkPixbuf.Pixbuf.new_from_file(path)
    check((back.get_width(), back.get_height()) == (Gdk.get_default_root_window().get_width(),
                                                     Gdk.get_default_root_window().get_height()),
          "the saved screenshot is not the whole screen")
    check(colour_census(back, step=4)[0] > 1, "the saved screenshot is a single colour")
    print(f"screenshot: {path} {census[0]}")
    return path


# --- cases ---

def case_frame_in_shell(s):
    stand_in = StandIn()
    try:
        base = stand_in.wait_ready()
        s.start_app()
        sign_in(s, base)
        navigate(s, base + "/overview")
        wait_for("the dashboard with its rail", lambda: page(s, """
            const rail = document.querySelector('[data-testid=rail-tasks]');
            const box = rail && rail.getBoundingClientRect();
            return !!document.querySelector('[data-testid=dashboard]') && !!box && box.width > 0 && box.height > 0;"""),
                 timeout=30)
        check(page(s, "return location.pathname") == "/overview", "the signed-in page went elsewhere")
        check(page(s, "return !!document.querySelector('[data-testid=topbar-search]')"), "no search in the top bar")
        st = s.state("main")
        check(st["visible"] and st["uri"] == base + "/overview", f"main: {st}")
        window_screenshot(s, st, "frame-in-shell.png")
    finally:
        stand_in.stop()


def run_cases(cases, web_dist=WEB_DIST):
    """Runs the case named on the command line, or ends with SKIP_CODE when its prerequisites are missing."""
    g.CASES.clear()
    g.CASES.update(cases)
    if len(sys.argv) == 2 and sys.argv[1] in cases:
        reasons = missing_prerequisites(web_dist)
        if reasons:
            print("SKIP " + sys.argv[1] + ": " + "; ".join(reasons), file=sys.stderr)
            sys.exit(SKIP_CODE)
    sys.exit(g.main())


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    run_cases(CASES)
