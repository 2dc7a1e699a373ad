#!/usr/bin/python3
"""Drives Lexivane as a screen-reader user would: on a real X display, through
its accessibility interface (AT-SPI), with keys sent to the display. Entry pages
come from a loopback server started here.

usage: drive.py PROGRAM_FOLDER

PROGRAM_FOLDER holds the program and the dictionary beside it, whose entries
point at http://127.0.0.1:PORT/entry/<key>, PORT given by the environment
variable ENTRY_PORT. The caller provides the display, the session bus and an
empty HOME.
"""

import glob
import http.server
import os
import subprocess
import sys
import threading
import time

import pyatspi

KEYS = ["Tarot", "talisman", "Astral", "Aura", "Sigil"]
VIEW_MENU = ["Filter as You Type", "Show Entry on Selection", "Enter Shows the Entry",
             "Pages Fill the Window", "Keep History", "Read Saved Copies First",
             "Match Without Accents", "Reader View", "Zoom In",
             "Zoom Out", "Actual Size", "Find in Page...", "Search Inside Saved Entries"]
TIMEOUT = 30


class Failure(Exception):
    pass


# Entry pages ---------------------------------------------------------------

requests = []


class EntryPages(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        requests.append(self.path)
        body = f"<html><title>{self.path}</title><body>{self.path}</body></html>".encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def serve_entries(port):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), EntryPages)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# Waiting and finding -------------------------------------------------------

def wait_for(what, probe, timeout=TIMEOUT):
    """The first true answer of probe(), or Failure naming what did not come."""
    end = time.time() + timeout
    last = None
    while time.time() < end:
        try:
            last = probe()
            if last:
                return last
        except Exception as error:  # the tree changes under us; ask again
            last = error
        time.sleep(0.2)
    raise Failure(f"{what}: not so after {timeout} s (last seen: {last!r})")


def nodes(node, depth=0):
    """Every node under node, skipping the children of big tables and web pages."""
    yield node
    if depth > 16 or node.getRoleName() in ("table", "tree", "document web"):
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from nodes(child, depth + 1)


def find(root, role, name=None):
    for n in nodes(root):
        if n.getRoleName() == role and (name is None or n.name == name):
            return n
    return None


def find_in_page(root, role, name):
    """A node of a web page: find() skips what is inside the pages."""
    def walk(node, depth):
        if node.getRoleName() == role and node.name == name:
            return node
        for i in range(node.childCount if depth < 40 else 0):
            child = node.getChildAtIndex(i)
            found = walk(child, depth + 1) if child is not None else None
            if found is not None:
                return found
        return None
    return walk(root, 0)


def find_named(root, role, prefix):
    for n in nodes(root):
        if n.getRoleName() == role and n.name.startswith(prefix):
            return n
    return None


def text_of(node, depth=0):
    """What a screen reader reads of a node and everything in it."""
    parts = []
    try:
        text = node.queryText()
        parts.append(text.getText(0, text.characterCount))
    except NotImplementedError:
        # The engine gives a page's plain text as labels named by it.
        if node.getRoleName() != "document web":
            parts.append(node.name)
    for i in range(node.childCount if depth < 24 else 0):
        child = node.getChildAtIndex(i)
        if child is not None:
            parts.append(text_of(child, depth + 1))
    return " ".join(p for p in parts if p)


def has_state(node, state):
    return node.getState().contains(state)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Lexivane":
            return app
    return None


def main_frame():
    app = program()
    for i in range(app.childCount if app else 0):
        frame = app.getChildAtIndex(i)
        if frame.getRoleName() == "frame" and frame.name.startswith("Lexivane v"):
            return frame
    return None


def popup_frame():
    """The look-up popup on view: a window of its own titled "<keyword> – Lexivane"."""
    app = program()
    for i in range(app.childCount if app else 0):
        frame = app.getChildAtIndex(i)
        if frame.name.endswith(" \u2013 Lexivane") and has_state(frame, pyatspi.STATE_SHOWING):
            return frame
    return None


