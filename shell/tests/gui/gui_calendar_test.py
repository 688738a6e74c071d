#!/usr/bin/python3
"""GUI test of the calendar drawer in the real program: the web client's test build, served by a test-mode stand-in on
loopback, shows the day's agenda in the right drawer, and a meeting's Join opens its room in a window of its own. One
case per process:

    gui_calendar_test.py CASE

Same environment as gui_frame_test.py. The test program lets the stand-in's origin call the shell as the development
server may (TESSARUNE_TEST_DEV_ORIGIN). Ends with SKIP_CODE when the web client's test build, the project-local Node or
the stand-in's packages are missing."""
import os

from gui_frame_test import ROOT, StandIn, agenda_row, open_dashboard, page, run_cases
from gui_test import check, stays, wait_for

WEB_TEST_DIST = os.path.join(ROOT, "web", "dist-e2e")
MEETING = "Weekly sync"


# --- cases ---

def case_calendar_drawer_join(s):
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base, room = open_dashboard(s, stand_in)
        s.eval("main", "document.querySelector('[data-testid=topbar-calendar]').click(); return 1")
        # The agenda takes the skeleton's place, with the user's own meeting of today and its Join.
        row = agenda_row(MEETING)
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
