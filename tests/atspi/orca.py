#!/usr/bin/python3
"""Runs the real Orca over the real program, speech going nowhere, and reads what it spoke.

On X11 under a private Xvfb and a private session bus with the accessibility bus, Orca's
debug log kept: the news the notice line gives (here a merge of another program's change) is
spoken, in English and in Portuguese. Prints SKIPPED and exits 0 where a piece is missing.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screenreader  # noqa: E402
from screenreader import fail, skip, until  # noqa: E402


def spoken(log):
    try:
        with open(log, encoding="utf-8", errors="replace") as text:
            return [line.split("SPEECH OUTPUT:", 1)[1].strip()
                    for line in text if "SPEECH OUTPUT:" in line]
    except OSError:
        return []


LANGUAGES = {"1": "another program changed", "2": "outro programa alterou"}


def inside_bus(program, idioma):
    import pyatspi

    work = tempfile.mkdtemp(prefix="molvane-orca-")
    try:
        one_language(pyatspi, program, work, idioma, LANGUAGES[idioma])
    finally:
        shutil.rmtree(work, ignore_errors=True)


def one_language(pyatspi, program, work, idioma, merged):
    home = os.path.join(work, "home" + idioma)
    lists = os.path.join(home, "lists")
    os.makedirs(lists)
    config = os.path.join(home, "config", "Harvolt")
    os.makedirs(config)
    with open(os.path.join(config, "Molvane.conf"), "w") as settings:
        settings.write("[Molvane%%203]\nIdioma=%s\n" % idioma)
    shown = os.path.join(lists, "Molvane3.mv3")
    with open(shown, "wb") as list_file:
        list_file.write(b"#  milk\r\n#  bread\r\n")
    xvfb, display = screenreader.start_xvfb()
    os.environ["DISPLAY"] = display
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=home,
               LC_ALL="C.UTF-8")
    env.pop("WAYLAND_DISPLAY", None)
    log = os.path.join(home, "orca.log")
    orca = subprocess.Popen(["orca", "--replace", "--debug-file", log,
                             "--user-prefs", os.path.join(home, "orca")],
                            env=dict(env, GSETTINGS_BACKEND="memory"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    molvane = subprocess.Popen([program, "--lists", lists], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        window = screenreader.main_window(pyatspi, molvane)
        if not until(lambda: spoken(log) or os.path.exists(log), 30):
            fail("Orca wrote no debug log")
        # Orca hears only the active window: the keyboard is given to it (Xvfb has no window
        # manager) until Orca follows it there.
        def followed():
            screenreader.focus_shown_window()
            time.sleep(0.5)
            return any(s.startswith("'Molvane") for s in spoken(log))

        if not until(followed, 60):
            fail("Orca never followed the window; it spoke %s" % spoken(log))
        nodes = list(screenreader.descendants(window))
        # The item box, which has the keyboard at start.
        item = until(lambda: [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT
                              and n.getState().contains(pyatspi.STATE_FOCUSED)], 10)
        if not item:
            fail("the item box does not have the keyboard")
        item = item[0]
        # A change of the window's own, then another program's: the two are merged.
        item.queryEditableText().insertText(0, "eggs", 4)
        add = [n for n in nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON
               and n.name in ("Add", "Adiciona")][0]
        screenreader.press(pyatspi, add)
        time.sleep(1)
        with open(shown, "ab") as list_file:
            list_file.write(b"#  tea\r\n")
        def heard(times):
            said = [s for s in spoken(log) if merged in s.lower()]
            return said if len(said) >= times else None

        if not until(lambda: heard(1), 30):
            fail("Orca did not speak the notice; it spoke %s" % spoken(log)[-15:])
        # Every time: a second merge while the first news still shows is spoken again.
        item.queryEditableText().insertText(0, "jam", 3)
        screenreader.press(pyatspi, add)
        time.sleep(1)
        with open(shown, "ab") as list_file:
            list_file.write(b"#  rice\r\n")
        said = until(lambda: heard(2), 30)
        if not said:
            fail("Orca spoke the second notice %d times" % len(heard(0)))
        # Politely: the keyboard stays where it was.
        if any(role == "notification" for role, _ in screenreader.focused(pyatspi, window)):
            fail("the notice took the focus")
        print("heard: %s" % said[-1])
    finally:
        for process in (molvane, orca):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=15)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        xvfb.kill()
        xvfb.wait()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        fail("usage: orca.py PROGRAM")
    if os.environ.get("MOLVANE_ORCA_INSIDE"):
        inside_bus(sys.argv[1], os.environ["MOLVANE_ORCA_INSIDE"])
        sys.exit(0)
    if not shutil.which("orca"):
        skip("orca is missing (package orca)")
    for tool in ("dbus-run-session", "Xvfb"):
        if not shutil.which(tool):
            skip(tool + " is missing (packages dbus-daemon, xvfb)")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        skip("pyatspi is missing (package python3-pyatspi)")
    # Each language on a session and accessibility bus of its own, as a session starts them.
    for idioma in LANGUAGES:
        try:
            done = subprocess.run(["dbus-run-session", "--", sys.executable, __file__,
                                   sys.argv[1]],
                                  env=dict(os.environ, MOLVANE_ORCA_INSIDE=idioma), timeout=180)
        except subprocess.TimeoutExpired:
            fail("the Orca run took more than 180 seconds")
        if done.returncode != 0:
            sys.exit(done.returncode)
    print("PASS: Orca speaks the notice line every time, in both languages, the focus kept")
