"""Adds up the JUnit reports of every suite into one closing line."""
import glob
import os
import sys
import xml.etree.ElementTree as ET

results, broken = sys.argv[1], int(sys.argv[2])
passed = failed = skipped = 0
failures = []
for path in sorted(glob.glob(os.path.join(results, "*.xml"))):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        print(f"unreadable report: {os.path.basename(path)}")
        failed += 1
        continue
    p = f = s = 0
    for case in root.iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            f += 1
            failures.append(f"{os.path.basename(path)[:-4]}: {case.get('classname', '')} > {case.get('name', '')}")
        elif case.find("skipped") is not None:
            s += 1
        else:
            p += 1
    print(f"  {os.path.basename(path)[:-4]}: passed {p}, failed {f}, skipped {s}")
    passed, failed, skipped = passed + p, failed + f, skipped + s
# The failed cases' names stay at the end of the log, where a cut log still shows them.
for line in failures:
    print(f"  failed: {line}")
failed += broken
print(f"{passed} passed, {failed} failed, {skipped} skipped")
sys.exit(1 if failed or passed == 0 else 0)
