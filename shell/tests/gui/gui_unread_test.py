#!/usr/bin/python3
"""GUI tests of the unread total in the real program: the web client's test build, served by a test-mode stand-in on
loopback, drives the launcher badge and the tray through the script bridge. One case per process:

    gui_unread_test.py CASE

Same environment as gui_frame_test.py. The test program lets the stand-in's origin call the shell as the development
server may (TESSARUNE_TEST_DEV_ORIGIN). Ends with SKIP_CODE when the web client's test build, the project-local Node
or the stand-in's packages are missing."""
import http.cookiejar
import json
import os
import urllib.request

from gi.repository import Gio

import gui_test as g
from gui_bridge_test import pump
from gui_frame_test import ROOT, StandIn, navigate, page, run_cases, sign_in
from gui_test import check, hide_main, stays, wait_for

WEB_TEST_DIST = os.path.join(ROOT, "web", "dist-e2e")
SAM_EMAIL = "sam@tessarune.test"
TITLE = "Tessarune - All in one platform for your team and your work"
RED = (255, 0xFF, 0x3B, 0x30)  # ARGB of the dot


class Member:
    """Another member of the team, talking to the stand-in from elsewhere (their own cookies)."""

    def __init__(self, base, email):
        self.base = base
        self.http = urllib.request.build_opener(urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
        self.post("/__test/signin", {"email": email})

    def post(self, path, body):
        request = urllib.request.Request(self.base + path, data=json.dumps(body).encode(), method="POST",
                                         headers={"content-type": "application/json"})
        with self.http.open(request, timeout=15) as r:
            return json.load(r)

    def graphql(self, query, variables=None):
        answer = self.post("/", {"query": query, "variables": variables or {}})
        check(not answer.get("errors"), f"{query}: {answer.get('errors')}")
        return answer["data"]


def in_page_graphql(s, query, variables=None):
    """A GraphQL call from the signed-in page, with its cookies."""
    answer = json.loads(s.eval("main", """
        const r = await fetch('/', {method: 'POST', credentials: 'include', headers: {'content-type': 'application/json'},
                                    body: JSON.stringify({query: %s, variables: %s})});
        return await r.json();""" % (json.dumps(query), json.dumps(variables or {}))))
    check(not answer.get("errors"), f"{query}: {answer.get('errors')}")
    return answer["data"]


def read_everything(s):
    """Marks every conversation and notification of the signed-in user read, so the total starts at 0."""
    lists = in_page_graphql(s, "{ getPrivats { id unread } getProjects { id unread }"
                               " getTasksNew(onlyChat: true) { id unread } getMeetingrooms { id unread } }")
    for field, key in (("getPrivats", "privat"), ("getProjects", "project"), ("getTasksNew", "task"),
                       ("getMeetingrooms", "meetingroom")):
        for item in lists[field] or []:
            if item and item.get("unread"):
                in_page_graphql(s, "mutation($project: ID, $privat: ID, $task: ID, $meetingroom: ID) {"
                                   " lastViewed(project: $project, privat: $privat, task: $task, meetingroom: $meetingroom) }",
                                {key: item["id"]})
    in_page_graphql(s, "mutation { readNotifications }")


class Launcher:
    """Records the launcher badge signals on the session bus."""

    def __init__(self, s):
        self.seen = []
        s.bus.signal_subscribe(None, "com.canonical.Unity.LauncherEntry", "Update", None, None,
                               Gio.DBusSignalFlags.NONE, lambda *a: self.seen.append(a[5].unpack()))
        pump()

    def last(self):
        pump()
        return self.seen[-1] if self.seen else None


def dot_pixel(s):
    """The tray icon's pixel where the unread dot goes, as (A, R, G, B)."""
    (width, height, data), = s.tray_property("IconPixmap")
    check((width, height) == (32, 32), f"tray icon {width}x{height}")
    at = (6 * 32 + 26) * 4
    return tuple(data[at:at + 4])


def is_red(pixel):
    return all(abs(a - b) <= 8 for a, b in zip(pixel, RED))


def tray_shows(s, launcher, app_uri, total):
    """The launcher badge, the tray's tooltip and its dot all show `total`."""
    badge = (app_uri, {"count": total, "count-visible": total > 0})
    tooltip = f"Tessarune \u2014 {total} unread" if total else "Tessarune"
    return (launcher.last() == badge and s.tray_property("ToolTip")[2] == tooltip
            and is_red(dot_pixel(s)) == (total > 0))


def show_main(s):
    s.tray_method("Activate", 10, 10)
    wait_for("main to be shown", lambda: s.state("main")["visible"])
    wait_for("the X window to be mapped", lambda: s.x_windows("Tessarune"))


# --- cases ---

def case_unread_badge_and_tray(s):
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base = stand_in.wait_ready()
        s.env["TESSARUNE_TEST_DEV_ORIGIN"] = base
        launcher = Launcher(s)
        app_uri = f"application://{g.APP_ID}.desktop"
        s.start_app()
        sign_in(s, base)
        read_everything(s)
        navigate(s, base + "/overview")
        wait_for("the dashboard", lambda: page(s, "return !!window.__frame && !!document.querySelector('[data-testid=dashboard]')"),
                 timeout=30)
        # The first count, once the start-up data is in: nothing unread.
        wait_for("the first count", lambda: tray_shows(s, launcher, app_uri, 0), timeout=20)

        # Sam writes to the user: the pushed message sets the badge, the tray's dot and its tooltip. The page opens
        # its socket after the first paint; a message sent before it listens would never be pushed to it.
        wait_for("the page listening for messages", lambda: json.loads(urllib.request.urlopen(
            base + "/__test/sockets?field=subMessage", timeout=15).read())["subscriptions"] > 0)
        sam = Member(base, SAM_EMAIL)
        privat = json.loads(urllib.request.urlopen(base + "/__test/seed", timeout=15).read())["privatSam"]
        sam.graphql("mutation($privat: ID, $body: String) { setMessage(privat: $privat, body: $body) { id } }",
                    {"privat": privat, "body": "Are the card colours done?"})
        wait_for("one unread in the launcher and the tray", lambda: tray_shows(s, launcher, app_uri, 1), timeout=20)
        check(page(s, "return document.title") == f"(1) {TITLE}", "the page title")

        # The window is closed to the tray and the user reads the conversation meanwhile (elsewhere, its message
        # list sets this read mark): once the window is back, nothing unread shows anywhere, and it stays so.
        hide_main(s)
        s.eval("main", "await window.__frame.markRead({privat: %s}); return 1" % json.dumps(privat))
        show_main(s)
        wait_for("the badge and the tray cleared", lambda: tray_shows(s, launcher, app_uri, 0), timeout=20)
        check(page(s, "return document.title") == TITLE, "the page title")
        hide_main(s)
        show_main(s)
        stays("the badge and the tray cleared", lambda: tray_shows(s, launcher, app_uri, 0), 2.0)
        log = json.loads(urllib.request.urlopen(base + "/__test/log?kind=graphql", timeout=15).read())
        marks = [e.get("variables") for e in log if e.get("operation") == "LastViewed"]
        check(marks == [{"privat": privat}], f"read marks the server received: {marks}")
    finally:
        stand_in.stop()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    run_cases(CASES, WEB_TEST_DIST)
