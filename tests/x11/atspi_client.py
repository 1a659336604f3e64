#!/usr/bin/python3
# Meets the device manager through the AT-SPI bus as a screen reader would:
# finds the device list by its name and hears a row's kind, presses Check...
# through its action,
# reads the findings' column names, chooses each finding through the table's
# row selection and hears what the Fix button then says, and presses Fix for
# the finding FIX_FINDING names through the button's action; the finding is
# then gone from the list. Prints what it found; exits 1 on the first thing
# missing or wrong.
# usage: atspi_client.py APPLICATION_NAME FIX_BUTTONS_EXPECTED FIX_FINDING
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

app_name, fixes_expected, fix_finding = sys.argv[1], int(sys.argv[2]), sys.argv[3]


def fail(what):
    print(f"atspi: {what}")
    sys.exit(1)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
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
    fail(f"not found: {what}")


LISTS = (Atspi.Role.TREE, Atspi.Role.TREE_TABLE, Atspi.Role.TABLE, Atspi.Role.LIST)


def named(roles, name, prefix=False):
    def find():
        for node in walk(application()):
            try:
                if node.get_role() not in roles:
                    continue
                text = node.get_name() or ""
            except GLib.Error:
                continue
            if text.startswith(name) if prefix else text == name:
                return node
        return None

    return find


def press(button):
    if button.get_n_actions() < 1:
        fail(f"the button '{button.get_name()}' has no action")
    button.do_action(0)


def enabled(node):
    return node.get_state_set().contains(Atspi.StateType.ENABLED)


def cell(table, row, column):
    return Atspi.Table.get_accessible_at(table, row, column).get_name() or ""


wait_for(f"the application {app_name}", application)
devices = wait_for("the list 'Devices'", named(LISTS, "Devices"))
print(f"atspi: list 'Devices', {devices.get_child_count()} children")
# Each row tells its kind in words beside its image, and the default row
# says it is the default (not only in bold).
first = Atspi.Table.get_accessible_at(devices, 0, 0)
said = (first.get_name(), first.get_description())
if said != ("A, the default device", "Plot device"):
    fail(f"the first device row says {said}, not ('A, the default device', 'Plot device')")
print(f"atspi: row 'A': {said}")
press(wait_for("the button 'Check...'", named((Atspi.Role.PUSH_BUTTON,), "Check...")))
findings = wait_for("the list 'Findings'", named(LISTS, "Findings"))
fix = wait_for("the button 'Fix'", named((Atspi.Role.PUSH_BUTTON,), "Fix", prefix=True))

headers = [Atspi.Table.get_column_header(findings, c).get_name() for c in range(Atspi.Table.get_n_columns(findings))]
print(f"atspi: list 'Findings', columns {headers}")
if headers != ["Severity", "Finding", "Repair"]:
    fail(f"the findings' columns are named {headers}")

# Each finding chosen through the table: the Fix button says which finding
# it repairs when there is a repair, and is off when there is none.
wait_for("a finding", lambda: Atspi.Table.get_n_rows(findings) > 0)
repairable = []
for row in range(Atspi.Table.get_n_rows(findings)):
    Atspi.Table.add_row_selection(findings, row)
    found, repair = cell(findings, row, 1), cell(findings, row, 2)
    want = f"Fix: {found}" if repair else "Fix"
    said = wait_for(f"the Fix button saying '{want}' for row {row}", lambda: fix.get_name() == want and fix.get_name())
    if enabled(fix) != bool(repair):
        fail(f"row {row}: the Fix button is {'on' if enabled(fix) else 'off'} for '{found}' (repair '{repair}')")
    print(f"atspi: row {row}: '{said}'{' (off)' if not repair else ''}")
    if repair:
        repairable.append((row, found))
if len(repairable) != fixes_expected:
    fail(f"{len(repairable)} repairable findings, not {fixes_expected}")

# The chosen finding repaired by pressing Fix: it leaves the list.
row, found = next(((r, f) for r, f in repairable if fix_finding in f), (None, None))
if row is None:
    fail(f"no repairable finding names '{fix_finding}'")
Atspi.Table.add_row_selection(findings, row)
wait_for("the Fix button for the chosen finding", lambda: fix.get_name() == f"Fix: {found}")
press(fix)


def repaired():
    rows = Atspi.Table.get_n_rows(findings)
    return rows > 0 and all(fix_finding not in cell(findings, r, 1) for r in range(rows))


wait_for(f"the list without '{found}' after Fix", repaired)
print(f"atspi: pressed Fix for '{found}': gone from the list")
sys.exit(0)
