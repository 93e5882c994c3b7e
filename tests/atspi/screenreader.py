#!/usr/bin/python3
"""Reads the real program's accessible tree over AT-SPI, as a screen reader does.

Runs the program on X11 under a private Xvfb and a private session bus, with Qt's AT-SPI
bridge on, and checks roles and names: the window, the controls, the links (pressed through
AT-SPI), and that decorations and the covered help page are not in the tree.
Prints SKIPPED and exits 0 where the desktop pieces it needs are missing.
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(0)


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def until(what, seconds):
    """Polls what() until it gives something true, for a bounded time."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = what()
        if found:
            return found
        time.sleep(0.1)
    return None


def outside_bus(program):
    for tool in ("dbus-run-session", "Xvfb"):
        if not shutil.which(tool):
            skip(tool + " is missing (packages dbus-daemon, xvfb)")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        skip("the AT-SPI bus is missing (package at-spi2-core)")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        skip("pyatspi is missing (package python3-pyatspi)")
    env = dict(os.environ, MOLVANE_ATSPI_INSIDE="1")
    try:
        done = subprocess.run(["dbus-run-session", "--", sys.executable, __file__, program],
                              env=env, timeout=90)
    except subprocess.TimeoutExpired:
        fail("the AT-SPI run took more than 90 seconds")
    sys.exit(done.returncode)


def start_xvfb(screen="1024x768x24"):
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", screen,
                             "-nolisten", "tcp"], pass_fds=(write,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        display = pipe.readline().strip()
    if not display:
        xvfb.kill()
        skip("Xvfb did not start")
    return xvfb, ":" + display


def descendants(node, depth=0):
    if depth > 12:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child, depth + 1)


