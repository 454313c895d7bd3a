// The class library's changes, told to ATK as the signals atk-bridge turns
// into AT-SPI events.
#include "vcl/atk/Adapter.h"
#include "vcl/atk/Node.h"

#include "text/Utf8.h"
#include "vcl/Accessibility.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <algorithm>

namespace {

bool IsContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

gint Characters(std::string_view text) {
    return static_cast<gint>(Utf8CharacterCount(text));
}

// Where the box changed: its widget replaces one stretch of text at a time
// and leaves the caret at the end of what it put in, so what follows the
// caret is what followed the stretch before. Only when the caret says
// nothing of it (the program moved it since) is the change found as the
// part between what both texts begin with and what both end with.
void FindChange(const std::string& before, const std::string& now, std::size_t caret,
                std::size_t& head, std::size_t& removed, std::size_t& inserted) {
    std::size_t tail = now.size() - std::min(caret, now.size());
    bool told = caret <= now.size() && tail <= before.size() &&
                now.compare(caret, tail, before, before.size() - tail, tail) == 0;
    if (!told) {
        tail = 0;
    }
    const std::size_t limit =
        told ? std::min(caret, before.size() - tail) : std::min(before.size(), now.size());
    head = 0;
    while (head < limit && before[head] == now[head]) {
        ++head;
    }
    while (head > 0 && head < before.size() && IsContinuationByte(before[head])) {
        --head;
    }
    if (!told) {
        while (tail < before.size() - head && tail < now.size() - head &&
               before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) {
            ++tail;
        }
        while (tail > 0 && IsContinuationByte(before[before.size() - tail])) {
            --tail;
        }
    }
    removed = before.size() - tail - head;
    inserted = now.size() - tail - head;
}

void TellTextChange(AtkObject* object, TNode& node, const TEdit& edit) {
    const std::string& before = node.Text;
    std::string now = edit.Text();
    if (before == now) {
        return;
    }
    const TAtkLibrary& atk = Atk();
    int anchor = 0;
    int caret = 0;
    edit.Selection(anchor, caret);
    std::size_t head = 0;
    std::size_t removedBytes = 0;
    std::size_t insertedBytes = 0;
    FindChange(before, now, static_cast<std::size_t>(std::max(caret, 0)), head, removedBytes,
               insertedBytes);
    gint at = Characters(std::string_view(before).substr(0, head));
    std::string removed = before.substr(head, removedBytes);
    std::string inserted = now.substr(head, insertedBytes);
    node.Text = now;
    if (!removed.empty()) {
        atk.g_signal_emit_by_name(object, "text-remove", at, Characters(removed), removed.c_str());
    }
    if (!inserted.empty()) {
        atk.g_signal_emit_by_name(object, "text-insert", at, Characters(inserted),
                                  inserted.c_str());
    }
}

gint ShownIndex(const TForm& form) {
    gint index = 0;
    for (TForm* other : Application->Forms()) {
        if (other == &form) {
            return index;
        }
        index += other->Visible() ? 1 : 0;
    }
    return -1;
}

class TLibraryEvents : public TAccessibilityEvents {
  public:
    void AccessibleChanged(TControl& control, TAccessibleChange change) override {
        const TAtkLibrary& atk = Atk();
        // No object is made for a control that goes.
        AtkObject* object = change == TAccessibleChange::Destroyed ? nullptr : ObjectOf(&control);
        switch (change) {
        case TAccessibleChange::Destroyed:
            if (focused_ == ExistingObjectOf(&control)) {
                focused_ = nullptr;
            }
            DropObject(&control);
            break;
        case TAccessibleChange::Focus:
            if (focused_ != object) {
                if (focused_) {
                    atk.atk_object_notify_state_change(focused_, ATK_STATE_FOCUSED, FALSE);
                }
                focused_ = object;
                atk.atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
                TellReadingStart(object, control);
            }
            break;
        case TAccessibleChange::Text:
            if (TEdit* edit = control.AccessibleEdit()) {
                TellTextChange(object, *NodeOf(object), *edit);
            }
            break;
        case TAccessibleChange::Caret:
            if (TEdit* edit = control.AccessibleEdit()) {
                TellCaret(object, *NodeOf(object), *edit);
            }
            break;
        case TAccessibleChange::Checked:
            atk.atk_object_notify_state_change(
                object, ATK_STATE_CHECKED,
                (Accessibility::States(control) & AccessibleState::Checked) != 0);
            break;
        case TAccessibleChange::Page:
            if (const TAccessibleSelection* selection = control.AccessibleSelection()) {
                TellChosen(object, *selection);
            }
            break;
        case TAccessibleChange::Shown:
        case TAccessibleChange::Hidden:
            if (TForm* form = control.AsForm()) {
                TellShown(object, *form, change == TAccessibleChange::Shown);
            }
            break;
        case TAccessibleChange::Activated:
            atk.atk_object_notify_state_change(object, ATK_STATE_ACTIVE, TRUE);
            atk.g_signal_emit_by_name(object, "activate");
            break;
        case TAccessibleChange::Deactivated:
            atk.atk_object_notify_state_change(object, ATK_STATE_ACTIVE, FALSE);
            atk.g_signal_emit_by_name(object, "deactivate");
            break;
        case TAccessibleChange::Name:
            atk.g_object_notify(reinterpret_cast<GObject*>(object), "accessible-name");
            break;
        }
    }

