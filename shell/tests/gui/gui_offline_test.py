#!/usr/bin/python3
"""GUI test of the web client's service workers in the real program: the client's test build starts on the program's
own local origin, where no service worker registers, then signs in against a test-mode stand-in on loopback; the page's
console, which the test program writes to its standard output, shows no service-worker error on the way. One case per
process:

    gui_offline_test.py CASE

Same environment as gui_web_test.py (TESSARUNE_TEST_BIN serves the web client's test build on the local origin) plus
TESSARUNE_SOURCE_ROOT. Ends with SKIP_CODE when that program, the test build, the project-local Node or the stand-in's
packages are missing."""
import os
import re
import sys

import gui_test as g
from gui_frame_test import ROOT, StandIn, missing_prerequisites, navigate, page, sign_in
from gui_test import check, wait_for

SKIP_CODE = 77
WEB_TEST_DIST = os.path.join(ROOT, "web", "dist-e2e")
STDBUF = "/usr/libexec/coreutils/libstdbuf.so"
# A console error that names a service worker, its scripts or its registration.
WORKER_ERROR = re.compile(r"\bCONSOLE ERROR\b.*(service ?worker|sw\.js|firebase-messaging)", re.I)


def worker_errors(s):
    return [line for line in s.lines if WORKER_ERROR.search(line)]


def registrations(s):
    """How many service workers the page's origin has; -1 where the page has no service-worker interface."""
    return page(s, """if (!navigator.serviceWorker) return -1;
                      return (await navigator.serviceWorker.getRegistrations()).length;""")


# --- cases ---

def case_no_worker_on_local_origin(s):
    stand_in = StandIn(WEB_TEST_DIST)
    try:
        base = stand_in.wait_ready()
        s.env["TESSARUNE_TEST_DEV_ORIGIN"] = base
        # The web process writes the page's console to its standard output: line by line, so none waits in a buffer.
        s.env.update(LD_PRELOAD=STDBUF, _STDBUF_O="L")
        s.start_app()
        # The program's own origin: the client starts and shows its sign-in page, with the registration script loaded.
        wait_for("the sign-in page on the local origin", lambda: page(
            s, "return location.origin + '|' + !!document.querySelector('[data-testid=signin]')") == "tessarune://localhost|true",
                 timeout=30)
        check(page(s, "return !!document.querySelector('script[src=\"/register-sw.js\"]')"), "the page has no registration script")
        # The script acts once the page has loaded: give an attempt the time to fail.
        wait_for("the page to load", lambda: page(s, "return document.readyState") == "complete", timeout=30)
        page(s, "await new Promise((r) => setTimeout(r, 1500)); return 1")
        check(registrations(s) in (-1, 0), f"service workers on the local origin: {registrations(s)}")
        check(not worker_errors(s), "service-worker errors on the local origin:\n" + "\n".join(worker_errors(s)))

        # Signed in against the stand-in, the dashboard comes up; whatever the engine does with the workers there,
        # nothing about them fails.
        sign_in(s, base)
        navigate(s, base + "/overview")
        wait_for("the dashboard with its notification bell", lambda: page(
            s, "return !!document.querySelector('[data-testid=topbar-notifications]')"), timeout=30)
        settled = page(s, """if (!navigator.serviceWorker) return 'none';
            return await Promise.race([navigator.serviceWorker.ready.then(() => 'ready'),
                                       new Promise((r) => setTimeout(() => r('pending'), 5000))]);""")
        print(f"service worker on {base}: {settled}, registrations {registrations(s)}")
        check(not worker_errors(s), "service-worker errors:\n" + "\n".join(worker_errors(s)))
    finally:
        stand_in.stop()


CASES = {name[5:]: fn for name, fn in globals().items() if name.startswith("case_")}

if __name__ == "__main__":
    g.CASES.clear()
    g.CASES.update(CASES)
    if len(sys.argv) == 2 and sys.argv[1] in CASES:
        reasons = missing_prerequisites(WEB_TEST_DIST)
        if not g.BIN:
            reasons.append("no test program with the web client's test build "
                           "(configure with -DTESSARUNE_WEB_TEST_DIST=<repository>/web/dist-e2e)")
        if reasons:
            print("SKIP " + sys.argv[1] + ": " + "; ".join(reasons), file=sys.stderr)
            sys.exit(SKIP_CODE)
    sys.exit(g.main())
