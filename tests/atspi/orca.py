#!/usr/bin/python3
"""Runs the real Orca over the real program, speech going nowhere, and reads what it spoke.

On X11 under a private Xvfb and a private session bus with the accessibility bus, Orca's
debug log kept, in English and in Portuguese: the news the notice line gives (here a merge of
another program's change) is spoken each time; an item added by Enter is spoken with the new
count, once; the help page is spoken as it comes and as it goes; F2's edit mode is spoken
with the line it edits, and tells of no change of a control that did not change. Prints
SKIPPED and exits 0 where a piece is missing.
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
# Orca as its own command starts it, but beside the Orcas of other runs: the command kills
# every other process of the user named orca (--replace) or refuses to start beside one, on
# any bus, which would end one run's Orca in the middle of another's checks. Its debug log is
# written line by line, so what it spoke is read as soon as it spoke it.
ORCA_ALONGSIDE = """
import builtins
import sys
command = {"__name__": "orca_alongside", "__file__": "/usr/bin/orca"}
with open("/usr/bin/orca") as source:
    exec(compile(source.read(), "/usr/bin/orca", "exec"), command)
command["otherOrcas"] = lambda: []
command["setProcessName"] = lambda name: None
def line_by_line(file, mode="r", *rest, **named):
    if "w" in mode:
        named.setdefault("buffering", 1)
    return builtins.open(file, mode, *rest, **named)
command["open"] = line_by_line
sys.argv[0] = "/usr/bin/orca"
sys.exit(command["main"]())
"""
# What a screen reader hears of the commands that the window shows without words.
HEARD = {
    "1": {"added": "{item} added, {count} tasks",
          "help": "Help page; F1 or Escape goes back to the list",
          "closed": "Help page closed", "edit": "Edit"},
    "2": {"added": "{item} adicionado, {count} tarefas",
          "help": "Página de ajuda; F1 ou Esc volta para a lista",
          "closed": "Página de ajuda fechada", "edit": "Editar"},
}
KEYS = {"Return": 0xff0d, "F1": 0xffbe, "F2": 0xffbf, "Escape": 0xff1b}


def key(name):
    """A key pressed on the keyboard, which Orca hears too."""
    screenreader.press_key(KEYS[name])


def spoken_since(log, start):
    return spoken(log)[start:]


def check_commands(pyatspi, log, window, nodes, idioma):
    """Add by Enter, the help page come and gone, and F2's edit mode, each heard once."""
    from gi.repository import GLib

    texts = HEARD[idioma]
    item = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT
            and n.getState().contains(pyatspi.STATE_FOCUSED)][0]
    counter = [n for n in nodes if n.getRole() == pyatspi.ROLE_LABEL
               and n.description in ("Number of tasks", "Número de tarefas")][0]
    start = len(spoken(log))
    item.queryEditableText().insertText(0, "kiwi", 4)
    until(lambda: item.queryText().getText(0, -1) == "kiwi", 10)
    before = int(counter.name.split()[0])
    key("Return")
    added = texts["added"].format(item="kiwi", count=before + 1)
    if not until(lambda: any(added in s for s in spoken_since(log, start)), 60):
        fail("Orca did not say %r after Enter; it spoke %s" % (added, spoken_since(log, start)))

    # The help page, when it comes and when it goes. What Orca says next shows it said the add
    # no more than once.
    start_help = len(spoken(log))
    key("F1")
    if not until(lambda: any(texts["help"] in s for s in spoken_since(log, start_help)), 60):
        fail("Orca did not say the help page came; it spoke %s" % spoken_since(log, start_help))
    said = [s for s in spoken_since(log, start) if added in s]
    if len(said) != 1:
        fail("Orca said the add %d times: %s" % (len(said), said))
    start_help = len(spoken(log))
    key("Escape")
    if not until(lambda: any(texts["closed"] in s for s in spoken_since(log, start_help)), 60):
        fail("Orca did not say the help page went; it spoke %s" % spoken_since(log, start_help))

    # F2 on a line of the list: its text in the box, heard with the box's caption for editing.
    # The captions that change tell of it; no other control tells of a change it did not have.
    listed = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and n != item][0]
    screenreader.press(pyatspi, listed, "setfocus")
    if not until(lambda: listed.getState().contains(pyatspi.STATE_FOCUSED), 10):
        fail("the list text does not take the keyboard")
    text = listed.queryText()
    listed_text = text.getText(0, -1)
    text.setCaretOffset(listed_text.index("bravo-item"))
    changes = []

    def heard_change(event):
        changes.append((event.type, event.source.getRoleName(), event.source.name,
                        event.source.description))

    kinds = ("object:property-change:accessible-name",
             "object:property-change:accessible-description", "object:text-changed:insert")
    for kind in kinds:
        pyatspi.Registry.registerEventListener(heard_change, kind)
    try:
        start_edit = len(spoken(log))
        key("F2")
        edit = texts["edit"]

        # The box's caption, then its text: Orca speaks them as two lines, one after the other.
        def said_edit():
            lines = spoken_since(log, start_edit)
            return any(first.startswith("'%s " % edit) and "bravo-item" in first + after
                       for first, after in zip(lines, lines[1:] + [""]))

        if not until(said_edit, 60):
            fail("Orca did not say %r with the line on F2; it spoke %s"
                 % (edit, spoken_since(log, start_edit)))
        # A mark typed after: the changes F2 made have all come before it.
        item.queryEditableText().insertText(0, "@", 1)

        def marked():
            while GLib.MainContext.default().iteration(False):
                pass
            return any(kind == kinds[2] and name == edit for kind, _, name, _ in changes)

        if not until(marked, 30):
            fail("the mark typed into the box was never told: %s" % changes)
    finally:
        for kind in kinds:
            pyatspi.Registry.deregisterEventListener(heard_change, kind)
    # The caption, the box it leads into and the Add button read otherwise in edit mode; the
    # clock may turn a minute meanwhile.
    changed = {(role, name) for role, name in [("label", edit), ("text", edit),
                                               ("push button", "Replace"),
                                               ("push button", "Substitui")]}
    burst = [c for c in changes if c[0] != kinds[2] and (c[1], c[2]) not in changed
             and c[3] not in ("Date and time", "Data e hora")]
    if burst:
        fail("entering edit mode told of %d changes of controls that did not change: %s"
             % (len(burst), burst[:10]))
    print("heard: %r, the help page, %r" % (added, edit))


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
        list_file.write(b"#  milk\r\n#  bravo-item\r\n#  bread\r\n")
    xvfb, display = screenreader.start_xvfb()
    os.environ["DISPLAY"] = display
    # The accessibility bus and its registry started before Orca and the program look for
    # them, rather than by whichever of them asks first.
    pyatspi.Registry.getDesktop(0).childCount
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", HOME=home,
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=home,
               LC_ALL="C.UTF-8")
    env.pop("WAYLAND_DISPLAY", None)
    log = os.path.join(home, "orca.log")
    orca = subprocess.Popen([sys.executable, "-c", ORCA_ALONGSIDE, "--debug-file", log,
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
            with open(log, encoding="utf-8", errors="replace") as text:
                last = text.readlines()[-20:]
            fail("Orca never followed the window; it spoke %s; its log ends:\n%s"
                 % (spoken(log), "".join(last)))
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
        check_commands(pyatspi, log, window, nodes, idioma)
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
    print("PASS: Orca speaks the notice line every time, the focus kept, an added item, the help"
          " page and edit mode, in both languages")
