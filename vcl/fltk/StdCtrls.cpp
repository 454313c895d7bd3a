// Edit box, push button, check box, label and group box widgets on FLTK.
#include "vcl/StdCtrls.h"
#include "vcl/Forms.h"
#include "vcl/fltk/FltkWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/fl_draw.H>

#include <climits>
#include <vector>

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
    explicit TEditWidget(TEdit* edit) : Fl_Input(0, 0, 10, 10), edit_(edit) {
        // Enter would otherwise move the focus on.
        when(FL_WHEN_NEVER);
        box(EditBoxType());
    }

    // Whether the user's last change can be undone: FLTK keeps that to
    // itself, and forgets it when the program writes the text.
    bool CanUndo = false;

    int handle(int event) override {
        switch (event) {
        case FL_KEYBOARD:
            // FLTK offers keys to widgets without the focus too.
            if (Fl::focus() != this) {
                break;
            }
            if (!edit_->NativeKeyDown(VirtualKeyOfEvent(), ShiftOfEvent())) {
                return 1;
            }
            return NotingChange(event);
        case FL_PASTE:
            return NotingChange(event);
        case FL_PUSH:
            if (Fl::event_button() == FL_RIGHT_MOUSE) {
                edit_->NativeContextMenu(Fl::event_x_root(), Fl::event_y_root());
                return 1;
            }
            break;
        case FL_RELEASE: {
            int result = Fl_Input::handle(event);
            // A release arrives even when the button went up elsewhere.
            if (Fl::event_button() == FL_LEFT_MOUSE && Fl::event_inside(this)) {
                edit_->NativeClick();
            }
            return result;
        }
        case FL_FOCUS:
            edit_->NativeFocusGained();
            break;
        default:
            break;
        }
        return Fl_Input::handle(event);
    }

  private:
    int NotingChange(int event) {
        std::string before = value();
        int result = WithCaseApplied(event);
        if (before != value()) {
            CanUndo = true;
        }
        return result;
    }

    // Fl_Input_::replace is not virtual: the incoming text is put in the
    // box's case before the base handler inserts it, so undo and the caret
    // stay right.
    int WithCaseApplied(int event) {
        if (edit_->CharCase() == ecNormal || Fl::e_length == 0) {
            return Fl_Input::handle(event);
        }
        std::string converted = ApplyCharCase(
            std::string(Fl::e_text, static_cast<std::size_t>(Fl::e_length)), edit_->CharCase());
        char* saved = Fl::e_text;
        Fl::e_text = converted.data();
        int result = Fl_Input::handle(event);
        Fl::e_text = saved;
        return result;
    }

    TEdit* edit_;
};

class TFltkEdit : public TFltkWidget {
  public:
    explicit TFltkEdit(TEdit* edit) : TFltkWidget(edit, new TEditWidget(edit)) {}
    Fl_Input* Input() const { return static_cast<Fl_Input*>(Widget); }

    void SetText(const std::string& text) override {
        Input()->value(text.c_str());
        EditWidget()->CanUndo = false;
    }
    std::string Text() const override { return Input()->value(); }
    void SetFont(const TFont& font) override {
        TFltkWidget::SetFont(font);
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

    // FLTK's input has none: the library's menu shows.
    bool HasPlatformContextMenu() const override { return false; }
    bool CanUndo() const override { return EditWidget()->CanUndo; }
    void Undo() override { Input()->undo(); }
    void CopySelection() override { Input()->copy(1); }
    void DeleteSelection() override {
        if (Input()->position() != Input()->mark()) {
            Input()->cut();
            EditWidget()->CanUndo = true;
        }
    }
    // Asks for the clipboard like Ctrl+V, so MaxLength and CharCase hold.
    void Paste() override { Fl::paste(*Input(), 1); }
    bool ClipboardHasText() const override { return ClipboardOffersText(Widget); }

    int PopupMenu(const std::vector<TNativeMenuItem>& items, int x, int y) override {
        std::vector<Fl_Menu_Item> menu(items.size() + 1);
        for (std::size_t i = 0; i < items.size(); ++i) {
            menu[i] = Fl_Menu_Item{};
            menu[i].text = items[i].Caption.c_str();
            menu[i].flags = (items[i].Enabled ? 0 : FL_MENU_INACTIVE) |
                            (items[i].SeparatorAfter ? FL_MENU_DIVIDER : 0);
            menu[i].labelsize_ = static_cast<Fl_Fontsize>(
                Control->ParentForm() ? Control->ParentForm()->Font().Height() : 11);
        }
        menu[items.size()] = Fl_Menu_Item{};
        // The menu counts from the window of the event that opened it.
        Fl_Window* window = Widget->window();
        int left = window ? x - window->x_root() : x;
        int top = window ? y - window->y_root() : y;
        const Fl_Menu_Item* picked = menu[0].popup(left, top);
        return picked ? static_cast<int>(picked - menu.data()) : -1;
    }

  private:
    TEditWidget* EditWidget() const { return static_cast<TEditWidget*>(Widget); }
};

class TButtonWidget : public Fl_Button {
  public:
    explicit TButtonWidget(TButton* button) : Fl_Button(0, 0, 10, 10), button_(button) {
        callback([](Fl_Widget*, void* data) { static_cast<TButton*>(data)->Click(); }, button);
        clear_flag(SHORTCUT_LABEL);
    }

