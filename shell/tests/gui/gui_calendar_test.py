#!/usr/bin/python3
"""GUI test of the calendar drawer in the real program: the web client's test build, served by a test-mode stand-in on
loopback, shows the day's agenda in the right drawer, and a meeting's Join opens its room in a window of its own. One
case per process:

    gui_calendar_test.py CASE

Same environment as gui_frame_test.py. The test program lets the stand-in's origin call the shell as the development
server may (TESSARUNE_TEST_DEV_ORIGIN). Ends with SKIP_CODE when the web client's test build, the project-local Node or
the stand-in's packages are missing."""
import json
import os
import urllib.request

from gui_frame_test import ROOT, StandIn, navigate, page, run_cases, sign_in
from gui_test import check, stays, wait_for

WEB_TEST_DIST = os.path.join(ROOT, "web", "dist-e2e")
MEETING = "Weekly sync"


# --- cases ---

def case_calendar_drawer_join(s):
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base = stand_in.wait_ready()
        s.env["TESSARUNE_TEST_DEV_ORIGIN"] = base
        room = json.loads(urllib.request.urlopen(base + "/__test/seed", timeout=15).read())["meetingroom"]
        s.start_app()
        sign_in(s, base)
        navigate(s, base + "/overview")
        wait_for("the dashboard", lambda: page(s, "return !!document.querySelector('[data-testid=topbar-calendar]')"),
                 timeout=30)
        s.eval("main", "document.querySelector('[data-testid=topbar-calendar]').click(); return 1")
        # The agenda takes the skeleton's place, with the user's own meeting of today and its Join.
        row = """const row = [...document.querySelectorAll('[data-testid=agenda-row]')].find(
                   (r) => r.querySelector('[data-testid=agenda-row-title]')?.textContent === %s);""" % json.dumps(MEETING)
        wait_for("the day's agenda with the meeting", lambda: page(s, row + """
            return !document.querySelector('[data-testid=drawer-agenda-loading]') && !!row
                   && !!row.querySelector('[data-testid=agenda-join]');"""), timeout=30)
        check(f"meeting-{room}" not in s.labels(), f"a meeting window before Join: {s.labels()}")
        s.eval("main", row + " row.querySelector('[data-testid=agenda-join]').click(); return 1")
        label = f"meeting-{room}"
        wait_for("the meeting's window", lambda: label in s.labels(), timeout=20)
        state = wait_for("the meeting's window to show its room", lambda: (
            lambda st: st if st["visible"] and st["uri"] == f"{base}/meetingroom/{room}" else None)(s.state(label)), timeout=20)
        check(state["title"], f"the meeting window has no title: {state}")
        # Join again brings the same window forward rather than opening another.
        s.eval("main", row + " row.querySelector('[data-testid=agenda-join]').click(); return 1")
        stays("one meeting window", lambda: [l for l in s.labels() if l.startswith("meeting-")] == [label], 2.0)
    finally:
        stand_in.stop()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    run_cases(CASES, WEB_TEST_DIST)
