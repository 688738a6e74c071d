#!/usr/bin/python3
"""GUI test of chats in the real program: the web client's test build, served by a test-mode stand-in on loopback,
shows a conversation as the full page and another in the right drawer of the main window. One case per process:

    gui_chats_test.py CASE

Same environment as gui_frame_test.py. Ends with SKIP_CODE when the web client's test build, the project-local Node
or the stand-in's packages are missing."""
import json
import os
import urllib.request

from gui_frame_test import ROOT, StandIn, navigate, page, run_cases, sign_in
from gui_test import check, stays, wait_for

WEB_TEST_DIST = os.path.join(ROOT, "web", "dist-e2e")
# The panel of a place (the page or the drawer): its variant, conversation, header title and row count once it has rows.
PANEL = """
    const panel = document.querySelector(%s);
    const rows = panel ? panel.querySelectorAll('[data-testid=message-row]').length : 0;
    if (!panel || rows === 0) return null;
    const title = panel.querySelector('[data-testid=chat-header-title]');
    return {variant: panel.dataset.variant, chat: panel.dataset.chatId, title: title ? title.textContent : null, rows};"""


def panel_in(s, selector):
    return page(s, PANEL % json.dumps(selector))


# --- cases ---

def case_chats(s):
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base = stand_in.wait_ready()
        seed = json.loads(urllib.request.urlopen(base + "/__test/seed", timeout=15).read())
        privat, engineering = seed["privat"], seed["spaces"]["engineering"]
        s.start_app()
        sign_in(s, base)

        navigate(s, f"{base}/chats/{privat}")
        full = wait_for("the conversation as the full page", lambda: panel_in(s, "[data-testid=chat-page] [data-testid=chat-panel]"),
                        timeout=40)
        check(full["variant"] == "standard" and full["chat"] == privat, f"the full page: {full}")
        stays("the conversation with its rows", lambda: bool(panel_in(s, "[data-testid=chat-page] [data-testid=chat-panel]")), 1.0)

        navigate(s, f"{base}/overview/tasks")
        wait_for("the test hooks", lambda: page(s, "return !!window.__frame"), timeout=40)
        page(s, "window.__frame.store.getState().setChat(%s); return true;" % json.dumps(engineering))
        drawer = wait_for("the space's chat in the drawer", lambda: panel_in(s, "[data-testid=drawer-chat] [data-testid=chat-panel]"),
                          timeout=30)
        check(drawer["variant"] == "small" and drawer["title"] == "Engineering", f"the drawer: {drawer}")
    finally:
        stand_in.stop()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    run_cases(CASES, WEB_TEST_DIST)
