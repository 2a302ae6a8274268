#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 DeziZavure contributors
# SPDX-License-Identifier: GPL-3.0-or-later

"""Drives the running app through the accessibility bus as a screen-reader user would: finds
controls by their accessible names, presses them and reads the texts shown.

Usage: drive.py SCENARIO LANGUAGE APP_PID [PICTURES [DISK]]
  welcome   an ordinary user's instance, by keyboard: the welcome window, a refused elevation
            that gives the keyboard back to the button that tries again and says why, Quit
  elevated  a user whom polkit grants the rights: the welcome button, then the main window the
            user's app shows with the root worker behind it, its start texts (saved as a
            picture in the folder PICTURES), Close
  keyboard  the same user by keyboard alone, as a person who cannot use a mouse: the welcome
            window, the main window, the Mac disk DISK chosen in the folder chooser, a scan that
            finds threats, their files, the removal, a scan that finds none, the undo, and Quit
            with the feedback window; each state is read as it is shown and saved as a picture
            in PICTURES
Prints one line per check; exits 1 on the first failure."""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WORDS = {
    "en": {
        "welcome": "Welcome to DeziZavure",
        "continue": "Continue as administrator",
        "quit": "Quit",
        "try again": "Try again",
        "not granted": "Administrator rights were not granted: ",
        "scan": "Scan",
        "home page": "Home page",
        "update": "Check for updates",
        "start text": "Press Scan to look for",
        "minimise": "Minimise",
        "close": "Close",
        "refusal described": "Why administrator rights were not granted",
    },
    "de": {
        "welcome": "Willkommen bei DeziZavure",
        "continue": "Als Administrator fortfahren",
        "quit": "Beenden",
        "try again": "Erneut versuchen",
        "not granted": "Administratorrechte wurden nicht erteilt: ",
        "scan": "Prüfen",
        "home page": "Homepage",
        "update": "Nach Updates suchen",
        "start text": "Drücken Sie „Prüfen“",
        "minimise": "Minimieren",
        "close": "Schließen",
        "refusal described": "Warum keine Administratorrechte erteilt wurden",
        # The keyboard pass.
        "look at": "Ziel:",
        "looking at": "Geprüft wird ",
        "a mac disk": "Mac-Volume oder Ordner…",
        "choose folder": "Mac-Volume oder Ordner wählen",
        "stop": "Stopp",
        "found": "4 infizierte Dateien gefunden",
        "threats": "Gefundene Bedrohungen",
        "remove": "Entfernen",
        "details": "Details",
        "files of": "Dateien von OSX/Olyx.A",
        "removed": "4 Dateien entfernt",
        "undo row": "Die Entfernung vom ",
        "undo row end": " lässt sich rückgängig machen: ihre Dateien liegen in der Quarantäne.",
        "no trojan": "Keine Trojaner gefunden",
        "restore": "Wiederherstellen",
        "restored": "4 Dateien wiederhergestellt",
        "this computer": "Dieser Computer",
        "mail": "E-Mail-Adresse",
        "not now": "Jetzt nicht",
    },
}

# The keys a person presses for each action, by the underlined letter of its words.
KEYS = {
    "de": {
        "continue": "alt+f",
        "look at": "alt+z",
        "scan": "alt+f",
        "details": "alt+d",
        "restore": "alt+w",
    },
}


def fail(message):
    print("FAIL: " + message)
    if APP is not None:
        print("shown: %r" % [(n.get_role_name(), n.get_name(), text_of(n)) for n in walk(APP) if showing(n)])
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
    print("ok: " + message)


def wait_for(find, what, patience=30.0, failure=None):
    """What find finds within the patience; else fails, saying what failure says, if given."""
    deadline = time.monotonic() + patience
    while time.monotonic() < deadline:
        try:
            found = find()
        except GLib.Error:
            # A control went away while the tree was walked (a box closing): look again.
            found = None
        if found is not None:
            return found
        time.sleep(0.2)
    fail(failure() if failure else "never found " + what)


APP = None


def application(pid):
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_process_id() == pid:
            global APP
            APP = app
            return app
    return None


def walk(node):
    if node is None:
        return
    yield node
    for index in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(index))


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def named(app, name, role=None):
    app.clear_cache()
    for node in walk(app):
        if node.get_name() == name and showing(node) and (role is None or node.get_role() == role):
            return node
    return None


def text_of(node):
    """What the control shows: its text when it has one (a label may carry another name)."""
    if "Text" not in node.get_interfaces():
        return node.get_name()
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def texts(app):
    app.clear_cache()  # the texts change while the window is up
    return [text_of(n) for n in walk(app) if n.get_role() == Atspi.Role.LABEL and showing(n)]


def press(button):
    if "Action" not in button.get_interfaces():
        fail(button.get_name() + " cannot be pressed")
    Atspi.Action.do_action(button, 0)


def every_control_is_named(app):
    for node in walk(app):
        if node.get_role() in (Atspi.Role.PUSH_BUTTON, Atspi.Role.TEXT) and showing(node):
            if not node.get_name():
                fail("a %s without an accessible name" % node.get_role_name())


