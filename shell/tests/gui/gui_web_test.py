#!/usr/bin/python3
"""GUI tests of the web client's own helpers inside the real program. One case per process:

    gui_web_test.py CASE

Same environment as gui_test.py, but TESSARUNE_TEST_BIN is the test program that serves the web client's test build
(with its harness pages) on the local origin. It is empty when the build was configured without that web build; the
cases then end with SKIP_CODE."""
import json
import os
import re
import subprocess
import sys
import time

import gui_test as g
from gui_bridge_test import ACL, expect_error, invoke
from gui_frame_test import navigate, page
from gui_test import check, stays, wait_for

SKIP_CODE = 77
HARNESS = g.START_URL + "__harness/open-window"


def open_window(s, options):
    """Calls the web client's openWindow in window main; inside the program it answers at once, with nothing."""
    returned = s.eval("main", "return window.__harness.openWindow(%s) === undefined" % json.dumps(options))
    check(returned == "true", f"openWindow({options}) returned something")


def x_id(s, title):
    wins = wait_for(f"the X window titled {title}", lambda: s.x_windows(title))
    check(len(wins) == 1, f"X windows titled {title!r}: {wins}")
    return int(wins[0][0], 16)


def minimised(win):
    out = subprocess.run(["xprop", "-id", str(win), "_NET_WM_STATE"], capture_output=True, text=True).stdout
    return "_NET_WM_STATE_HIDDEN" in out


def active_window():
    out = subprocess.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"], capture_output=True, text=True).stdout
    try:
        return int(out.rsplit(" ", 1)[-1], 16)
    except ValueError:
        return None


def opened(out):
    return sorted(open(out).read().split()) if os.path.exists(out) else []


# --- cases ---

def case_open_window_helper(s):
    out = s.stub_default_handler()
    s.start_app()
    navigate(s, HARNESS)
    wait_for("the harness page", lambda: page(s, "return typeof window.__harness?.openWindow === 'function'"),
             timeout=30)
    main_id = x_id(s, "Tessarune")

    # A meeting room opens in a window of its own, labelled after the room, on the room's page.
    room = g.START_URL + "meetingroom/R"
    meeting = {"url": room, "mode": "desktop-window", "label": "meeting-R", "title": "Meeting"}
    open_window(s, meeting)
    wait_for("the meeting window to load", lambda: s.state("meeting-R")["loads"] >= 1)
    st = s.state("meeting-R")
    check(st["title"] == "Meeting" and st["visible"], f"meeting window {st}")
    check(f"tessarune-test: load-finished meeting-R {room}" in s.lines, "the meeting window did not load the room")
    check(invoke(s, "meeting-R", "app.name") == (True, "Tessarune"), "the meeting page cannot call the shell")
    meeting_id = x_id(s, "Meeting")

    # The same room again, while its window is minimised behind main: that window comes back, no second one opens.
    subprocess.run(["xdotool", "windowminimize", "--sync", str(meeting_id)], check=True)
    subprocess.run(["xdotool", "windowactivate", "--sync", str(main_id)], check=True)
    wait_for("main to be the active window", lambda: active_window() == main_id and minimised(meeting_id))
    open_window(s, meeting)
    wait_for("the meeting window to come forward", lambda: active_window() == meeting_id and not minimised(meeting_id))
    stays("one meeting window", lambda: s.labels() == ["main", "meeting-R"] and len(s.x_windows("Meeting")) == 1, 1.0)
    check(s.state("meeting-R")["loads"] == 1, "the meeting window loaded again")

    # Closed for good, the room opens a new window under the same label.
    s.close_window("Meeting")
    wait_for("the meeting window to be gone", lambda: s.labels() == ["main"])
    open_window(s, meeting)
    wait_for("the new meeting window to load", lambda: s.state("meeting-R")["loads"] >= 1)
    check(x_id(s, "Meeting") != meeting_id, "the closed meeting window came back")

    # Without a label the window gets the default one, which the permission set gives nothing.
    open_window(s, {"url": g.START_URL, "mode": "desktop-window", "title": "Other"})
    other = wait_for("a window with the default label", lambda: [l for l in s.labels() if l.startswith("window-")])
    check(len(other) == 1, f"windows {s.labels()}")
    label = other[0]
    check(re.fullmatch(r"window-\d+-[0-9a-f]+", label), f"default label {label!r}")
    wait_for(f"{label} to load", lambda: s.state(label)["loads"] >= 1)
    expect_error(s, label, "app.name", ACL.format("app.name"))

    # Every other address goes to the system's default application, which the shell allows for web addresses only.
    open_window(s, {"url": "https://example.org/agenda"})
    open_window(s, {"url": "tel:0301234"})
    wait_for("the default application", lambda: opened(out), timeout=15)
    time.sleep(1.0)
    check(opened(out) == ["https://example.org/agenda"], f"opened {opened(out)}")
    check(sorted(s.labels()) == sorted(["main", "meeting-R", label]), f"windows {s.labels()}")
    check(s.state("main")["uri"] == HARNESS, "the harness page navigated")


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    g.CASES.clear()
    g.CASES.update(CASES)
    if len(sys.argv) == 2 and sys.argv[1] in CASES and not g.BIN:
        print(f"SKIP {sys.argv[1]}: no test program with the web client's test build "
              "(configure with -DTESSARUNE_WEB_TEST_DIST=<repository>/web/dist-e2e)", file=sys.stderr)
        sys.exit(SKIP_CODE)
    sys.exit(g.main())