def inside_bus(program):
    import pyatspi

    work = tempfile.mkdtemp(prefix="molvane-atspi-")
    lists = os.path.join(work, "lists")
    os.mkdir(lists)
    for name in ("Home.mv3", "Work.mv3"):
        open(os.path.join(lists, name), "w").close()
    # A stand-in for xdg-open that notes what it was asked to open.
    opened = os.path.join(work, "opened")
    fake = os.path.join(work, "bin")
    os.mkdir(fake)
    with open(os.path.join(fake, "xdg-open"), "w") as script:
        script.write('#!/bin/sh\nprintf %s "$1" > "' + opened + '"\n')
    os.chmod(os.path.join(fake, "xdg-open"), 0o755)

    try:
        run(pyatspi, program, work, lists, fake, "1024x768x24", {},
            lambda molvane: check(pyatspi, molvane, opened))
        # At a scale factor of 2 on a 1280 x 1024 screen the window, placed where it was
        # designed to be, would hang off the right edge.
        run(pyatspi, program, work, lists, fake, "1280x1024x24", {"QT_SCALE_FACTOR": "2"},
            lambda molvane: check_on_screen(pyatspi, molvane, 1280 // 2, 1024 // 2))
        run(pyatspi, program, work, lists, fake, "1024x768x24", {},
            lambda molvane: check_quick_add(pyatspi, molvane), ["--quick-add"], ends=False)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("PASS: the accessible tree reads as a window of named controls, wholly on the screen,"
          " and the quick-add window as a dialog")


def run(pyatspi, program, work, lists, fake, screen, extra, checks, arguments=(), ends=True):
    xvfb, display = start_xvfb(screen)
    os.environ["DISPLAY"] = display
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
               XDG_DATA_HOME=os.path.join(work, "data"),
               XDG_RUNTIME_DIR=work, PATH=fake + ":" + os.environ.get("PATH", ""),
               LC_ALL="C.UTF-8")
    env.update(extra)
    env.pop("WAYLAND_DISPLAY", None)
    molvane = subprocess.Popen([program, "--lists", lists, *arguments], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        checks(molvane)
        if not ends:
            return
        # It ends cleanly, without a leak that the sanitizer build reports.
        molvane.send_signal(signal.SIGTERM)
        try:
            errors = molvane.communicate(timeout=15)[1].decode(errors="replace")
        except subprocess.TimeoutExpired:
            fail("the program did not end on SIGTERM")
        if molvane.returncode != 0:
            fail("the program ended with status %d: %s" % (molvane.returncode, errors))
    finally:
        if molvane.poll() is None:
            molvane.kill()
            molvane.wait()
        xvfb.kill()
        xvfb.wait()


def main_window(pyatspi, molvane):
    """The program's one frame, once it is on the bus; molvane, where the test started it."""
    desktop = pyatspi.Registry.getDesktop(0)

    def application():
        if molvane is not None and molvane.poll() is not None:
            fail("the program ended: " + molvane.stderr.read().decode(errors="replace"))
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name.lower() == "molvane" and app.childCount > 0:
                return app
        return None

    app = until(application, 60)
    if app is None:
        fail("the program never showed on the AT-SPI bus")
    windows = [app.getChildAtIndex(i) for i in range(app.childCount)]
    frames = [w for w in windows if w.getRole() == pyatspi.ROLE_FRAME]
    if len(frames) != 1:
        fail("expected one frame, found roles %s" % [w.getRoleName() for w in windows])
    return frames[0]


def check_on_screen(pyatspi, molvane, width, height):
    window = main_window(pyatspi, molvane)

    def extents():
        box = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return box if box.width > 0 else None

    box = until(extents, 10)
    if box is None:
        fail("the window has no extents")
    print("window at %d, %d, %d x %d" % (box.x, box.y, box.width, box.height))
    if box.x < 0 or box.y < 0 or box.x + box.width > width or box.y + box.height > height:
        fail("the window (%d, %d, %d x %d) hangs off the %d x %d screen"
             % (box.x, box.y, box.width, box.height, width, height))
    # Shifted, not squeezed (Qt's bridge speaks in the scaled pixels the window is laid out in).
    if (box.width, box.height) != (512, 361):
        fail("the window is %d x %d, not its designed 512 x 361" % (box.width, box.height))


def check_quick_add(pyatspi, molvane):
    """The quick-add window is a dialog named by its title, not a filler."""
    desktop = pyatspi.Registry.getDesktop(0)

    def top():
        if molvane.poll() is not None:
            fail("the quick-add window ended: " + molvane.stderr.read().decode(errors="replace"))
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name.lower() == "molvane" and app.childCount > 0:
                return app.getChildAtIndex(0)
        return None

    window = until(top, 30)
    if window is None:
        fail("the quick-add window never showed on the AT-SPI bus")
    if window.getRole() != pyatspi.ROLE_DIALOG or window.name != "New item":
        fail("the quick-add window is a %s named %r" % (window.getRoleName(), window.name))


def focus_shown_window():
    """Gives the keyboard to the mapped top-level window, as a window manager would."""
    import ctypes
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        fail("cannot open the display to give the window the keyboard")
    root_return, parent_return = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    x11.XQueryTree(display, x11.XDefaultRootWindow(display), ctypes.byref(root_return),
                   ctypes.byref(parent_return), ctypes.byref(children), ctypes.byref(count))
    attributes = (ctypes.c_char * 256)()  # XWindowAttributes, map_state at offset 92
    for i in range(count.value):
        x11.XGetWindowAttributes(display, children[i], attributes)
        if ctypes.c_int.from_buffer(attributes, 92).value == 2:  # IsViewable
            x11.XSetInputFocus(display, children[i], 2, 0)  # RevertToParent, CurrentTime
    x11.XSync(display, 0)
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay(display)


def press_key(keysym):
    """Presses and releases a key on the X server's keyboard, as the user would (XTest)."""
    import ctypes
    x11 = ctypes.CDLL("libX11.so.6")
    xtest = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                        ctypes.c_ulong]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        fail("cannot open the display to press a key")
    keycode = x11.XKeysymToKeycode(display, keysym)
    for down in (1, 0):
        xtest.XTestFakeKeyEvent(display, keycode, down, 0)
        x11.XSync(display, 0)
    x11.XCloseDisplay(display)


def focused(pyatspi, window):
    return [(n.getRoleName(), n.name) for n in descendants(window)
            if n.getState().contains(pyatspi.STATE_FOCUSED)]


def press(pyatspi, node, wanted="press"):
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    if wanted not in names:
        fail("%r has no %s action: %s" % (node.name, wanted, names))
    action.doAction(names.index(wanted))


def check_focus_and_entries(pyatspi, window):
    # Xvfb has no window manager to make the window active: the keyboard is given to it.
    focus_shown_window()
    # One object says it has the focus: at start the item box alone.
    found = until(lambda: focused(pyatspi, window) or None, 10) or []
    if found != [("text", "Item")]:
        fail("at start the focus is said of %s, not of the item box alone" % found)

    nodes = list(descendants(window))
    catalogue = [n for n in nodes if n.getRole() == pyatspi.ROLE_LIST and n.name == "Lists"][0]
    entries = [catalogue.getChildAtIndex(i) for i in range(catalogue.childCount)]
    if [e.name for e in entries] != ["<-- Default -->", "Home", "Work"]:
        fail("the catalogue reads %s" % [e.name for e in entries])
    for i, entry in enumerate(entries):
        if entry.getRole() != pyatspi.ROLE_LIST_ITEM:
            fail("entry %r is a %s, not a list item" % (entry.name, entry.getRoleName()))
        if entry.getIndexInParent() != i or entry.description != "%d of 3" % (i + 1):
            fail("entry %r says it is at %d, %r" % (entry.name, entry.getIndexInParent(),
                                                  entry.description))

    # The counter, read with what it counts.
    counters = [n for n in nodes if n.description == "Number of tasks"]
    if not counters or not counters[0].name.endswith(("task", "tasks")):
        fail("the counter reads %r" % (counters[0].name if counters else None))

    # With the catalogue focused, its current entry alone says so.
    press(pyatspi, catalogue, "setfocus")
    found = until(lambda: focused(pyatspi, window) == [("list item", "<-- Default -->")]
                  and focused(pyatspi, window), 10)
    if not found:
        fail("with the catalogue focused the focus is said of %s" % focused(pyatspi, window))
    item = [n for n in nodes if n.getRole() == pyatspi.ROLE_TEXT and n.name == "Item"][0]
    press(pyatspi, item, "setfocus")
    if not until(lambda: focused(pyatspi, window) == [("text", "Item")], 10):
        fail("back in the item box the focus is said of %s" % focused(pyatspi, window))


def check_help_announced(pyatspi, window):
    from gi.repository import GLib

    heard = []
    listener = lambda event: heard.append((event.type, event.source.description, event.detail1))
    pyatspi.Registry.registerEventListener(listener, "object:state-changed:showing")
    try:
        help_button = [n for n in descendants(window)
                       if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Help"][0]
        for shown in (1, 0):
            press(pyatspi, help_button)

            def told():
                while GLib.MainContext.default().iteration(False):
                    pass
                return any(description == "Help page" and detail == shown
                           for _, description, detail in heard)

            if not until(told, 10):
                fail("the help page's %s was not told: heard %s"
                     % ("showing" if shown else "hiding", heard))
    finally:
        pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:showing")


def check(pyatspi, molvane, opened):
    window = main_window(pyatspi, molvane)
    if window.name != "Molvane":
        fail("the window is named %r, not by its title" % window.name)

    nodes = list(descendants(window))
    names = {}
    for node in nodes:
        names.setdefault((node.getRole(), node.name), node)

    # The controls, with the names that their captions show.
    for role, name in [(pyatspi.ROLE_PUSH_BUTTON, "Add"),
                       (pyatspi.ROLE_PUSH_BUTTON, "New List"),
                       (pyatspi.ROLE_PUSH_BUTTON, "Help"),
                       (pyatspi.ROLE_PUSH_BUTTON, "About"),
                       (pyatspi.ROLE_PUSH_BUTTON, "Exit"),
                       (pyatspi.ROLE_LIST, "Lists")]:
        if (role, name) not in names:
            fail("no %s named %r" % (pyatspi.Role(role).value_nick, name))

    # Nothing that only draws: no decorations, no unnamed panels.
    for node in nodes:
        if node.name in ("Decoration", "Decoração", "Shape1", "Line1"):
            fail("a decoration is in the tree: %r (%s)" % (node.name, node.getRoleName()))
        if node.getRole() in (pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL) and not node.name \
                and node.parent == window:
            fail("an unnamed %s is in the tree" % node.getRoleName())
    # The help page lies under the list text until Help is pressed.
    for node in nodes:
        if node.description in ("Help page", "Página de ajuda"):
            fail("the covered help page is in the tree")

    check_focus_and_entries(pyatspi, window)
    check_help_announced(pyatspi, window)

    links = [n for n in nodes if n.getRole() == pyatspi.ROLE_LINK]
    if [link.name for link in links] != ["www.harvolt.example"]:
        fail("the web link is not a link: %s" % [(n.getRoleName(), n.name) for n in nodes
                                                 if "harvolt" in (n.name or "")])
    link = links[0]
    if not link.getState().contains(pyatspi.STATE_FOCUSABLE):
        fail("the web link cannot take the focus")
    action = link.queryAction()
    presses = [i for i in range(action.nActions) if action.getName(i).lower() == "press"]
    if not presses:
        fail("the web link has no press action: %s" % [action.getName(i) for i in range(action.nActions)])
    action.doAction(presses[0])
    target = until(lambda: os.path.exists(opened) and open(opened).read(), 10)
    if target != "https://www.harvolt.example/":
        fail("pressing the link opened %r" % target)

    # The about window, opened as a screen reader user would: a dialog whose links are links.
    about = names[(pyatspi.ROLE_PUSH_BUTTON, "About")].queryAction()
    about.doAction([i for i in range(about.nActions) if about.getName(i).lower() == "press"][0])
    app = window.parent

    def dialog():
        for i in range(app.childCount):
            child = app.getChildAtIndex(i)
            if child is not None and child.getRole() == pyatspi.ROLE_DIALOG:
                return child
        return None

    shown = until(dialog, 10)
    if shown is None:
        fail("the about window did not show as a dialog")
    inside = list(descendants(shown))
    about_links = sorted(n.name for n in inside if n.getRole() == pyatspi.ROLE_LINK)
    if about_links != ["contato@harvolt.example", "programs.harvolt.example", "www.harvolt.example"]:
        fail("the about window's links are %s" % about_links)
    if [n.name for n in inside].count("Harvolt") != 1:
        fail("the maker's name is not read exactly once")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        fail("usage: screenreader.py PROGRAM")
    if os.environ.get("MOLVANE_ATSPI_INSIDE"):
        inside_bus(sys.argv[1])
    else:
        outside_bus(sys.argv[1])