# Keys ----------------------------------------------------------------------

def press(*keys):
    subprocess.run(["xdotool", "key", "--delay", "60", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "60", text], check=True)


# The main window's parts ---------------------------------------------------

class MainWindow:
    def __init__(self):
        self.frame = wait_for("the main window", main_frame)
        self.box = wait_for("the search box", lambda: find(self.frame, "text",
                                                           "Type in the Keyword to find:"))
        self.list = wait_for("the keyword list", lambda: find(self.frame, "table", "Keywords"))

    def box_text(self):
        text = self.box.queryText()
        return text.getText(0, text.characterCount)

    def listed(self):
        table = self.list.queryTable()
        return [table.getAccessibleAt(row, 0).name for row in range(table.nRows)]

    def selected_rows(self):
        return list(self.list.queryTable().getSelectedRows())

    def box_has_focus(self):
        return has_state(self.box, pyatspi.STATE_FOCUSED)

    def list_has_focus(self):
        # The focus is on the list itself or on its current cell.
        if has_state(self.list, pyatspi.STATE_FOCUSED):
            return True
        table = self.list.queryTable()
        return any(has_state(table.getAccessibleAt(row, 0), pyatspi.STATE_FOCUSED)
                   for row in range(table.nRows))

    def menu_items(self, menu_name):
        """The items of a menu of the menu bar, separators left out."""
        menu = wait_for(f"the {menu_name} menu",
                        lambda: find(self.frame, "menu item", menu_name))
        popup = menu.getChildAtIndex(0)
        return [popup.getChildAtIndex(i) for i in range(popup.childCount)
                if popup.getChildAtIndex(i).getRoleName() != "separator"]

    def menu_item(self, menu_name, caption):
        for item in self.menu_items(menu_name):
            if item.name == caption:
                return item
        raise Failure(f"no {menu_name} menu item {caption!r}")

    def view_item(self, caption):
        return self.menu_item("View", caption)

    def keywords_in(self, menu_name):
        """The keywords a menu lists, in its order."""
        return [item.name for item in self.menu_items(menu_name) if item.name in KEYS]

    def history_top(self):
        keywords = self.keywords_in("History")
        return keywords[0] if keywords else None

    def file_exit(self):
        self.menu_item("File", "Exit").queryAction().doAction(0)


def check(what, actual, expected):
    if actual != expected:
        raise Failure(f"{what}: {actual!r}, expected {expected!r}")
    print(f"ok   {what}")


