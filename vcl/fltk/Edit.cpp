// The edit box on FLTK's input.
#include "vcl/CharCase.h"
#include "vcl/fltk/Clipboard.h"
#include "vcl/fltk/Colors.h"
#include "vcl/fltk/Fonts.h"
#include "vcl/fltk/Keys.h"
#include "vcl/fltk/PopupMenu.h"
#include "vcl/fltk/Widget.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <cctype>
#include <climits>

namespace {

// The sunken frame of FL_DOWN_BOX with the inner margin an edit box keeps
// between frame and text, so the caret at the start does not cover the
// first character. The frame itself stays where it was.
Fl_Boxtype EditBoxType() {
    static const Fl_Boxtype type = [] {
        const auto edit = static_cast<Fl_Boxtype>(FL_FREE_BOXTYPE);
        Fl::set_boxtype(edit, Fl::get_boxtype(FL_DOWN_BOX), 4, 2, 8, 4);
        return edit;
    }();
    return type;
}

class TEditWidget : public Fl_Input {
  public:
    explicit TEditWidget(TNativeEditEvents& events) : Fl_Input(0, 0, 10, 10), events_(events) {
        // Enter would otherwise move the focus on.
        when(FL_WHEN_NEVER);
        box(EditBoxType());
    }

    // Whether the user's last change can be undone: FLTK keeps that to
    // itself, and forgets it when the program writes the text.
    bool CanUndo = false;
    TNativeCase Case = TNativeCase::Normal;

    int handle(int event) override {
        switch (event) {
        case FL_KEYBOARD:
            // FLTK offers keys to widgets without the focus too.
            if (Fl::focus() != this) {
                break;
            }
            if (!events_.NativeKeyDown(VirtualKeyOfEvent(), ShiftOfEvent())) {
                return 1;
            }
            return NotingChange(&TEditWidget::Type);
        case FL_PASTE:
            return NotingChange(&TEditWidget::PasteText);
        case FL_PUSH:
            if (Fl::event_button() == FL_RIGHT_MOUSE) {
                events_.NativeContextMenu(Fl::event_x_root(), Fl::event_y_root());
                return 1;
            }
            break;
        case FL_RELEASE: {
            int result = Fl_Input::handle(event);
            // A release arrives even when the button went up elsewhere.
            if (Fl::event_button() == FL_LEFT_MOUSE && Fl::event_inside(this)) {
                events_.NativeClick();
            }
            return result;
        }
        case FL_FOCUS:
            events_.NativeFocusGained();
            break;
        default:
            break;
        }
        return Fl_Input::handle(event);
    }

  private:
    int NotingChange(int (TEditWidget::*change)()) {
        std::string before = value();
        int result = (this->*change)();
        if (before != value()) {
            CanUndo = true;
        }
        return result;
    }

    // A key: typed text goes in the box's case, inserted as Fl_Input
    // inserts it (replace() keeps the limit, the caret and undo right);
    // every other key is the input's own.
    int Type() {
        int del = 0;
        if (Case == TNativeCase::Normal || !Fl::compose(del)) {
            return Fl_Input::handle(FL_KEYBOARD);
        }
        if (active_r() && window() && this == Fl::belowmouse()) {
            window()->cursor(FL_CURSOR_NONE);
        }
        if (del || Fl::event_length()) {
            std::string text = ApplyCharCase(
                std::string(Fl::event_text(), static_cast<std::size_t>(Fl::event_length())), Case);
            replace(position(), del ? position() - del : mark(), text.data(),
                    static_cast<int>(text.size()));
        }
        return 1;
    }

    // Pasted text in the box's case, trimmed at the end as Fl_Input trims
    // what it pastes into one line.
    int PasteText() {
        if (Case == TNativeCase::Normal) {
            return Fl_Input::handle(FL_PASTE);
        }
        if (!Fl::event_text() || Fl::event_length() <= 0) {
            return 1;
        }
        std::string text(Fl::event_text(), static_cast<std::size_t>(Fl::event_length()));
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
            text.pop_back();
        }
        if (text.empty()) {
            return 1;
        }
        text = ApplyCharCase(text, Case);
        return replace(position(), mark(), text.data(), static_cast<int>(text.size()));
    }

    TNativeEditEvents& events_;
};

class TFltkEdit : public TFltkKind<TNativeEdit> {
  public:
    explicit TFltkEdit(TNativeEditEvents& events) : TFltkKind(new TEditWidget(events)) {}
    void SetParent(TNativeControl* parent) override { MoveInto(parent); }
    void SetVisible(bool visible) override { ShowWidget(visible); }
    void Focus() override { FocusWidget(); }
    bool HasFocus() const override { return WidgetHasFocus(); }

    void SetText(const std::string& text) override {
        Input()->value(text.c_str());
        Input()->CanUndo = false;
    }
    std::string Text() const override { return Input()->value(); }
    void SetFont(const TFont& font) override {
        TFltkControl::SetFont(font);
        Input()->textfont(ToFlFont(font.Name(), font.Style()));
        Input()->textsize(font.Height());
        Input()->textcolor(ToFlColor(font.Color()));
    }
    void SetSelection(int anchor, int caret) override { Input()->position(caret, anchor); }
    void Selection(int& anchor, int& caret) const override {
        anchor = Input()->mark();
        caret = Input()->position();
    }
    // maximum_size limits typing and pasting, not value().
    void SetMaxLength(int maxLength) override {
        Input()->maximum_size(maxLength > 0 ? maxLength : INT_MAX);
    }
    void SetCase(TNativeCase mode) override { Input()->Case = mode; }

    // FLTK's input has none: the library's menu shows.
    bool HasPlatformContextMenu() const override { return false; }
    bool CanUndo() const override { return Input()->CanUndo; }
    void Undo() override { Input()->undo(); }
    void CopySelection() override { Input()->copy(1); }
    void DeleteSelection() override {
        if (Input()->position() != Input()->mark()) {
            Input()->cut();
            Input()->CanUndo = true;
        }
    }
    // Asks for the clipboard like Ctrl+V, so the limit and the case hold.
    void Paste() override { Fl::paste(*Input(), 1); }
    bool ClipboardHasText() const override { return ClipboardOffersText(Input()->window()); }
    int PopupMenu(const std::vector<TNativeMenuItem>& items, const TFont& font, int x,
                  int y) override {
        return ShowPopupMenu(items, font, x, y, Input()->window());
    }

  private:
    TEditWidget* Input() const { return static_cast<TEditWidget*>(Widget); }
};

} // namespace

namespace Native {

TNativeEdit* CreateEdit(TNativeEditEvents& events) {
    return new TFltkEdit(events);
}

} // namespace Native
