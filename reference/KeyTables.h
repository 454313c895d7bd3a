// The Keys dialog's reference content as data: the row texts of its five
// pages and where each row and separator line stands. The dialog builds its
// labels and bevels from these tables; nothing here knows about windows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One entry of a row as a screen reader reads it: a key, a code, a name or
// a description, in its column of the page's table.
struct TReferenceCell {
    int Row; // of the page's rows
    int Column;
    int Span; // columns it covers: a key with no Ctrl combination, a sub-heading
    // Where the entry stands in the row's text, in bytes.
    std::size_t Start;
    std::size_t Length;
};

struct TReferenceRow {
    int Left;
    int Top;
    std::string Text;
};

struct TSeparatorLine {
    int Left;
    int Top;
    int Width;  // 2 for a vertical line
    int Height; // 2 for a horizontal line
};

struct TReferencePage {
    std::string Caption;
    std::vector<TReferenceRow> Rows; // top to bottom, headings included
    std::vector<TSeparatorLine> Lines;
    // What each column of the page's table holds (nothing on screen says).
    std::vector<std::string> Columns;
    // The rows' entries, row by row, left to right, covering every column of
    // a row; a heading above the table has none.
    std::vector<TReferenceCell> Cells;
    // The row that heads the table, else -1.
    int Heading = -1;
};

// The five pages in tab order: "Ascii Key Codes", "Extended Codes",
// "Scan Codes", "Win 1", "Win 2".
const std::vector<TReferencePage>& ReferencePages();
