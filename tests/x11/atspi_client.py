#!/usr/bin/python3
# Finds, through the AT-SPI bus, what a screen reader would: the device
# manager's device list, its Check button (pressed through its action), the
# check dialog's list of findings and a Fix button for each finding that has
# a repair, each by its accessible name. Prints what it found; exits 1 when
# something is missing.
# usage: atspi_client.py APPLICATION_NAME FIX_BUTTONS_EXPECTED
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

app_name, fixes_expected = sys.argv[1], int(sys.argv[2])


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.get_child_count()):
        yield from walk(node.get_child_at_index(i), depth + 1)


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == app_name:
            return app
    return None


def wait_for(what, find, seconds=15.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    print(f"atspi: not found: {what}")
    sys.exit(1)


LISTS = (Atspi.Role.TREE, Atspi.Role.TREE_TABLE, Atspi.Role.TABLE, Atspi.Role.LIST)


def named(roles, name, prefix=False):
    def find():
        app = application()
        for node in walk(app):
            try:
                if node.get_role() not in roles:
                    continue
                text = node.get_name() or ""
            except gi.repository.GLib.Error:
                continue
            if (text.startswith(name) if prefix else text == name):
                return node
        return None
    return find


wait_for(f"the application {app_name}", application)
devices = wait_for("the list 'Devices'", named(LISTS, "Devices"))
print(f"atspi: list 'Devices', {devices.get_child_count()} children")
check = wait_for("the button 'Check...'", named((Atspi.Role.PUSH_BUTTON,), "Check..."))
action = check.get_action_iface() if hasattr(check, 'get_action_iface') else None
if action is None or action.get_n_actions() < 1:
    print("atspi: the Check button has no action")
    sys.exit(1)
action.do_action(0)
findings = wait_for("the list 'Findings'", named(LISTS, "Findings"))
print("atspi: list 'Findings'")


def fix_buttons():
    app = application()
    buttons = [n for n in walk(app)
               if n.get_role() == Atspi.Role.PUSH_BUTTON and (n.get_name() or "").startswith("Fix: ")]
    return buttons if len(buttons) >= fixes_expected else None


if fix_buttons() is None:
    time.sleep(3)
if fix_buttons() is None:
    for node in walk(application()):
        role = node.get_role_name()
        if role not in ("filler", "panel", "label", "column header"):
            print(f"atspi:   {role}: '{node.get_name()}'")
buttons = wait_for(f"{fixes_expected} buttons 'Fix: ...'", fix_buttons)
for b in buttons:
    print(f"atspi: button '{b.get_name()}'")
sys.exit(0)