def keys(*presses):
    """Key events as the keyboard makes them (XTEST), to whichever window has the keyboard."""
    for combo in presses:
        subprocess.run(["xdotool", "key", "--clearmodifiers", combo], check=True)
        time.sleep(0.2)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)


def focused(app):
    """The control that has the keyboard, as a screen reader finds it: in the active window (a
    closed sheet's list may still call its current row focused)."""
    app.clear_cache()
    for index in range(app.get_child_count()):
        window = app.get_child_at_index(index)
        if window is None or not window.get_state_set().contains(Atspi.StateType.ACTIVE):
            continue
        for node in walk(window):
            if node.get_state_set().contains(Atspi.StateType.FOCUSED) and showing(node):
                return node
    return None


def focus_on(app, name, role, what, patience=30.0):
    """Waits until the keyboard rests on the control named so, and says so."""
    def found():
        node = focused(app)
        return node if node is not None and node.get_name() == name and node.get_role() == role \
            else None

    def instead():
        try:
            node = focused(app)
            has = "nothing" if node is None else "%s %r" % (node.get_role_name(), node.get_name())
        except GLib.Error:
            has = "a control that went away"
        return "%s: the keyboard rests on %s, not on %r" % (what, has, name)

    node = wait_for(found, what, patience, instead)
    print("ok: %s: the keyboard rests on %s %r" % (what, node.get_role_name(), name))
    return node


def shown_text(app, wanted, what, patience=30.0):
    """Waits for a label or text whose words start so, as a screen reader reads it."""
    def find():
        app.clear_cache()
        for node in walk(app):
            if node.get_role() in (Atspi.Role.LABEL, Atspi.Role.TEXT) and showing(node):
                if node.get_name().startswith(wanted) or text_of(node).startswith(wanted):
                    return node
        return None
    node = wait_for(find, what, patience)
    print("ok: %s reads %r" % (what, node.get_name()))
    return node


PICTURES = []


def picture(folder, state):
    """The whole screen as a person sees it in this state, for a look after the run."""
    if not folder:
        return
    time.sleep(0.3)  # the last paint
    path = os.path.join(folder, "%02d-%s.png" % (len(PICTURES) + 1, state))
    subprocess.run(["import", "-window", "root", path], check=False)
    PICTURES.append(path)


def welcome(words, pid, pictures):
    app = wait_for(lambda: application(pid), "the app on the accessibility bus")
    window = wait_for(lambda: named(app, words["welcome"], Atspi.Role.DIALOG) or
                      named(app, words["welcome"], Atspi.Role.FRAME), "the welcome window")
    check(window is not None, "the welcome window is titled " + words["welcome"])
    every_control_is_named(app)
    check(any(words["welcome"] == t for t in texts(app)), "its headline reads " + words["welcome"])
    proceed = focus_on(app, words["continue"], Atspi.Role.PUSH_BUTTON, "at start")
    check(bool(proceed.get_description()), "the continue button is described")
    keys("Return")
    # No polkit answers this user, so the rights are not granted: the window says why and stays,
    # with the keyboard on the button that tries again.
    said = shown_text(app, words["not granted"], "the refusal", patience=60)
    sentence = said.get_name()
    check(len(sentence) > len(words["not granted"]) and text_of(said) == sentence,
          "the refusal's label is named by the sentence it shows")
    check(said.get_description() == words["refusal described"], "and described")
    focus_on(app, words["try again"], Atspi.Role.PUSH_BUTTON, "after the refusal")
    check(window.get_description() == sentence, "the window is described by the refusal")
    picture(pictures, "refused")
    keys("Tab")
    focus_on(app, words["quit"], Atspi.Role.PUSH_BUTTON, "after Tab")
    keys("space")


