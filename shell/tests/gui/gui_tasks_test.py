#!/usr/bin/python3
"""GUI test of the tasks page in the real program: the web client's test build, served by a test-mode stand-in on
loopback, shows the demo team's Engineering board with its columns and cards in the main window; the window is kept
as a screenshot among the test artefacts. One case per process:

    gui_tasks_test.py CASE

Same environment as gui_frame_test.py. Ends with SKIP_CODE when the web client's test build, the project-local Node
or the stand-in's packages are missing."""
import json
import os
import urllib.request

from gui_frame_test import ROOT, StandIn, navigate, page, run_cases, sign_in, window_screenshot
from gui_test import check, stays, wait_for

WEB_TEST_DIST = os.path.join(ROOT, "web", "dist-e2e")
COLUMNS = ["To do", "In progress", "Review", "Done"]
# The board's columns and their card counts once every column shows cards; null before.
BOARD = """
    const columns = [...document.querySelectorAll('[data-testid=column]')];
    if (document.querySelector('[data-testid=loader-tasks]') || columns.length === 0) return null;
    const cards = columns.map((c) => c.querySelectorAll('[data-testid=task]').length);
    return cards.every((n) => n > 0) ? {names: columns.map((c) => c.dataset.name), cards,
           view: document.querySelector('[data-testid=board]').dataset.view} : null;"""


# --- cases ---

def case_tasks_page(s):
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base = stand_in.wait_ready()
        engineering = json.loads(urllib.request.urlopen(base + "/__test/seed", timeout=15).read())["spaces"]["engineering"]
        s.start_app()
        sign_in(s, base)
        navigate(s, f"{base}/{engineering}/tasks")
        # The page takes the skeleton's place: the space's columns, in order, each with its cards.
        board = wait_for("the tasks page with its columns", lambda: page(s, BOARD), timeout=40)
        check(board["names"] == COLUMNS, f"the board's columns: {board}")
        check(board["view"] == "board", f"the board's view: {board}")
        check(page(s, "return document.querySelector('[data-testid=mainscreen]').dataset.built") == "true",
              "the tasks section still shows its skeleton")
        # The cards stay (nothing refetches them away), and the window has time to paint them.
        stays("the board with its cards", lambda: bool(page(s, BOARD)), 2.0)
        # The first row of cards across the columns: painted, they bring their text and colours.
        window_screenshot(s, s.state("main"), "tasks-page-in-shell.png", part=(0.22, 0.18, 0.6, 0.18))
    finally:
        stand_in.stop()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    run_cases(CASES, WEB_TEST_DIST)