def start(folder, home):
    env = dict(os.environ, HOME=home, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"))
    with open(os.path.join(home, "program.log"), "ab") as log:
        return subprocess.Popen([os.path.join(folder, "lexivane")], env=env, stdout=log,
                                stderr=log)


def stop(process, window):
    # File > Exit hides the main window and leaves the refer-a-friend window up;
    # the drive ends the program there. The choices were saved when they were made.
    window.file_exit()
    app = program()

    def farewell():
        if has_state(window.frame, pyatspi.STATE_SHOWING):
            return None
        return next((app.getChildAtIndex(i) for i in range(app.childCount)
                     if has_state(app.getChildAtIndex(i), pyatspi.STATE_SHOWING)), None)

    shown = wait_for("the refer-a-friend window in place of the main window", farewell)
    print(f"ok   File > Exit leaves the refer-a-friend window ({shown.getRoleName()})")
    process.terminate()
    process.wait(timeout=TIMEOUT)


def first_run(window):
    entries = sorted(k for k in KEYS if k.lower().startswith("ta"))
    wait_for("the search box has the focus at start", window.box_has_focus)
    type_text("ta")
    check("typing right after start goes to the search box", window.box_text(), "ta")

    press("Return")
    wait_for("Enter lists the keywords that begin with the text",
             lambda: sorted(window.listed()) == entries)
    print("ok   Enter in the box lists " + ", ".join(window.listed()))

    press("Down")
    wait_for("Down moves into the list", window.list_has_focus)
    print("ok   Down moves into the list")
    check("Down selects the first keyword", window.selected_rows(), [0])

    first = window.listed()[0]
    press("Return")
    entry = f"/entry/{first.lower()}"
    wait_for("Return in the list asks for the entry", lambda: entry in requests)
    # The page's title is its path: the home pane's document is named by it.
    wait_for("the home pane shows the entry",
             lambda: find(window.frame, "document web", entry) is not None)
    print(f"ok   Return in the list shows {entry} in the home pane")
    history = [item.name for item in window.menu_items("History")]
    check("the History menu lists the entry read", "Tarot" in history and
          "Show All History" in history, True)

    press("Escape")
    wait_for("Escape in the list goes back to the box", window.box_has_focus)
    check("the box keeps its text", window.box_text(), first)

    press("Down", "ctrl+l")
    wait_for("Ctrl+L goes to the box", window.box_has_focus)
    text = window.box.queryText()
    check("Ctrl+L selects the box's text", text.getSelection(0) if text.getNSelections() else
          None, (0, len(first)))

    press("Escape")
    wait_for("Escape empties the box and lists every keyword",
             lambda: window.box_text() == "" and len(window.listed()) == len(KEYS))
    print("ok   Escape in the box empties it and lists every keyword")

    check("the View menu's items", [item.name for item in window.menu_items("View")], VIEW_MENU)
    checkable = window.view_item("Filter as You Type")
    check("Filter as You Type is off at first", has_state(checkable, pyatspi.STATE_CHECKED),
          False)
    checkable.queryAction().doAction(0)
    wait_for("Filter as You Type is on once chosen",
             lambda: has_state(window.view_item("Filter as You Type"), pyatspi.STATE_CHECKED))
    print("ok   Filter as You Type chosen from the View menu")


def second_run(window):
    wait_for("the search box has the focus after a restart", window.box_has_focus)
    check("Filter as You Type is still on after a restart",
          has_state(window.view_item("Filter as You Type"), pyatspi.STATE_CHECKED), True)
    check("Show Entry on Selection is still off",
          has_state(window.view_item("Show Entry on Selection"), pyatspi.STATE_CHECKED), False)
    check("the History menu still lists Tarot after a restart",
          "Tarot" in [item.name for item in window.menu_items("History")], True)
    type_text("au")
    wait_for("the list follows the typing", lambda: window.listed() == ["Aura"])
    check("and the box keeps the keys", window.box_text(), "au")


def saved_copies(home):
    return len(glob.glob(os.path.join(home, "data", "lexivane", "saved", "*.mhtml")))


def more_reading(window, folder, home):
    """Entries shown by Enter and by a term handed over are read entries: each tops
    the History menu, and is saved for offline reading."""
    wait_for("the search box has the focus", window.box_has_focus)
    window.view_item("Enter Shows the Entry").queryAction().doAction(0)
    wait_for("Enter Shows the Entry is on once chosen",
             lambda: has_state(window.view_item("Enter Shows the Entry"),
                               pyatspi.STATE_CHECKED))
    press("ctrl+a")
    type_text("astral")
    press("Return")
    wait_for("Enter shows the entry of the keyword typed",
             lambda: find(window.frame, "document web", "/entry/astral"))
    wait_for("the entry shown by Enter tops the History menu",
             lambda: window.history_top() == "Astral")
    print("ok   the entry shown by Enter tops the History menu")

    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CACHE_HOME=os.path.join(home, "cache"))
    second = subprocess.run([os.path.join(folder, "lexivane"), "Aura"], env=env,
                            timeout=TIMEOUT)
    check("a second start hands its term over and ends", second.returncode, 0)
    wait_for("the term handed over shows its entry",
             lambda: find(window.frame, "document web", "/entry/aura"))
    wait_for("the entry of the term handed over tops the History menu",
             lambda: window.history_top() == "Aura")
    print("ok   the entry of a term handed over tops the History menu")
    wait_for("both entries saved for offline reading", lambda: saved_copies(home) >= 3)


