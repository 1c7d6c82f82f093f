#!/usr/bin/python3
# What a screen reader finds and hears of the tape, the display and the
# menus, through AT-SPI as Orca reads it (tests/e2e/accessibility.sh runs it
# with the program started, its tape keyed and one line corrected with a
# note; tests/e2e/bookkeeper_keys.sh reads and presses the 計算 menu).
#
#   atspi_tape.py tree OUT_FILE            the table's rows, written to OUT_FILE
#   atspi_tape.py listen SECONDS [--until REGEX].. -- CMD..
#                                          runs CMD (keys), waits for an event
#                                          line matching each REGEX, then
#                                          SECONDS more, and prints the
#                                          events that followed, one a line
#   atspi_tape.py items MENU               the items of the menu bar's MENU, one
#                                          a line: role, name, description,
#                                          key binding, checked or not
#   atspi_tape.py press MENU ITEM          presses MENU's item named ITEM through
#                                          its action, as a screen reader does
#
# Each check prints "ok - NAME" or "not ok - NAME: why" (the shell script
# counts them).  Debian's pyatspi: run with /usr/bin/python3.
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib


def find(node, predicate, depth=0):
    if node is None or depth > 12:
        return None
    try:
        if predicate(node):
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), predicate, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == "Zumivo":
            return app
    return None


