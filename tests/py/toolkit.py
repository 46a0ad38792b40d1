"""Driving the tool's main window as a user would, for tests."""

import threading
import time

from Corvane import _testing


def node(window, *texts):
    """The tree node reached from "Project" through the given texts."""
    current = window.TreeView1.TopItem
    for text in texts:
        children = [current.GetItem(i) for i in range(current.Count)]
        current = next(c for c in children if c.Text == text)
    return current


def add_files(window, paths):
    """Adds test files through "Add new", answering the open-files dialog with `paths`."""
    _testing.answer("open_files", list(paths))
    _testing.click_node(node(window, "Source Data", "Add new"))
    _testing.process_events()


def choose_standard_format(window):
    """Presses "standard format" in the format dialog that the window opened."""
    dialog = next(w for w in _testing.windows() if type(w).__name__ == "DataFormat")
    _testing.click(dialog.Button2)
    _testing.process_events()


def select(window, *texts):
    """Clicks a tree node's row."""
    _testing.click_node(node(window, *texts))
    _testing.process_events()


def hold_tool_lock(release):
    """Starts a thread that holds the tool's lock, as a report writer does, until `release` (an
    Event) is set or for `release` seconds. Returns the thread once the lock is held."""
    import Kinvera

    held = threading.Event()

    def report():
        with Kinvera.rlock:
            held.set()
            if isinstance(release, threading.Event):
                release.wait(60)
            else:
                time.sleep(release)

    thread = threading.Thread(target=report)
    thread.start()
    held.wait(10)
    return thread
