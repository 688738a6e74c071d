#!/usr/bin/python3
"""GUI test of the tasks page in the real program: the web client's test build, served by a test-mode stand-in on
loopback, shows the demo team's Engineering board with its columns and cards in the main window; the window is kept
as a screenshot among the test artefacts. One case per process:

    gui_tasks_test.py CASE

Same environment as gui_frame_test.py. Ends with SKIP_CODE when the web client's test build, the project-local Node
or the stand-in's packages are missing."""
import json
import os
import subprocess
import urllib.request

from gui_frame_test import ARTIFACTS, ROOT, StandIn, navigate, page, run_cases, screenshot, sign_in
from gui_test import Failure, check, stays, wait_for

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
        st = s.state("main")
        wins = wait_for("the X window of main", lambda: s.x_windows(st["title"]))
        geometry = subprocess.run(["wmctrl", "-lG"], capture_output=True, text=True).stdout
        line = next(l for l in geometry.splitlines() if l.split()[0] == wins[0][0])
        box = tuple(int(v) for v in line.split()[2:6])
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, "tasks-page-in-shell.png")
        census = [None]

        def painted():
            # The picture counts only when the page showed its cards just before and just after it was taken.
            if not page(s, BOARD):
                return False
            page(s, "await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); return 1")
            # The census of the middle of the first card: its name and code bring several colours; a card the
            # engine left unpainted is the column's one colour.
            card = page(s, """const r = document.querySelector('[data-testid=task]').getBoundingClientRect();
                               return [r.x, r.y, r.width, r.height];""")
            if not card:
                return False
            x, y = box[0] + card[0] + card[2] / 4, box[1] + card[1] + card[3] / 4
            census[0] = screenshot(path, (int(x), int(y), int(card[2] / 2), int(card[3] / 2)))
            colours, top_share = census[0]
            return colours >= 6 and top_share < 0.95 and bool(page(s, BOARD))
        try:
            wait_for("a painted board in the screenshot", painted, timeout=60, interval=1.0)
        except Failure:
            raise Failure(f"the first card is not painted (colours, share of the commonest): {census[0]}")
        print(f"screenshot: {path} {census[0]}")
    finally:
        stand_in.stop()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    run_cases(CASES, WEB_TEST_DIST)
