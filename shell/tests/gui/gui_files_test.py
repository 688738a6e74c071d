#!/usr/bin/python3
"""GUI test of the files page in the real program: the web client's test build, served by a test-mode stand-in on
loopback, shows the demo team's files page (folders and files with their thumbnails) in the main window, kept as a
screenshot among the test artefacts. One case per process:

    gui_files_test.py CASE

Same environment as gui_frame_test.py. Ends with SKIP_CODE when the web client's test build, the project-local Node or
the stand-in's packages are missing."""
import json
import os
import urllib.request

from gui_frame_test import ROOT, StandIn, navigate, open_dashboard, page, run_cases, window_screenshot
from gui_test import check, wait_for

WEB_TEST_DIST = os.path.join(ROOT, "web", "dist-e2e")


# --- cases ---

def case_files_page(s):
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base, _room = open_dashboard(s, stand_in)
        engineering = json.loads(urllib.request.urlopen(base + "/__test/seed", timeout=15).read())["spaces"]["engineering"]
        # The grid shows the pictures; the list would show rows.
        page(s, "localStorage.setItem(%s, JSON.stringify({ grid: true })); return 1" % json.dumps(f"filters_{engineering}_files"))
        folders = json.loads(urllib.request.urlopen(base + "/__test/records/Folder", timeout=15).read())
        design = next(f["id"] for f in folders if f["name"] == "Design")
        navigate(s, f"{base}/{engineering}/files/{design}")
        # The page takes the skeleton's place: the folder's sub-folder and files, and the pictures of the images loaded.
        state = """
            const names = [...document.querySelectorAll('[data-testid=file-item], [data-testid=folder-item]')].map((e) => e.dataset.name);
            const pictures = [...document.querySelectorAll('[data-testid=file-item] img')];
            return JSON.stringify({ names, pictures: pictures.map((i) => [i.complete, i.naturalWidth, i.src.slice(0, 60)]), loader: !!document.querySelector('[data-testid=loader-files]') });"""
        try:
            wait_for("the files page with its folder, files and loaded pictures", lambda: page(s, """
            const names = [...document.querySelectorAll('[data-testid=file-item], [data-testid=folder-item]')].map((e) => e.dataset.name);
            const pictures = [...document.querySelectorAll('[data-testid=file-item] img')];
            return !document.querySelector('[data-testid=loader-files]') && names.includes('Icons') && names.includes('board-mockup.png')
                   && pictures.length > 0 && pictures.every((i) => i.complete && i.naturalWidth > 0);"""), timeout=30)
        except Exception:
            print("page state:", page(s, state))
            raise
        check(page(s, "return location.pathname") == f"/{engineering}/files/{design}", "the files page went elsewhere")
        # The page's cards (right of the panels, below the header) must be painted, not just the frame.
        window_screenshot(s, s.state("main"), "files-page-in-shell.png", part=(0.22, 0.14, 0.4, 0.25))
    finally:
        stand_in.stop()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    run_cases(CASES, WEB_TEST_DIST)
