#!/usr/bin/python3
"""A result of the desktop's search, activated with no window open, read back over AT-SPI.

The real program's search provider, started by a session bus of the test's own as the desktop
starts it, is asked and activated with gdbus as the shell asks; the window it starts, on X11
under a private Xvfb with Qt's AT-SPI bridge on, shows the result's list with the item
selected. Prints SKIPPED and exits 0 where a piece is missing.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screenreader  # noqa: E402
from screenreader import fail, skip, until  # noqa: E402

BUS_NAME = "example.harvolt.molvane.SearchProvider"
OBJECT_PATH = "/example/harvolt/molvane/SearchProvider"


def call(method, *arguments):
    done = subprocess.run(["gdbus", "call", "--session", "--dest", BUS_NAME, "--object-path",
                           OBJECT_PATH, "--method",
                           "org.gnome.Shell.SearchProvider2." + method, *arguments],
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        fail("%s: %s" % (method, done.stderr.strip()))
    return done.stdout


def our_pids():
    """The provider the bus started for this run, and the window it started."""
    mark = ("MOLVANE_SEARCH_WINDOW_TEST=" + os.environ["MOLVANE_SEARCH_WINDOW_TEST"]).encode()
    found = []
    for pid in os.listdir("/proc"):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as cmdline:
                words = cmdline.read().split(b"\0")
            with open("/proc/%s/environ" % pid, "rb") as environ:
                ours = mark in environ.read().split(b"\0")
        except OSError:
            continue
        if ours and words[0].endswith(b"molvane"):
            found.append(int(pid))
    return found


def inside_bus():
    import pyatspi

    # The accessibility bus and its registry started before the window looks for them.
    pyatspi.Registry.getDesktop(0).childCount
    ids = re.findall(r"'([^']*)'", call("GetInitialResultSet", "['milk']"))
    if len(ids) != 1:
        fail("the search found %s" % ids)
    call("ActivateResult", ids[0], "['milk']", "uint32 0")
    # Started by the provider, not by the test.
    window = screenreader.main_window(pyatspi, None)
    try:
        def selected():
            for node in screenreader.descendants(window):
                if node.getRole() == pyatspi.ROLE_TEXT and node.name == "List text":
                    text = node.queryText()
                    if text.getNSelections() > 0:
                        start, end = text.getSelection(0)
                        return text.getText(start, end)
            return None

        said = until(selected, 60)
        if said != "milk":
            fail("the window started for the result selected %r" % said)
        catalogue = [n for n in screenreader.descendants(window)
                     if n.getRole() == pyatspi.ROLE_LIST and n.name == "Lists"][0]
        current = [catalogue.getChildAtIndex(i).name for i in range(catalogue.childCount)
                   if catalogue.getChildAtIndex(i).getState().contains(pyatspi.STATE_SELECTED)]
        if current != ["Shop"]:
            fail("the window started for the result shows %s" % current)
    finally:
        # The provider would serve a minute longer, waiting for the next search.
        for pid in our_pids():
            os.kill(pid, signal.SIGTERM)
    print("PASS: the window the search started shows the result's list, its item selected")


def outside_bus(program):
    for tool in ("dbus-run-session", "Xvfb", "gdbus"):
        if not shutil.which(tool):
            skip(tool + " is missing (packages dbus-daemon, xvfb, libglib2.0-bin)")
    try:
        import pyatspi  # noqa: F401
    except ImportError:
        skip("pyatspi is missing (package python3-pyatspi)")
    work = tempfile.mkdtemp(prefix="molvane-searchwindow-")
    xvfb, display = screenreader.start_xvfb()
    try:
        lists = os.path.join(work, "lists")
        os.makedirs(lists)
        for name, text in (("Molvane3.mv3", b"#  eggs\r\n"),
                           ("Shop.mv3", b"#  bread\r\n#  milk\r\n")):
            with open(os.path.join(lists, name), "wb") as list_file:
                list_file.write(text)
        services = os.path.join(work, "services")
        os.makedirs(services)
        with open(os.path.join(services, BUS_NAME + ".service"), "w") as service:
            service.write("[D-BUS Service]\nName=%s\nExec=%s --search-provider\n"
                          % (BUS_NAME, program))
        with open(os.path.join(work, "session.conf"), "w") as conf:
            conf.write("<busconfig><include>/usr/share/dbus-1/session.conf</include>"
                       "<servicedir>%s</servicedir></busconfig>\n" % services)
        config = os.path.join(work, "config", "Harvolt")
        os.makedirs(config)
        with open(os.path.join(config, "Molvane.conf"), "w") as settings:
            settings.write("[Molvane%%203]\nFolder=%s\nIdioma=1\n" % lists)
        # What the bus starts, and what that starts, has the bus's environment.
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", HOME=work,
                   XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DATA_HOME=os.path.join(work, "data"), XDG_RUNTIME_DIR=work,
                   LC_ALL="C.UTF-8", MOLVANE_SEARCH_WINDOW_TEST=work)
        env.pop("WAYLAND_DISPLAY", None)
        try:
            done = subprocess.run(["dbus-run-session", "--config-file=" + os.path.join(
                work, "session.conf"), "--", sys.executable, __file__, program],
                env=dict(env, MOLVANE_SEARCH_WINDOW_INSIDE="1"), timeout=240)
        except subprocess.TimeoutExpired:
            fail("the run took more than 240 seconds")
        sys.exit(done.returncode)
    finally:
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        fail("usage: searchwindow.py PROGRAM")
    if os.environ.get("MOLVANE_SEARCH_WINDOW_INSIDE"):
        inside_bus()
    else:
        outside_bus(sys.argv[1])
