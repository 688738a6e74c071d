#!/usr/bin/python3
"""Installs the built program as a user would (`cmake --install BUILD --prefix DIR`) and as a package build does
(DESTDIR with prefix /usr), and checks the desktop entry and icon that launchers match the program by.

    install_test.py BUILD_DIR IDENTIFIER"""
import configparser
import os
import shutil
import struct
import subprocess
import sys
import tempfile


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def install(build, prefix, destdir=None):
    env = dict(os.environ)
    env.pop("DESTDIR", None)
    if destdir:
        env["DESTDIR"] = destdir
    r = subprocess.run(["cmake", "--install", build, "--prefix", prefix], env=env, capture_output=True, text=True)
    check(r.returncode == 0, f"cmake --install failed:\n{r.stdout}\n{r.stderr}")


def entry_of(path):
    parser = configparser.RawConfigParser(strict=True, interpolation=None)
    parser.optionxform = str  # keys are case-sensitive
    with open(path, encoding="utf-8") as f:
        parser.read_file(f)
    check(parser.sections() == ["Desktop Entry"], f"groups of {path}: {parser.sections()}")
    return dict(parser["Desktop Entry"])


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def check_tree(root, prefix, app_id):
    """root: where the files landed; prefix: where they will be found when the program runs."""
    program = os.path.join(root, "bin", "tessarune")
    check(os.access(program, os.X_OK), f"no program at {program}")
    path = os.path.join(root, "share", "applications", app_id + ".desktop")
    check(os.path.isfile(path), f"no desktop entry named after the identifier at {path}")
    validate = shutil.which("desktop-file-validate")
    check(validate is not None, "desktop-file-validate is missing (Debian package desktop-file-utils)")
    r = subprocess.run([validate, path], capture_output=True, text=True)
    check(r.returncode == 0 and not r.stdout.strip(), f"desktop-file-validate: {r.stdout}{r.stderr}")
    entry = entry_of(path)
    installed = os.path.join(prefix, "bin", "tessarune")
    expected = {
        "Type": "Application",
        "Name": "Tessarune",
        "Exec": f'"{installed}"',
        "TryExec": installed,
        "Icon": app_id,
        "StartupWMClass": app_id,
        "Terminal": "false",
    }
    got = {k: entry.get(k) for k in expected}
    check(got == expected, f"desktop entry {got}, expected {expected}")
    icon = os.path.join(root, "share", "icons", "hicolor", "256x256", "apps", app_id + ".png")
    check(os.path.isfile(icon), f"no icon named after the identifier at {icon}")
    check(png_size(icon) == (256, 256), f"icon size {png_size(icon)}")


def main():
    build, app_id = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="tessarune-install-") as tmp:
        # A user's own install, as the README says: under ~/.local.
        user = os.path.join(tmp, "home", ".local")
        install(build, user)
        check_tree(user, user, app_id)
        # A package build: staged under DESTDIR, found under /usr.
        stage = os.path.join(tmp, "stage")
        install(build, "/usr", destdir=stage)
        check_tree(os.path.join(stage, "usr"), "/usr", app_id)


if __name__ == "__main__":
    main()