def screenshot(path):
    """The main window as a person sees it, for a look after the run."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^DeziZavure$"],
                           capture_output=True, text=True).stdout.split()
    if found:
        subprocess.run(["import", "-window", found[0], path], check=False)


def elevated(words, pid, shot):
    app = wait_for(lambda: application(pid), "the app on the accessibility bus")
    press(wait_for(lambda: named(app, words["continue"], Atspi.Role.PUSH_BUTTON),
                   "the button " + words["continue"]))
    # polkit grants the rights: the same process shows the main window once the worker runs.
    wait_for(lambda: named(app, words["scan"], Atspi.Role.PUSH_BUTTON), "the Scan button",
             patience=60)
    every_control_is_named(app)
    check(any(t.startswith(words["start text"]) for t in texts(app)),
          "the start panel reads " + words["start text"] + "…")
    check(named(app, words["update"], Atspi.Role.PUSH_BUTTON) is not None,
          "the update button is named " + words["update"])
    check(named(app, words["home page"], Atspi.Role.PUSH_BUTTON) is not None,
          "the link button is named " + words["home page"])
    check(named(app, words["minimise"], Atspi.Role.PUSH_BUTTON) is not None,
          "the title strip's button is named " + words["minimise"])
    if shot:
        screenshot(shot)
    # Nothing was found since the start, so closing the window quits at once.
    press(named(app, words["close"], Atspi.Role.PUSH_BUTTON))


def keyboard(words, presses, pid, pictures, disk):
    app = wait_for(lambda: application(pid), "the app on the accessibility bus")
    wait_for(lambda: named(app, words["welcome"], Atspi.Role.DIALOG), "the welcome window")
    focus_on(app, words["continue"], Atspi.Role.PUSH_BUTTON, "the welcome window")
    picture(pictures, "welcome")
    keys(presses["continue"])

    # polkit grants the rights; the main window comes once the worker answers, ready to scan.
    focus_on(app, words["scan"], Atspi.Role.PUSH_BUTTON, "the main window", patience=60)
    every_control_is_named(app)
    shown_text(app, words["start text"], "the start panel")
    picture(pictures, "main")

    # The Mac disk, chosen in the folder chooser by its path.
    keys(presses["look at"])
    focus_on(app, words["this computer"], Atspi.Role.COMBO_BOX, "the target's label")
    keys("Down")
    chooser = wait_for(lambda: named(app, words["choose folder"], Atspi.Role.DIALOG),
                       "the folder chooser")
    print("ok: the folder chooser is titled " + chooser.get_name())
    type_text(disk)
    picture(pictures, "folder-chooser")
    keys("Return")
    wait_for(lambda: None if named(app, words["choose folder"], Atspi.Role.DIALOG) else True,
             "the folder chooser closing")
    focus_on(app, words["a mac disk"], Atspi.Role.COMBO_BOX, "the disk chosen")
    wait_for(lambda: named(app, "DeziZavure \u2014 " + disk), "the title naming the disk")
    shown_text(app, words["looking at"] + disk, "the header")
    picture(pictures, "disk-chosen")

    # The scan finds the threats; the verdict is read and the keyboard rests on Remove.
    keys(presses["scan"])
    focus_on(app, words["stop"], Atspi.Role.PUSH_BUTTON, "while the scan runs")
    focus_on(app, words["remove"], Atspi.Role.PUSH_BUTTON, "threats found", patience=60)
    shown_text(app, words["found"], "the verdict")
    threats = named(app, words["threats"], Atspi.Role.TREE_TABLE) or \
        named(app, words["threats"], Atspi.Role.TREE)
    check(threats is not None, "the threats are listed as " + words["threats"])
    picture(pictures, "threats-found")

    # Their files, in the sheet that names its threat; Escape closes it.
    keys(presses["details"])
    wait_for(lambda: named(app, words["files of"]), "the detail sheet")
    print("ok: the detail sheet is titled " + words["files of"])
    picture(pictures, "details")
    keys("Escape")
    wait_for(lambda: None if named(app, words["files of"]) else True, "the detail sheet closing")
    focus_on(app, words["remove"], Atspi.Role.PUSH_BUTTON, "the sheet closed")

    # Space presses the button the keyboard rests on: the removal, and its account.
    keys("space")
    shown_text(app, words["removed"], "the account", patience=60)
    row = shown_text(app, words["undo row"], "the undo row")
    check(row.get_name().endswith(words["undo row end"]), "the undo row says how")
    check(named(app, words["remove"], Atspi.Role.PUSH_BUTTON) is None,
          "no Remove button is left to press again")
    # The keyboard goes to the account's details, never to Restore: Enter does not undo.
    focus_on(app, words["details"], Atspi.Role.PUSH_BUTTON, "after the removal")
    picture(pictures, "removed")

    # Scanning again finds nothing; the undo stays, and the keyboard rests on Scan.
    keys(presses["scan"])
    shown_text(app, words["no trojan"], "the verdict of the second scan", patience=60)
    focus_on(app, words["scan"], Atspi.Role.PUSH_BUTTON, "nothing found")
    shown_text(app, words["undo row"], "the undo row after the second scan")
    picture(pictures, "clean-with-undo")

    # The undo puts the files back, and says so.
    keys(presses["restore"])
    shown_text(app, words["restored"], "the restore", patience=60)
    wait_for(lambda: None if named(app, words["restore"], Atspi.Role.PUSH_BUTTON) else True,
             "the undo row going")
    focus_on(app, words["scan"], Atspi.Role.PUSH_BUTTON, "after the restore")
    picture(pictures, "restored")

    # Quitting after a scan that found threats offers the feedback window; Escape ends the app.
    keys("ctrl+q")
    focus_on(app, words["mail"], Atspi.Role.TEXT, "the feedback window")
    picture(pictures, "feedback")
    keys("Escape")


if __name__ == "__main__":
    scenario, language, pid = sys.argv[1], sys.argv[2], int(sys.argv[3])
    pictures = sys.argv[4] if len(sys.argv) > 4 else None
    Atspi.init()
    if scenario == "welcome":
        welcome(WORDS[language], pid, pictures)
    elif scenario == "elevated":
        elevated(WORDS[language], pid, pictures and os.path.join(pictures, "main.png"))
    else:
        keyboard(WORDS[language], KEYS[language], pid, pictures, sys.argv[5])
        print("pictures: " + " ".join(PICTURES))
    print("PASS: %s in %s" % (scenario, language))
