"""The Keys dialog as a screen reader reads it: each page a table of its
entries, read by row and column, with what its columns hold; a page switch
tells the page coming into view and where reading starts; a point in a row
on the screen reaches that row's cell, on the page on show only."""

import expected as x
import harness
from harness import children, describe, states

EVENTS = ("object:state-changed:showing", "object:active-descendant-changed",
          "object:visible-data-changed")


def table_of(tab):
    return next((c for c in children(tab) if c.get_role_name() == "table"), None)


def box(accessible):
    r = accessible.get_extents(0)  # screen
    return r.x, r.y, r.x + r.width, r.y + r.height


def inside(outer, inner):
    return outer[0] <= inner[0] and outer[1] <= inner[1] and inner[2] <= outer[2] \
        and inner[3] <= outer[3]


def check_table(s, Atspi, tab, table, on_show):
    name = tab.get_name()
    want = x.TABLES[name]
    rows, columns = table.get_n_rows(), table.get_n_columns()
    s.eq((rows, columns), (want["rows"], len(want["columns"])), f"{name!r}: rows, columns")
    s.eq([table.get_column_description(c) for c in range(columns)], want["columns"],
         f"{name!r}: what the columns hold")
    # No page shows a header row: the columns are described, not headed.
    s.eq([table.get_column_header(c) for c in range(columns)], [None] * columns,
         f"{name!r}: column headers")
    caption = table.get_caption()
    s.eq(caption.get_name() if caption else None, want["caption"], f"{name!r}: caption")

    def text(row, column):
        cell = table.get_accessible_at(row, column)
        return cell.get_name() if cell else None

    s.eq([text(0, c) for c in range(columns)], want["first"], f"{name!r}: first row")
    for (row, column), wanted in want["cells"].items():
        s.eq(text(row, column), wanted, f"{name!r}: cell ({row}, {column})")
    for (row, column), span in want["spans"].items():
        s.eq(table.get_column_extent_at(row, column), span, f"{name!r}: span of ({row}, {column})")
        s.check(table.get_accessible_at(row, column + span - 1)
                == table.get_accessible_at(row, column),
                f"{name!r}: ({row}, {column + span - 1}) is not the cell spanning from {column}")
    s.eq(table.get_accessible_at(rows, 0), None, f"{name!r}: a row past the last")

    # Every cell once, row by row: where it says it is, its index the
    # table's, its place on the screen inside the page's.
    page_box, table_box = box(tab), box(table)
    s.check(not on_show or inside(page_box, table_box),
            f"{name!r}: the table {table_box} lies outside its page {page_box}")
    seen = 0
    for index, cell in enumerate(children(table)):
        row, column = table.get_row_at_index(index), table.get_column_at_index(index)
        position = Atspi.TableCell.get_position(cell)
        if not s.check((position.row, position.column) == (row, column)
                       and table.get_index_at(row, column) == index
                       and cell.get_index_in_parent() == index,
                       f"{name!r}: cell {index} {describe(cell)} at {(row, column)} says "
                       f"{(position.row, position.column)}, index {table.get_index_at(row, column)}"):
            break
        s.eq(cell.get_role_name(), "table cell", f"{name!r}: cell {index}'s role")
        have = states(cell)
        if on_show:
            s.check({"visible", "showing"} <= have and inside(table_box, box(cell)),
                    f"{name!r}: cell {describe(cell)} {box(cell)}, states {have}")
        else:
            s.check(not have & {"visible", "showing"}, f"{name!r}: hidden cell has {have}")
        seen += 1
    s.check(seen == table.get_child_count() > 0, f"{name!r}: {seen} cells read")
    first = table.get_accessible_at(0, 0)
    s.check(Atspi.TableCell.get_table(first) == table, f"{name!r}: a cell's table")
    s.eq(Atspi.TableCell.get_column_header_cells(first), [], f"{name!r}: a cell's headers")


def hit(start, x_, y_):
    """What a point on the screen reaches, going down from start."""
    path = [start]
    while "Component" in path[-1].get_interfaces():
        below = path[-1].get_accessible_at_point(x_, y_, 0)
        if below is None or below == path[-1] or len(path) > 10:
            break
        path.append(below)
    return path


def check_hits(s, keys, tabs, shown):
    table = table_of(tabs[shown])
    name = tabs[shown].get_name()
    for row, column in ((0, 0), (1, 1), (table.get_n_rows() - 1, table.get_n_columns() - 1)):
        cell = table.get_accessible_at(row, column)
        left, top, right, bottom = box(cell)
        path = hit(keys, (left + right) // 2, (top + bottom) // 2)
        s.check(path[-1] == cell and table in path and tabs[shown] in path,
                f"{name!r}: a point in cell ({row}, {column}) {describe(cell)} reaches "
                f"{[describe(a) for a in path]}")
    # Another page's tab is still its tab, over the page on show.
    other = tabs[(shown + 1) % len(tabs)]
    left, top, right, bottom = box(other)
    path = hit(keys, (left + right) // 2, (top + bottom) // 2)
    s.check(path[-1] == other, f"{name!r} on show: a point on the tab {describe(other)} reaches "
                               f"{[describe(a) for a in path]}")


def test(s):
    Atspi = s.Atspi
    app = s.app()
    s.act(harness.find(s.form(app, x.MAIN), "push button", "?"), "click")
    s.act(harness.find(s.form(app, x.ABOUT), "push button", "Keys"), "click")
    keys = s.form(app, x.KEYS)
    tab_list = children(keys)[0]
    s.check(s.wait_for(lambda: "focused" in states(tab_list), 3), "the page tab list has no focus")
    tabs = children(tab_list)
    log = s.listen(*EVENTS)

    def expect(what, predicate):
        s.check(log.wait(predicate, 3), f"no {what}; events seen: {log.events}")

    # Every page on show in turn, then the first again; at the start the
    # pages not on show are read too.
    shown = 0
    for step, i in enumerate([0] + list(range(1, len(tabs))) + [0]):
        name = x.PAGES[i]
        if i != shown:
            log.clear()
            s.act(tabs[i], "switch")
            if not s.check(s.wait_for(lambda: "selected" in states(tabs[i]), 3),
                           f"{name!r} not selected after its switch"):
                continue
            before = x.PAGES[shown]
            first = x.TABLES[name]["first"][0]
            expect(f"showing on {name!r}'s table",
                   lambda e: e[0] == "object:state-changed:showing" and e[1] == "table"
                   and e[3] == 1)
            expect(f"showing off on {before!r}'s table",
                   lambda e: e[0] == "object:state-changed:showing" and e[1] == "table"
                   and e[3] == 0)
            expect("visible-data-changed on the page tab list",
                   lambda e: e[0] == "object:visible-data-changed" and e[1] == "page tab list")
            expect(f"active-descendant-changed to {name!r}'s first cell {first!r}",
                   lambda e: e[0] == "object:active-descendant-changed"
                   and e[5] == f"table cell {first!r}")
            shown = i
        for j, tab in enumerate(tabs):
            table = table_of(tab)
            if not s.check(table is not None, f"page {tab.get_name()!r} has no table"):
                continue
            if j == shown or step == 0:
                check_table(s, Atspi, tab, table, on_show=j == shown)
        check_hits(s, keys, tabs, shown)
    log.close()


if __name__ == "__main__":
    harness.run(test)
