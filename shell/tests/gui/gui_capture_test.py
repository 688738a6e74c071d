#!/usr/bin/python3
"""GUI test of the camera and microphone in the program's main window: the web client's test build, served by a
test-mode stand-in on loopback. A story recorded in a conversation of the main window reaches the stand-in's store as
a non-empty MP4 video, dictation streams its microphone, and the main window on any other page is still refused. One
case per process:

    gui_capture_test.py CASE

Same environment as gui_frame_test.py. The test program captures from WebKit's mock devices, so a granted request
gets a stream. Ends with SKIP_CODE when the web client's test build, the project-local Node or the stand-in's packages
are missing, and the story case also when the web engine cannot record video here: it needs GStreamer's plugin sets and,
from them, the `autovideoflip` element (GStreamer 1.24 and later; Debian 12 has 1.22), without which its recorder hands
back empty videos."""
import json
import os
import subprocess
import sys
import urllib.parse
import urllib.request

from gui_frame_test import ROOT, StandIn, missing_prerequisites, navigate, open_dashboard, page, run_cases
from gui_media_test import missing_packages
from gui_test import CAPTURE, check, wait_for

SKIP_CODE = 77
WEB_TEST_DIST = os.path.join(ROOT, "web", "dist-e2e")


def video_recorder_missing():
    """Why the web engine records no video on this system, or None."""
    missing = missing_packages()
    if missing:
        return "GStreamer plugin sets not installed: " + ", ".join(missing)
    version = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "gstreamer1.0-plugins-good"], capture_output=True,
                             text=True).stdout
    major, minor = (int(v) for v in version.split(".")[:2])
    if (major, minor) < (1, 24):
        return f"GStreamer's good set {version} has no autovideoflip, which the web engine's video recorder needs"
    return None


def click(s, selector):
    check(page(s, "const el = document.querySelector(%s); el?.click(); return !!el;" % json.dumps(selector)),
          f"nothing to click at {selector}")


def story_state(s):
    return page(s, "return document.querySelector('[data-testid=story-dialog]')?.dataset.state || null")


def store_videos(base):
    objects = json.loads(urllib.request.urlopen(base + "/__test/store", timeout=15).read())
    return [o for o in objects if o["type"].startswith("video/")]


# --- cases ---

def case_story_in_main_window(s):
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base, _ = open_dashboard(s, stand_in)
        seed = json.loads(urllib.request.urlopen(base + "/__test/seed", timeout=15).read())
        before = store_videos(base)
        navigate(s, f"{base}/chats/{seed['privat']}")
        wait_for("the conversation's New Story", lambda: page(
            s, "return !!document.querySelector('[data-testid=chat-page] button[aria-label=\"New Story\"]')"), timeout=40)
        click(s, "[data-testid=chat-page] button[aria-label=\"New Story\"]")
        # The camera's picture is there and a type can be recorded: the record button is enabled.
        wait_for("the recorder's camera", lambda: story_state(s) == "init" and page(
            s, "const b = document.querySelector('[data-testid=story-record]'); return !!b && !b.disabled;"), timeout=20)
        click(s, "[data-testid=story-record]")
        wait_for("two seconds recorded", lambda: page(
            s, "return /^00:00:(0[2-9]|[1-5]\\d)$/.test(document.querySelector('[data-testid=story-elapsed]')?.textContent || '')"),
                 timeout=20)
        click(s, "[data-testid=story-stop]")
        wait_for("the recorded story", lambda: story_state(s) == "stop", timeout=15)
        click(s, "[data-testid=story-upload]")

        def new_video():
            added = [o for o in store_videos(base) if o["route"] not in {b["route"] for b in before}]
            return added or None
        added = wait_for("the story in the stand-in's store", new_video, timeout=30)
        check(len(added) == 1, f"stored videos: {added}")
        check(added[0]["type"].startswith("video/mp4") and added[0]["size"] > 0, f"the stored story: {added[0]}")
        got = urllib.request.urlopen(base + "/__test/store/object?route=" + urllib.parse.quote(added[0]["route"]),
                                     timeout=15).read()
        check(len(got) == added[0]["size"] and got[4:8] == b"ftyp", f"the stored bytes are no MP4: {got[:12]!r}")
        wait_for("the dialog to close", lambda: page(s, "return !document.querySelector('[data-testid=story-dialog]')"),
                 timeout=20)
    finally:
        stand_in.stop()


def case_dictation_in_main_window(s):
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base, _ = open_dashboard(s, stand_in)
        request = urllib.request.Request(base + "/__test/transcribe", data=json.dumps({"script": ["Hello team"]}).encode(),
                                         method="POST", headers={"content-type": "application/json"})
        urllib.request.urlopen(request, timeout=15).read()
        seed = json.loads(urllib.request.urlopen(base + "/__test/seed", timeout=15).read())
        navigate(s, f"{base}/chats/{seed['privat']}")
        voice = "[data-testid=chat-page] button[aria-label=\"Voice input\"]"
        wait_for("the composer's voice input", lambda: page(s, "return !!document.querySelector(%s)" % json.dumps(voice)),
                 timeout=40)
        click(s, voice)
        wait_for("the transcript of the microphone's stream", lambda: "Hello team" in (page(
            s, "return document.querySelector('[data-testid=speech-transcript]')?.textContent || ''") or ""), timeout=30)
        seen = json.loads(urllib.request.urlopen(base + "/__test/transcribe", timeout=15).read())
        check(seen["streams"] == 1 and seen["received"][0]["bytes"] > 0, f"what the transcription stream received: {seen}")
    finally:
        stand_in.stop()


def case_foreign_page_refused(s):
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base, _ = open_dashboard(s, stand_in)
        got = wait_for("the product's page capture", lambda: page(s, CAPTURE), timeout=20)
        check(got == ["granted", ["audio", "video"]], f"the main window on the product's page: {got}")
        # The same server under another name is another origin: not one of the product's pages.
        foreign = base.replace("127.0.0.1", "localhost") + "/signin"
        navigate(s, foreign)
        got = wait_for("the foreign page's capture", lambda: page(s, CAPTURE), timeout=20)
        check(got == ["NotAllowedError", []], f"the main window on {foreign}: {got}")
    finally:
        stand_in.stop()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    if len(sys.argv) == 2 and sys.argv[1] == "story_in_main_window" and not missing_prerequisites(WEB_TEST_DIST):
        reason = video_recorder_missing()
        if reason:
            print(f"SKIP {sys.argv[1]}: {reason}", file=sys.stderr)
            sys.exit(SKIP_CODE)
    run_cases(CASES, WEB_TEST_DIST)
