// The states every control shows an assistive technology, and its requests
// queued for the program's loop.
#include "vcl/Accessibility.h"

#include "vcl/Controls.h"
#include "vcl/Forms.h"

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
    if (!TakesRequest(control)) {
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
