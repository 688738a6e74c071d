#!/usr/bin/python3
"""GUI test of meeting windows in the real program: the web client's test build, served by a test-mode stand-in on
loopback. A meeting started from the main window (the meetings page's Start) opens in a `meeting-…` window at the
new room's address; that window's page gets the camera and microphone; the call goes live in the meeting window on
the stand-in's session (no WebRTC needed), with one's own camera in one's own tile; with live captions on, the
window's microphone reaches the stand-in's recogniser; and hanging up, the page closes its window. One case per process:

    gui_meeting_test.py CASE

Same environment as gui_frame_test.py. The test program captures from WebKit's mock devices, so a granted request
gets a stream. Ends with SKIP_CODE when the web client's test build, the project-local Node or the stand-in's packages
are missing."""
import json
import os
import urllib.request

from gui_frame_test import ROOT, StandIn, navigate, open_dashboard, page, run_cases
from gui_test import CAPTURE, check, wait_for

WEB_TEST_DIST = os.path.join(ROOT, "web", "dist-e2e")

# Radix menus open on a primary-button pointer press, not on a click.
OPEN_SETTINGS = """
  document.querySelector('[data-testid=live-room] [data-testid=control-settings]')
    .dispatchEvent(new PointerEvent('pointerdown', {bubbles: true, button: 0, pointerType: 'mouse'}));
  return 1"""
CAPTIONS_ON = "const row = document.querySelector('[data-testid=setting-captions]'); row?.click(); return !!row"

JOIN_BUTTON = "const join = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Join meeting');"


def in_window(s, label, script):
    try:
        return json.loads(s.eval(label, script))
    except Exception:  # between documents
        return None


# --- cases ---

def case_meeting_window_media(s):
    s.stub_default_handler()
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

        # The test build's servers are the stand-in, whose meeting session needs no WebRTC: the lobby shows on any
        # engine, this one's included, and the call goes live in the meeting window itself.
        has_webrtc = in_window(s, label, "return typeof RTCPeerConnection === 'function'")
        print(f"this web engine has WebRTC: {has_webrtc}")
        view = wait_for("the room's lobby", lambda: in_window(
            s, label, "return document.querySelector('[data-testid=meeting-room]')?.dataset.view || null"), timeout=30)
        check(view == "lobby", f"the meeting window shows {view}, not the lobby")
        wait_for("the join button", lambda: in_window(s, label, JOIN_BUTTON + "return !!join && !join.disabled"), timeout=30)
        s.eval(label, JOIN_BUTTON + "join.click(); return 1")
        wait_for("the live room", lambda: in_window(
            s, label, "return document.querySelector('[data-testid=meeting-room]')?.dataset.view === 'live'"), timeout=30)
        # One's own tile, named "You", shows one's own camera (the engine's mock device).
        own = wait_for("the own tile's camera", lambda: in_window(s, label, """
            const tile = [...document.querySelectorAll('[data-testid=participant-tile]')].find(
                (t) => t.querySelector('[data-testid=participant-name]')?.textContent === 'You');
            const track = tile?.querySelector('video')?.srcObject?.getVideoTracks()[0];
            return track && track.readyState === 'live' ? [document.querySelectorAll('[data-testid=participant-tile]').length, track.kind] : null"""),
                       timeout=30)
        check(own == [1, "video"], f"the live room's tiles: {own}")

        # Live captions: the window's microphone goes to the stand-in's recogniser. The engine's mock microphone plays
        # a tone, not words, so what counts here is that the stand-in hears it.
        def heard():
            meetings = json.loads(urllib.request.urlopen(base + "/__test/meeting", timeout=15).read())["meetings"]
            return any(p.get("heard") for present in meetings.values() for p in present) or None

        check(not heard(), "the stand-in hears the microphone before captions are on")
        s.eval(label, OPEN_SETTINGS)
        wait_for("the captions setting", lambda: in_window(s, label, CAPTIONS_ON), timeout=20)
        wait_for("the captions overlay", lambda: in_window(
            s, label, "return !!document.querySelector('[data-testid=captions]')"), timeout=20)
        wait_for("the stand-in to hear the meeting window's microphone", heard, timeout=30)

        # Hanging up: the page closes its own window.
        s.eval(label, "document.querySelector('[data-testid=live-room] [data-testid=control-hang-up]').click(); return 1")
        wait_for("the meeting window to close", lambda: label not in s.labels(), timeout=20)
        check(s.state("main")["visible"], "the main window went with the meeting window")
    finally:
        stand_in.stop()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    run_cases(CASES, WEB_TEST_DIST)