def user_env(home):
    return dict(os.environ, HOME=home, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                XDG_CONFIG_HOME=os.path.join(home, "config"),
                XDG_DATA_HOME=os.path.join(home, "data"),
                XDG_CACHE_HOME=os.path.join(home, "cache"))


def popup_beside(window, folder, home):
    """`lexivane --popup TERM` beside a running program: a window of its own with
    the entry, gone with Escape, the entry in the History; a near miss lists the
    keyword and shows no entry."""
    second = subprocess.run([os.path.join(folder, "lexivane"), "--popup", "Astral"],
                            env=user_env(home), timeout=TIMEOUT)
    check("a second start with --popup hands its term over and ends", second.returncode, 0)
    popup = wait_for("the popup", popup_frame)
    check("the popup's title", popup.name, "Astral \u2013 Lexivane")
    page = wait_for("the popup shows the entry",
                    lambda: find(popup, "document web", "/entry/astral"))
    wait_for("the entry's text", lambda: "/entry/astral" in text_of(page))
    press("Escape")
    wait_for("Escape closes the popup", lambda: popup_frame() is None)
    check("the main window stays", has_state(window.frame, pyatspi.STATE_SHOWING), True)
    wait_for("the popup's entry tops the History menu", lambda: window.history_top() == "Astral")
    print("ok   the popup's entry tops the History menu")

    asked = len(requests)
    second = subprocess.run([os.path.join(folder, "lexivane"), "--popup", "Astra"],
                            env=user_env(home), timeout=TIMEOUT)
    check("a near miss hands over too", second.returncode, 0)
    popup = wait_for("the popup for a near miss", popup_frame)

    def suggestions():
        # The popup keeps a second pane, for a live page behind a saved copy.
        return next((n for n in nodes(popup) if n.getRoleName() == "document web"
                     and "was not found" in text_of(n)), None)

    page = wait_for("the popup lists the keywords", suggestions)
    check("the near miss lists Astral", "Astral" in text_of(page), True)
    check("and no entry was asked for", requests[asked:], [])
    press("Escape")
    wait_for("Escape closes the popup", lambda: popup_frame() is None)


