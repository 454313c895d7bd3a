// The states every control shows an assistive technology, and its requests
// queued for the program's loop.
#include "vcl/Accessibility.h"

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/TextLines.h"

#include <algorithm>
#include <deque>

namespace {

TAccessibilityEvents* listener = nullptr;
// The control whose focus was told last: a widget reporting the focus the
// library just gave it is not a second move.
const TControl* toldFocus = nullptr;

struct TRequest {
    TControl* Control;
    bool Focus; // else the control's action, or the work given
    void (*Work)(TControl& control);
};
std::deque<TRequest> requests;

bool EnabledAllUp(const TControl& control) {
    for (const TControl* c = &control; c; c = c->Parent()) {
        if (!c->Enabled()) {
            return false;
        }
    }
    return true;
}

// Visible up to its form, which may be off the screen: a page not on show
// hides its controls, not its own tab.
bool VisibleAllUp(const TControl& control) {
    for (const TControl* c = &control; c; c = c->Parent()) {
        if (!c->Visible() || (c != &control && !c->IsOnShow())) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string TAccessibleCell::Text() const {
    if (!Label) {
        return {};
    }
    const std::string& caption = Label->Caption();
    return caption.substr(std::min(Start, caption.size()), Length);
}

const TAccessibleCell* TAccessibleTable::Cell(int row, int column) const {
    for (const TAccessibleCell& cell : Cells) {
        if (cell.Row == row && column >= cell.Column && column < cell.Column + cell.Span) {
            return &cell;
        }
    }
    return nullptr;
}

int TAccessibleTable::CellIndex(int row, int column) const {
    const TAccessibleCell* cell = Cell(row, column);
    return cell ? static_cast<int>(cell - Cells.data()) : -1;
}

bool TAccessibleTable::ShowsRow(const TControl& control) const {
    for (const TAccessibleCell& cell : Cells) {
        if (cell.Label == &control) {
            return true;
        }
    }
    return false;
}

namespace Accessibility {

void SetEvents(TAccessibilityEvents* events) {
    listener = events;
}

void Notify(TControl& control, TAccessibleChange change) {
    if (change == TAccessibleChange::Focus) {
        if (toldFocus == &control) {
            return;
        }
        toldFocus = &control;
    } else if (change == TAccessibleChange::Activated ||
               (change == TAccessibleChange::Destroyed && toldFocus == &control)) {
        // Coming back to a window tells its focus again.
        toldFocus = nullptr;
    }
    if (listener) {
        listener->AccessibleChanged(control, change);
    }
}

unsigned States(const TControl& control) {
    unsigned states = control.AccessibleStates();
    if (EnabledAllUp(control)) {
        states |= AccessibleState::Enabled;
    }
    if (control.TabStop()) {
        states |= AccessibleState::Focusable;
    }
    if (control.Focused()) {
        states |= AccessibleState::Focused;
    }
    if (VisibleAllUp(control)) {
        states |= AccessibleState::Visible;
        const TForm* form = control.ParentForm();
        if (form && form->Showing()) {
            states |= AccessibleState::Showing;
        }
    }
    return states;
}

TRect CellRect(const TAccessibleCell& cell) {
    TRect rect;
    if (!cell.Label) {
        return rect;
    }
    const TControl& label = *cell.Label;
    std::string caption = label.Caption();
    std::size_t start = std::min(cell.Start, caption.size());
    TPoint origin = label.ClientOrigin();
    rect.Left = origin.X + TextExtent(label.Font(), caption.substr(0, start)).X;
    rect.Top = origin.Y;
    rect.Right = rect.Left + TextExtent(label.Font(), cell.Text()).X;
    rect.Bottom = origin.Y + label.Height();
    return rect;
}

std::string NameOfCaption(const std::string& caption) {
    std::size_t first = caption.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return caption.substr(first, caption.find_last_not_of(' ') - first + 1);
}

bool TakesRequest(const TControl& control) {
    const TForm* form = control.ParentForm();
    return control.CanFocus() && VisibleAllUp(control) && form && form->AcceptsInput();
}

bool RequestAction(TControl& control) {
    if (!TakesRequest(control)) {
        return false;
    }
    requests.push_back({&control, false, nullptr});
    Native::Wake();
    return true;
}

bool RequestFocus(TControl& control) {
    // The focus goes only where the keyboard's would.
    if (!control.TabStop() || !TakesRequest(control)) {
        return false;
    }
    requests.push_back({&control, true, nullptr});
    Native::Wake();
    return true;
}

void RequestWork(TControl& control, void (*work)(TControl& control)) {
    requests.push_back({&control, false, work});
    Native::Wake();
}

void RunRequests() {
    while (!requests.empty()) {
        TRequest request = requests.front();
        requests.pop_front();
        if (!TakesRequest(*request.Control)) {
            continue;
        }
        if (request.Focus) {
            RunHandler([&] { request.Control->SetFocus(); });
        } else if (request.Work) {
            request.Work(*request.Control);
        } else {
            request.Control->DoAccessibleAction();
        }
    }
}

void Forget(const TControl& control) {
    requests.erase(std::remove_if(requests.begin(), requests.end(),
                                  [&](const TRequest& r) { return r.Control == &control; }),
                   requests.end());
}

} // namespace Accessibility