    bool FocusTold() const { return focused_ != nullptr; }
    void ForgetFocusTold() { focused_ = nullptr; }

  private:
    void TellCaret(AtkObject* object, TNode& node, const TEdit& edit) {
        const TAtkLibrary& atk = Atk();
        std::string text = edit.Text();
        int anchor = 0;
        int caret = 0;
        edit.Selection(anchor, caret);
        auto characters = [&](int bytes) {
            return static_cast<int>(Utf8CharacterIndex(text, static_cast<std::size_t>(bytes)));
        };
        atk.g_signal_emit_by_name(object, "text-caret-moved", characters(caret));
        int start = characters(std::min(anchor, caret));
        int end = characters(std::max(anchor, caret));
        bool wasSelected = node.SelectionStart != node.SelectionEnd;
        if ((start != end || wasSelected) &&
            (start != node.SelectionStart || end != node.SelectionEnd)) {
            atk.g_signal_emit_by_name(object, "text-selection-changed");
        }
        node.SelectionStart = start;
        node.SelectionEnd = end;
    }

    // Another child is chosen (a page shown): its state, the selection, and
    // what the page holds coming into view in place of the other's. Orca
    // reads a page's table only once told where reading starts: the
    // table's first cell, as the focused tab list's current item.
    void TellChosen(AtkObject* object, const TAccessibleSelection& selection) {
        const TAtkLibrary& atk = Atk();
        TNode& node = *NodeOf(object);
        TControl* before = node.Shown;
        TControl* now = selection.SelectedChild();
        if (before && before != now) {
            atk.atk_object_notify_state_change(ObjectOf(before), ATK_STATE_SELECTED, FALSE);
            TellTableShown(before, false);
        }
        node.Shown = now;
        if (now) {
            atk.atk_object_notify_state_change(ObjectOf(now), ATK_STATE_SELECTED, TRUE);
        }
        atk.g_signal_emit_by_name(object, "selection-changed");
        if (now && now != before) {
            TellTableShown(now, true);
            atk.g_signal_emit_by_name(object, "visible-data-changed");
            if (focused_ == object) {
                TellReadingStart(object, *ControlOf(object));
            }
        }
    }

    // Where reading a focused selection's chosen child starts: its table's
    // first cell, told as the current item.
    void TellReadingStart(AtkObject* object, TControl& control) {
        const TAccessibleSelection* selection = control.AccessibleSelection();
        TControl* chosen = selection ? selection->SelectedChild() : nullptr;
        if (AtkObject* first = chosen ? CellObjectOf(chosen, 0, 0) : nullptr) {
            Atk().g_signal_emit_by_name(object, "active-descendant-changed", first);
        }
    }

    void TellTableShown(TControl* control, bool shown) {
        const TAtkLibrary& atk = Atk();
        if (AtkObject* table = TableObjectOf(control)) {
            atk.atk_object_notify_state_change(table, ATK_STATE_VISIBLE, shown);
            atk.atk_object_notify_state_change(table, ATK_STATE_SHOWING, shown);
        }
    }

    void TellShown(AtkObject* object, TForm& form, bool shown) {
        const TAtkLibrary& atk = Atk();
        atk.g_signal_emit_by_name(RootObject(), shown ? "children-changed::add"
                                                      : "children-changed::remove",
                                  static_cast<guint>(ShownIndex(form)), object);
        atk.atk_object_notify_state_change(object, ATK_STATE_VISIBLE, shown);
        atk.atk_object_notify_state_change(object, ATK_STATE_SHOWING, shown);
        atk.g_signal_emit_by_name(object, shown ? "create" : "destroy");
    }

    AtkObject* focused_ = nullptr;
};

TLibraryEvents events;

} // namespace

void ForgetFocusTold() {
    events.ForgetFocusTold();
}

void ListenToLibrary() {
    Accessibility::SetEvents(&events);
}

void AtkAdapter::TellCurrentFocus() {
    TForm* form = Application ? Application->ActiveForm() : nullptr;
    if (!form || events.FocusTold()) {
        return;
    }
    events.AccessibleChanged(*form, TAccessibleChange::Activated);
    if (TControl* control = form->ActiveControl(); control && control->Focused()) {
        events.AccessibleChanged(*control, TAccessibleChange::Focus);
    }
}