    int handle(int event) override {
        // Fl_Button ignores Enter: the library decides. Its own Space shows
        // the press on a timer during which a mouse click is lost, so Space
        // clicks at once.
        bool plain = !Fl::event_state(FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
        if (event == FL_KEYBOARD && Fl::focus() == this) {
            if (button_->NativeKeyDown(VirtualKeyOfEvent(), ShiftOfEvent())) {
                return 1;
            }
            if (Fl::event_key() == ' ' && plain) {
                button_->Click();
                return 1;
            }
        }
        if (event == FL_FOCUS) {
            button_->NativeFocusGained();
        }
        return Fl_Button::handle(event);
    }

  private:
    TButton* button_;
};

class TCheckBoxWidget : public Fl_Check_Button {
  public:
    explicit TCheckBoxWidget(TCheckBox* checkBox)
        : Fl_Check_Button(0, 0, 10, 10), checkBox_(checkBox) {
        when(FL_WHEN_CHANGED);
        clear_flag(SHORTCUT_LABEL);
        // Fires on the user's toggles only; the library turns every change
        // of Checked into OnClick.
        callback(
            [](Fl_Widget* widget, void* data) {
                static_cast<TCheckBox*>(data)->NativeToggled(
                    static_cast<Fl_Check_Button*>(widget)->value() != 0);
            },
            checkBox);
    }

    int handle(int event) override {
        if (event == FL_FOCUS) {
            checkBox_->NativeFocusGained();
        }
        return Fl_Check_Button::handle(event);
    }

  private:
    TCheckBox* checkBox_;
};

class TFltkCheckBox : public TFltkWidget {
  public:
    explicit TFltkCheckBox(TCheckBox* checkBox)
        : TFltkWidget(checkBox, new TCheckBoxWidget(checkBox)) {}
    void SetChecked(bool checked) override {
        static_cast<Fl_Check_Button*>(Widget)->value(checked ? 1 : 0);
    }
};

// Draws its text itself, so that an ampersand or an at sign stays literal.
class TLabelWidget : public Fl_Box {
  public:
    explicit TLabelWidget(TLabel* label) : Fl_Box(0, 0, 10, 10), label_(label) { box(FL_NO_BOX); }

    void draw() override {
        fl_color(ToFlColor(label_->EffectiveColor()));
        fl_rectf(x(), y(), w(), h());
        fl_font(labelfont(), labelsize());
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        const std::string& text = label_->Caption();
        int baseline = y() + fl_height() - fl_descent();
        std::size_t start = 0;
        do {
            std::size_t end = text.find('\n', start);
            std::size_t length = (end == std::string::npos ? text.size() : end) - start;
            fl_draw(text.c_str() + start, static_cast<int>(length), x(), baseline);
            baseline += fl_height();
            start = end == std::string::npos ? std::string::npos : end + 1;
        } while (start != std::string::npos);
    }

  private:
    TLabel* label_;
};

class TFltkLabel : public TFltkWidget {
  public:
    explicit TFltkLabel(TLabel* label) : TFltkWidget(label, new TLabelWidget(label)) {}
    // The label draws its caption; no FLTK label processing.
    void SetText(const std::string&) override { RedrawParent(); }
    void SetBounds(int left, int top, int width, int height) override {
        TFltkWidget::SetBounds(left, top, width, height);
        RedrawParent();
    }

  private:
    // Repaints what the old, perhaps wider, text covered too.
    void RedrawParent() {
        if (Widget->parent()) {
            Widget->parent()->redraw();
        }
        Widget->redraw();
    }
};

class TGroupBoxWidget : public Fl_Group {
  public:
    explicit TGroupBoxWidget(TGroupBox* groupBox) : Fl_Group(0, 0, 10, 10), groupBox_(groupBox) {
        end();
        box(FL_FLAT_BOX);
        labeltype(FL_NO_LABEL); // draw() puts the caption on the frame itself
    }

    void draw() override {
        if (damage() & ~FL_DAMAGE_CHILD) {
            fl_color(ToFlColor(groupBox_->EffectiveColor()));
            fl_rectf(x(), y(), w(), h());
            fl_font(labelfont(), labelsize());
            int frameTop = y() + labelsize() / 2;
            // An etched frame: shadow, then highlight one pixel in.
            fl_color(ToFlColor(clBtnShadow));
            fl_rect(x(), frameTop, w() - 1, h() - (frameTop - y()) - 1);
            fl_color(ToFlColor(clBtnHighlight));
            fl_rect(x() + 1, frameTop + 1, w() - 1, h() - (frameTop - y()) - 1);
            const std::string& caption = groupBox_->Caption();
            if (!caption.empty()) {
                int textWidth = static_cast<int>(fl_width(caption.c_str()));
                fl_color(ToFlColor(groupBox_->EffectiveColor()));
                fl_rectf(x() + 8, y(), textWidth, labelsize() + 2);
                fl_color(labelcolor());
                fl_draw(caption.c_str(), x() + 8, y() + fl_height() - fl_descent());
            }
        }
        draw_children();
    }

  private:
    TGroupBox* groupBox_;
};

class TFltkGroupBox : public TFltkWidget {
  public:
    explicit TFltkGroupBox(TGroupBox* groupBox)
        : TFltkWidget(groupBox, new TGroupBoxWidget(groupBox)) {}
    void SetText(const std::string&) override { Widget->redraw(); }
};

} // namespace

TFltkWidget* CreateFltkEdit(TControl* control) {
    return new TFltkEdit(static_cast<TEdit*>(control));
}

TFltkWidget* CreateFltkButton(TControl* control) {
    auto* button = static_cast<TButton*>(control);
    return new TFltkWidget(button, new TButtonWidget(button));
}

TFltkWidget* CreateFltkCheckBox(TControl* control) {
    return new TFltkCheckBox(static_cast<TCheckBox*>(control));
}

TFltkWidget* CreateFltkLabel(TControl* control) {
    return new TFltkLabel(static_cast<TLabel*>(control));
}

TFltkWidget* CreateFltkGroupBox(TControl* control) {
    return new TFltkGroupBox(static_cast<TGroupBox*>(control));
}
