#!/usr/bin/python3
"""GUI test of meeting windows in the real program: the web client's test build, served by a test-mode stand-in on
loopback. A meeting started from the main window (the meetings page's Start) opens in a `meeting-…` window at the
new room's address; that window's
page gets the camera and microphone; and where this system's web engine has no
WebRTC, the meeting window says so and opens the same room in the default browser. One case per process:

    gui_meeting_test.py CASE

Same environment as gui_frame_test.py. The test program captures from WebKit's mock devices, so a granted request
gets a stream. Ends with SKIP_CODE when the web client's test build, the project-local Node or the stand-in's packages
are missing."""
import json
import os
import time

from gui_frame_test import ROOT, StandIn, navigate, open_dashboard, page, run_cases
from gui_test import check, wait_for

WEB_TEST_DIST = os.path.join(ROOT, "web", "dist-e2e")

# Asks for the microphone and camera; answers "granted" with the stream's track kinds, or the error's name.
CAPTURE = """
  try {
    const stream = await navigator.mediaDevices.getUserMedia({audio: true, video: true});
    const kinds = stream.getTracks().map((t) => t.kind).sort();
    stream.getTracks().forEach((t) => t.stop());
    return ['granted', kinds];
  } catch (e) {
    return [e.name, []];
  }"""


def in_window(s, label, script):
    try:
        return json.loads(s.eval(label, script))
    except Exception:  # between documents
        return None


# --- cases ---

def case_meeting_window_media(s):
    opened = s.stub_default_handler()
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base, _ = open_dashboard(s, stand_in)
        # Start a meeting from the main window: the meetings page's Start opens a new room in a window of its own.
        navigate(s, base + "/overview/meets")
        wait_for("the meetings page's Start", lambda: page(s, "return !!document.querySelector('[data-testid=meets-start]')"),
                 timeout=30)
        check(not [l for l in s.labels() if l.startswith("meeting-")], f"a meeting window before Start: {s.labels()}")
        s.eval("main", "document.querySelector('[data-testid=meets-start]').click(); return 1")
        label = wait_for("the meeting's window", lambda: next((l for l in s.labels() if l.startswith("meeting-")), None),
                         timeout=20)
        room = label[len("meeting-"):]
        address = f"{base}/meetingroom/{room}"
        wait_for("the meeting's window at the room's address", lambda: (
            lambda st: st["visible"] and st["uri"] == address)(s.state(label)), timeout=20)
        wait_for("the room's page to load", lambda: in_window(s, label, (
            "return location.href === %s && document.readyState === 'complete'") % json.dumps(address)), timeout=30)

        # The media permission: granted to the meeting window's page.
        got = wait_for("the meeting window's capture", lambda: in_window(s, label, CAPTURE), timeout=20)
        check(got == ["granted", ["audio", "video"]], f"the meeting window's capture: {got}")

        # This system's engine decides the meeting window's page: a call where WebRTC exists, else the way out.
        has_webrtc = in_window(s, label, "return typeof RTCPeerConnection === 'function'")
        view = wait_for("the room's page", lambda: in_window(
            s, label, "return document.querySelector('[data-testid=meeting-room]')?.dataset.view || null"), timeout=30)
        if has_webrtc:
            check(view == "lobby", f"an engine with WebRTC shows {view}, not the lobby")
            return
        check(view == "no-calls", f"an engine without WebRTC shows {view}")
        text = in_window(s, label, "return document.querySelector('[data-testid=no-calls]').textContent")
        check("cannot carry calls" in text, f"the page does not say why: {text!r}")
        check(in_window(s, label, "return navigator.mediaDevices.enumerateDevices().then(() => 1)") == 1,
              "the page failed while reading devices")
        s.eval(label, "document.querySelector('[data-testid=open-in-browser]').click(); return 1")

        def browser_opened():
            return open(opened).read().split() if os.path.exists(opened) else None
        got = wait_for("the default browser", browser_opened, timeout=15)
        time.sleep(0.5)
        check(open(opened).read().split() == [address], f"the default browser was asked for {got}")
        check(s.state(label)["uri"] == address, "the meeting window went elsewhere")
    finally:
        stand_in.stop()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    run_cases(CASES, WEB_TEST_DIST)