def wait_for(predicate, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = predicate()
        if found is not None:
            return found
        time.sleep(0.1)
    return None


def role(node):
    return node.getRoleName()


def the_table():
    app = wait_for(application)
    if app is None:
        return None
    return find(app, lambda n: role(n) == "table" and n.name == "テープ")


def cell_names(table, row):
    t = table.queryTable()
    return [t.getAccessibleAt(row, c).name for c in range(t.nColumns)]


def tree(out_file):
    table = wait_for(the_table)
    if table is None:
        print("not ok - the tape is a table named テープ in the accessibility tree")
        return 1
    print("ok - the tape is a table named テープ in the accessibility tree")
    t = table.queryTable()
    lines = [
        "application Zumivo / frame Zumivo / %s %r (%s), %d rows x %d columns"
        % (role(table), table.name, table.description, t.nRows, t.nColumns),
        "columns: " + " | ".join(t.getColumnDescription(c) for c in range(t.nColumns)),
    ]
    rows = []
    for r in range(t.nRows):
        names = cell_names(table, r)
        rows.append(names)
        cell = t.getAccessibleAt(r, 0)
        lines.append("row %d: %s   [%s]" % (r, " | ".join(names), role(cell)))
    app = application()
    display = find(app, lambda n: role(n) == "text" and n.name == "表示")
    button = find(app, lambda n: role(n) == "push button")
    for node in (display, button):
        if node is not None:
            lines.append("%s %r: %s" % (role(node), node.name, node.description))
    decimals = []
    for caption in ("F", "0", "2", "3", "4"):
        item = find(app, lambda n, c=caption: role(n) in ("menu item", "check menu item",
                                                          "radio menu item")
                    and n.description == c)
        decimals.append(item.name if item is not None else "(none for %s)" % caption)
    lines.append("小数点 items: " + " / ".join(decimals))
    with open(out_file, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")
    print("# " + "\n# ".join(lines))

    status = 0

    def check(name, ok, why=""):
        nonlocal status
        print(("ok - " if ok else "not ok - ") + name + ("" if ok else ": " + why))
        if not ok:
            status = 1

    check("one row per tape line", t.nRows == 3, "%d rows" % t.nRows)
    check("four columns: amount, mark, note, corrected", t.nColumns == 4, str(t.nColumns))
    check("the corrected line: its amount, mark, note and state in words",
          rows and rows[0] == ["1,254", "+ 加算", "stamps", "訂正済み、訂正前: 1,245"],
          repr(rows[0] if rows else None))
    check("a line neither corrected nor noted", len(rows) > 1 and rows[1] == ["100", "+ 加算", "", ""],
          repr(rows[1] if len(rows) > 1 else None))
    check("the noted line", len(rows) > 2 and rows[2] == ["50", "+ 加算", "rent", ""],
          repr(rows[2] if len(rows) > 2 else None))
    check("the display is named in Japanese", display is not None)
    check("the 小数点 items are read as what they choose",
          decimals[0].startswith("F ") and "小数" in decimals[2], repr(decimals))
    return status


def menu_named(title):
    """The menu bar's item title, its popup menu under it."""
    app = application()
    if app is None:
        return None
    bar = find(app, lambda n: role(n) == "menu bar")
    if bar is None:
        return None
    return find(bar, lambda n: role(n) == "menu item" and n.name == title)


def menu_items(entry):
    """Every item under a menu's entry (in its popup menu), a submenu's
    items after their own entry."""
    found = []
    for i in range(entry.childCount):
        node = entry.getChildAtIndex(i)
        if node is None or role(node) == "separator":
            continue
        if role(node) != "popup menu":
            found.append(node)
        found.extend(menu_items(node))
    return found


def press_action(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return None, None
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return action, i
    return None, None


def items(title):
    menu = wait_for(lambda: menu_named(title))
    if menu is None:
        print("no menu %s in the menu bar" % title, file=sys.stderr)
        return 1
    for node in menu_items(menu):
        action, i = press_action(node)
        binding = action.getKeyBinding(i) if action is not None else ""
        checked = node.getState().contains(pyatspi.STATE_CHECKED)
        print("\t".join((role(node), node.name, node.description, binding,
                         "checked" if checked else "unchecked")))
    return 0


def press(title, name):
    def the_item():
        menu = menu_named(title)
        if menu is None:
            return None
        return next((n for n in menu_items(menu) if n.name == name), None)

    item = wait_for(the_item)
    if item is None:
        print("no item %s in the menu %s" % (name, title), file=sys.stderr)
        return 1
    action, i = press_action(item)
    if action is None:
        print("the item %s has no Press action" % name, file=sys.stderr)
        return 1
    # Qt runs the item's command before it answers the call.
    return 0 if action.doAction(i) else 1


def listen(seconds, awaited, command):
    events = []

    def heard(event):
        try:
            source = event.source
            name = source.name if source is not None else ""
            kind = role(source) if source is not None else ""
        except Exception:
            name, kind = "", ""
        detail = event.any_data if isinstance(event.any_data, str) else ""
        events.append("%s\t%s\t%s\t%s" % (event.type, kind, name, detail))

    types = ["object:text-changed", "object:children-changed", "focus:",
             "object:state-changed:focused", "object:state-changed:selected",
             "object:property-change:accessible-description"]
    for t in types:
        pyatspi.Registry.registerEventListener(heard, t)
    context = GLib.MainContext.default()

    def pump(for_seconds):
        end = time.monotonic() + for_seconds
        while time.monotonic() < end:
            while context.iteration(False):
                pass
            time.sleep(0.02)

    pump(1.5)
    events.clear()
    subprocess.run(command, check=False)
    # Until every awaited event has come, however loaded the machine (a
    # minute at most), then the seconds after it, for any event told twice.
    end = time.monotonic() + 60
    while time.monotonic() < end and not all(
            any(re.search(pattern, e) for e in events) for pattern in awaited):
        pump(0.1)
    pump(seconds)
    for t in types:
        pyatspi.Registry.deregisterEventListener(heard, t)
    for e in events:
        print(e)
    return 0


if __name__ == "__main__":
    if sys.argv[1] == "tree":
        sys.exit(tree(sys.argv[2]))
    if sys.argv[1] == "items":
        sys.exit(items(sys.argv[2]))
    if sys.argv[1] == "press":
        sys.exit(press(sys.argv[2], sys.argv[3]))
    if sys.argv[1] == "listen":
        rest = sys.argv[3:]
        awaited = []
        while rest and rest[0] == "--until":
            awaited.append(rest[1])
            rest = rest[2:]
        sys.exit(listen(float(sys.argv[2]), awaited, rest[1:]))
    sys.exit(2)
