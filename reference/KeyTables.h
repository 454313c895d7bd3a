// The Keys dialog's reference content as data: the row texts of its five
// pages and where each row and separator line stands. The dialog builds its
// labels and bevels from these tables; nothing here knows about windows.
#pragma once

#include <string>
#include <vector>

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
};

// The five pages in tab order: "Ascii Key Codes", "Extended Codes",
// "Scan Codes", "Win 1", "Win 2".
const std::vector<TReferencePage>& ReferencePages();
