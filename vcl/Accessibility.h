// What an assistive technology sees of the controls: each one's role, name,
// states and action, and the changes it is told of. The rules are all here;
// a platform's adapter only translates them (vcl/atk/ on X; on Windows the
// standard controls carry most of it themselves).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class TControl;
struct TRect;

enum class TAccessibleRole {
    Frame,      // the main form
    Dialog,     // every other form
    Text,       // a single-line edit box
    PushButton,
    CheckBox,
    Label,
    Grouping,   // a group box, named by its caption
    Panel,
    Image,
    PageTabList,
    PageTab,
};

// States, as bits of one mask.
namespace AccessibleState {
enum : unsigned {
    Enabled = 1u << 0,
    Focusable = 1u << 1,
    Focused = 1u << 2,
    Visible = 1u << 3,
    Showing = 1u << 4, // visible and its window on the screen
    Checkable = 1u << 5,
    Checked = 1u << 6,
    Editable = 1u << 7,
    SingleLine = 1u << 8,
    Active = 1u << 9, // the form the user works in
    Modal = 1u << 10,
    Selectable = 1u << 11,
    Selected = 1u << 12, // the page tab on show
};
} // namespace AccessibleState

// The interfaces a control offers beyond its role, name, states and place,
// as bits of one mask: the adapter gives its object these and no others, and
// reads each through the control's own answer for it (vcl/Controls.h).
namespace AccessibleInterface {
enum : unsigned {
    Text = 1u << 0,         // AccessibleEdit(): its text, caret and selection
    EditableText = 1u << 1, // AccessibleEdit() takes text too
    Action = 1u << 2,       // AccessibleActionName(), DoAccessibleAction()
    Selection = 1u << 3,    // AccessibleSelection(): one child chosen of several
    Table = 1u << 4,        // AccessibleTable(): cells by row and column
    Window = 1u << 5,       // a form: a window of its own
};
} // namespace AccessibleInterface

// A control of which one accessible child is chosen (a page control's page).
class TAccessibleSelection {
  public:
    // The child chosen now, one of the control's AccessibleChildren(), else
    // nullptr. A child is chosen by its own action.
    virtual TControl* SelectedChild() const = 0;

  protected:
    ~TAccessibleSelection() = default;
};

// A table an assistive technology reads by row and column, while the screen
// shows its rows as they are (a label a row, columns made by spaces). Each
// cell is a part of a row label's caption.
struct TAccessibleCell {
    int Row = 0;
    int Column = 0;
    int Span = 1; // columns it covers
    const TControl* Label = nullptr; // the row label that shows it
    std::size_t Start = 0;           // its part of the label's caption, bytes
    std::size_t Length = 0;
    std::string Text() const;
};

struct TAccessibleTable {
    // What each column holds; no page shows these on screen, so they are
    // columns' descriptions, not header cells.
    std::vector<std::string> Columns;
    // The cells row by row, left to right, covering every column of each
    // row once; a cell's place here is its index.
    std::vector<TAccessibleCell> Cells;
    int Rows = 0;
    // A heading shown above the table, else nullptr.
    const TControl* Caption = nullptr;

    int RowCount() const { return Rows; }
    int ColumnCount() const { return static_cast<int>(Columns.size()); }
    int CellCount() const { return static_cast<int>(Cells.size()); }
    // The cell covering row, column, and its index; nullptr and -1 for none.
    const TAccessibleCell* Cell(int row, int column) const;
    int CellIndex(int row, int column) const;
    // Whether control shows one of the table's rows.
    bool ShowsRow(const TControl& control) const;
};

enum class TAccessibleChange {
    Focus,     // the control took the keyboard focus
    Text,      // an edit box's text, by the user or by the program
    Caret,     // an edit box's caret or selection, by the user
    Checked,
    Page,      // a page control shows another page
    Shown,     // a form came up
    Hidden,
    Activated,
    Deactivated,
    Name,      // a caption changed
    Destroyed, // the control is going; nothing of it may be read after
};

// The adapter's side: told of every change while it listens.
class TAccessibilityEvents {
  public:
    virtual void AccessibleChanged(TControl& control, TAccessibleChange change) = 0;

  protected:
    ~TAccessibilityEvents() = default;
};

namespace Accessibility {

// The adapter that listens from now on; nullptr for none, as at start-up.
void SetEvents(TAccessibilityEvents* events);
// Tells the adapter, when there is one, of a change.
void Notify(TControl& control, TAccessibleChange change);

unsigned States(const TControl& control);
// Where a cell's text is on the screen: its part of its row label, measured
// in the label's font.
TRect CellRect(const TAccessibleCell& cell);
// The caption without the spaces that pad it on screen.
std::string NameOfCaption(const std::string& caption);

// Whether a request for the control is taken: what a click of the user's
// would reach (an enabled control on show, on a form that takes input now).
bool TakesRequest(const TControl& control);
// An assistive technology asks for the control's action, or for the focus
// to go to it. It is run from the program's own loop, never inside the
// request: a click that shows a modal dialog would hold the caller there.
// False when the request is dropped at once (see TakesRequest); one may
// still be dropped when it is run, if the control no longer takes it.
bool RequestAction(TControl& control);
bool RequestFocus(TControl& control);
// Runs work for the control from the program's loop, in turn with the
// requests, if the control still takes requests then.
void RequestWork(TControl& control, void (*work)(TControl& control));
// Runs the requests waiting, in the order they came; called by the loops.
void RunRequests();
// Drops the requests for a control that is going.
void Forget(const TControl& control);

} // namespace Accessibility