def popup_alone(folder, home):
    """With no program running, `lexivane --popup TERM` shows the popup alone, and
    closing it ends that program."""
    with open(os.path.join(home, "program.log"), "ab") as log:
        process = subprocess.Popen([os.path.join(folder, "lexivane"), "--popup", "Aura"],
                                   env=user_env(home), stdout=log, stderr=log)
    try:
        popup = wait_for("the popup alone", popup_frame)
        check("its title", popup.name, "Aura \u2013 Lexivane")
        frame = main_frame()
        check("no main window", frame is None or not has_state(frame, pyatspi.STATE_SHOWING),
              True)
        press("Escape")
        check("closing the popup ends the program", process.wait(timeout=TIMEOUT), 0)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def without_network(window, server):
    """The entry site goes away: the entry read in the first run is read from its
    saved copy, and found by searching inside the saved entries."""
    server.shutdown()
    server.server_close()
    press("ctrl+a")
    type_text("tarot")
    wait_for("the list follows the typing", lambda: window.listed() == ["Tarot"])
    press("Down")
    wait_for("Down moves into the list", window.list_has_focus)
    press("Return")
    bar = wait_for("the saved copy's bar",
                   lambda: find_named(window.frame, "label", "Saved copy from "))
    check("the bar says why the saved copy shows",
          bar.name.endswith(" \u00b7 This page could not be loaded now"), True)
    page = wait_for("the home pane shows the saved copy",
                    lambda: find(window.frame, "document web", "/entry/tarot"))
    wait_for("the saved copy reads as the page did", lambda: "/entry/tarot" in text_of(page))
    print(f"ok   without the network, Tarot shows its saved copy: {bar.name!r}")

    # From one saved copy to another, and Back to the first with its note.
    press("Escape")
    wait_for("Escape in the list goes back to the box", window.box_has_focus)
    press("ctrl+a")
    type_text("aura")
    wait_for("the list follows the typing", lambda: window.listed() == ["Aura"])
    press("Down")
    wait_for("Down moves into the list", window.list_has_focus)
    press("Return")
    wait_for("Aura shows its saved copy",
             lambda: find(window.frame, "document web", "/entry/aura"))
    wait_for("Aura tops the History menu", lambda: window.history_top() == "Aura")
    window.menu_item("History", "Back").queryAction().doAction(0)
    wait_for("Back shows Tarot's saved copy again",
             lambda: find(window.frame, "document web", "/entry/tarot"))
    bar = wait_for("Tarot's saved copy keeps its bar",
                   lambda: find_named(window.frame, "label", "Saved copy from "))
    check("the bar still says why the saved copy shows",
          bar.name.endswith(" \u00b7 This page could not be loaded now"), True)
    check("Back records nothing", window.history_top(), "Aura")

    press("Escape")
    wait_for("Escape in the list goes back to the box", window.box_has_focus)
    press("ctrl+a")
    type_text("tarot")
    press("ctrl+shift+f")
    term = window.box_text()
    results = wait_for("the results of the search inside saved entries",
                       lambda: find(window.frame, "document web",
                                    f"Inside saved entries: \u201c{term}\u201d"))
    wait_for("the results name the entry", lambda: "Tarot" in text_of(results))
    print(f"ok   Search Inside Saved Entries for {term!r} finds the saved Tarot")

    # A link among the results inside saved entries is an entry read, and Add to
    # Favorites keeps that entry and only it.
    link = wait_for("the result's link", lambda: find_in_page(results, "link", "Tarot"))
    # As a keyboard user follows it: the link takes the focus, then Return.
    link.queryComponent().grabFocus()
    wait_for("the result's link has the focus", lambda: has_state(link, pyatspi.STATE_FOCUSED))
    press("Return")
    wait_for("the result's link shows the saved copy",
             lambda: find(window.frame, "document web", "/entry/tarot"))
    wait_for("the entry from the results tops the History menu",
             lambda: window.history_top() == "Tarot")
    print("ok   the entry from a link among the results tops the History menu")
    window.menu_item("Favorites", "Add to Favorites").queryAction().doAction(0)
    wait_for("the status line says what was kept",
             lambda: find(window.frame, "label", "\u201cTarot\u201d added to Favorites"))
    check("the Favorites menu lists that entry and only it", window.keywords_in("Favorites"),
          ["Tarot"])

    # Markup and an open quote pasted into the box are forgiven.
    press("ctrl+l")
    wait_for("Ctrl+L goes to the search box", window.box_has_focus)
    type_text('<b>tarot</b> "entry')
    press("ctrl+shift+f")
    forgiven = wait_for("the results for the query with markup",
                        lambda: find(window.frame, "document web",
                                     'Inside saved entries: \u201c<b>tarot</b> "entry\u201d'))
    wait_for("the query with markup finds the saved Tarot alone",
             lambda: "Matches 1 to 1" in text_of(forgiven) and "Tarot" in text_of(forgiven))
    print("ok   <b>tarot</b> \"entry finds the saved Tarot")

    # With an empty box, Ctrl+Shift+F lists the saved entries.
    press("ctrl+l", "BackSpace")
    wait_for("the search box is empty", lambda: window.box_text() == "")
    press("ctrl+shift+f")
    listing = wait_for("the list of saved entries",
                       lambda: find(window.frame, "document web", "Saved entries"))
    wait_for("the list names the saved Tarot", lambda: "Tarot" in text_of(listing))
    print("ok   Ctrl+Shift+F with an empty box lists the saved entries")


def main():
    folder = sys.argv[1]
    home = os.environ["HOME"]
    server = serve_entries(int(os.environ["ENTRY_PORT"]))
    runs = (first_run, second_run, lambda window: more_reading(window, folder, home),
            lambda window: popup_beside(window, folder, home),
            lambda window: without_network(window, server))
    for run in runs:
        process = start(folder, home)
        try:
            window = MainWindow()
            run(window)
            stop(process, window)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
    popup_alone(folder, home)


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAIL {failure}")
        sys.exit(1)
