// A control's table (vcl/Accessibility.h) by row and column, and each of its
// cells' place in it. A cell's index is its place among the table's
// children: the cells row by row, a cell that spans columns once.
#include "vcl/atk/Node.h"

#include "vcl/Accessibility.h"
#include "vcl/Controls.h"

namespace {

const TAccessibleTable* TableOf(const void* object) {
    TControl* control = ControlOf(object);
    return control ? control->AccessibleTable() : nullptr;
}

AtkObject* Ref(AtkObject* object) {
    return object ? static_cast<AtkObject*>((Atk().g_object_ref)(object)) : nullptr;
}

AtkObject* RefAt(AtkTable* object, gint row, gint column) {
    return Ref(CellObjectOf(ControlOf(object), row, column));
}

gint IndexAt(AtkTable* object, gint row, gint column) {
    const TAccessibleTable* table = TableOf(object);
    return table ? table->CellIndex(row, column) : -1;
}

const TAccessibleCell* CellAt(AtkTable* object, gint index) {
    const TAccessibleTable* table = TableOf(object);
    if (!table || index < 0 || index >= table->CellCount()) {
        return nullptr;
    }
    return &table->Cells[static_cast<std::size_t>(index)];
}

gint RowAtIndex(AtkTable* object, gint index) {
    const TAccessibleCell* cell = CellAt(object, index);
    return cell ? cell->Row : -1;
}

gint ColumnAtIndex(AtkTable* object, gint index) {
    const TAccessibleCell* cell = CellAt(object, index);
    return cell ? cell->Column : -1;
}

gint RowCount(AtkTable* object) {
    const TAccessibleTable* table = TableOf(object);
    return table ? table->RowCount() : 0;
}

gint ColumnCount(AtkTable* object) {
    const TAccessibleTable* table = TableOf(object);
    return table ? table->ColumnCount() : 0;
}

gint ColumnExtentAt(AtkTable* object, gint row, gint column) {
    const TAccessibleTable* table = TableOf(object);
    const TAccessibleCell* cell = table ? table->Cell(row, column) : nullptr;
    return cell ? cell->Span : 0;
}

gint RowExtentAt(AtkTable* object, gint row, gint column) {
    const TAccessibleTable* table = TableOf(object);
    return table && table->Cell(row, column) ? 1 : 0;
}

AtkObject* Caption(AtkTable* object) {
    const TAccessibleTable* table = TableOf(object);
    // The heading is a control of the tree in its own right.
    return table && table->Caption ? ObjectOf(const_cast<TControl*>(table->Caption)) : nullptr;
}

const gchar* ColumnDescription(AtkTable* object, gint column) {
    const TAccessibleTable* table = TableOf(object);
    if (!table || column < 0 || column >= table->ColumnCount()) {
        return nullptr;
    }
    return table->Columns[static_cast<std::size_t>(column)].c_str();
}

// No page shows a header cell, and nothing in a table is selected.
AtkObject* NoHeader(AtkTable*, gint) {
    return nullptr;
}

const gchar* NoRowDescription(AtkTable*, gint) {
    return nullptr;
}

gint NoSelected(AtkTable*, gint** selected) {
    if (selected) {
        *selected = nullptr;
    }
    return 0;
}

gboolean NotSelected(AtkTable*, gint) {
    return FALSE;
}

gboolean CellNotSelected(AtkTable*, gint, gint) {
    return FALSE;
}

// A cell's node names its table's control, its row and first column.
TNode* CellNode(AtkTableCell* object) {
    TNode* node = NodeOf(object);
    return node && node->Control && node->Kind == TNodeKind::Cell ? node : nullptr;
}

const TAccessibleCell* CellOf(AtkTableCell* object) {
    TNode* node = CellNode(object);
    const TAccessibleTable* table = node ? node->Control->AccessibleTable() : nullptr;
    return table ? table->Cell(node->Row, node->Column) : nullptr;
}

gboolean Position(AtkTableCell* object, gint* row, gint* column) {
    TNode* node = CellNode(object);
    if (!node || !CellOf(object)) {
        *row = *column = -1;
        return FALSE;
    }
    *row = node->Row;
    *column = node->Column;
    return TRUE;
}

gint ColumnSpan(AtkTableCell* object) {
    const TAccessibleCell* cell = CellOf(object);
    return cell ? cell->Span : 0;
}

gint RowSpan(AtkTableCell* object) {
    return CellOf(object) ? 1 : 0;
}

gboolean RowColumnSpan(AtkTableCell* object, gint* row, gint* column, gint* rowSpan,
                       gint* columnSpan) {
    gboolean found = Position(object, row, column);
    *rowSpan = found ? 1 : 0;
    *columnSpan = found ? ColumnSpan(object) : 0;
    return found;
}

// Callers free the array: an empty one, as no cell has headers.
GPtrArray* NoHeaderCells(AtkTableCell*) {
    return Atk().g_ptr_array_new();
}

AtkObject* TableOfCell(AtkTableCell* object) {
    TNode* node = CellNode(object);
    return node ? Ref(TableObjectOf(node->Control)) : nullptr;
}

} // namespace

void InitTable(void* iface, void*) {
    auto* table = static_cast<AtkTableIface*>(iface);
    table->ref_at = RefAt;
    table->get_index_at = IndexAt;
    table->get_row_at_index = RowAtIndex;
    table->get_column_at_index = ColumnAtIndex;
    table->get_n_rows = RowCount;
    table->get_n_columns = ColumnCount;
    table->get_column_extent_at = ColumnExtentAt;
    table->get_row_extent_at = RowExtentAt;
    table->get_caption = Caption;
    table->get_column_description = ColumnDescription;
    table->get_column_header = NoHeader;
    table->get_row_description = NoRowDescription;
    table->get_row_header = NoHeader;
    table->get_selected_columns = NoSelected;
    table->get_selected_rows = NoSelected;
    table->is_column_selected = NotSelected;
    table->is_row_selected = NotSelected;
    table->is_selected = CellNotSelected;
}

void InitTableCell(void* iface, void*) {
    auto* cell = static_cast<AtkTableCellIface*>(iface);
    cell->get_position = Position;
    cell->get_column_span = ColumnSpan;
    cell->get_row_span = RowSpan;
    cell->get_row_column_span = RowColumnSpan;
    cell->get_table = TableOfCell;
    cell->get_column_header_cells = NoHeaderCells;
    cell->get_row_header_cells = NoHeaderCells;
}
