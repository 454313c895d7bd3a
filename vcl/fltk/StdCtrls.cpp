// Edit box, push button, check box, label and group box on FLTK.
#include "vcl/StdCtrls.h"
#include "vcl/Forms.h"
#include "vcl/fltk/Native.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Input.H>
#include <FL/fl_draw.H>

#include <cctype>
#include <climits>

namespace {

std::string InCase(std::string text, TEditCharCase charCase) {
    for (char& c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (charCase == ecUpperCase) {
            c = static_cast<char>(std::toupper(byte));
        } else if (charCase == ecLowerCase) {
            c = static_cast<char>(std::tolower(byte));
        }
    }
    return text;
}

bool IsLoneModifier() {
    int key = Fl::event_key();
    return key == FL_Shift_L || key == FL_Shift_R || key == FL_Control_L || key == FL_Control_R ||
           key == FL_Alt_L || key == FL_Alt_R || key == FL_Meta_L || key == FL_Meta_R ||
           key == FL_Caps_Lock || key == FL_Num_Lock;
}

bool IsEnterKey() {
    return Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
}

class TNativeEdit : public Fl_Input {
  public:
    explicit TNativeEdit(TEdit* edit) : Fl_Input(0, 0, 10, 10), edit_(edit) {
        when(FL_WHEN_NEVER);
        box(FL_DOWN_BOX);
        color(ToFlColor(clWindow));
    }

    int handle(int event) override {
        switch (event) {
        case FL_KEYBOARD: {
            if (Fl::focus() != this) {
                break;
            }
            // A modifier pressed on its own is part of the chord that follows
            // (Shift of Shift+Tab), not a key given to the box.
            if (IsLoneModifier()) {
                return Fl_Input::handle(event);
            }
            // The key handler sees the key before the box acts on it.
            WORD original = VirtualKeyOfEvent();
            WORD key = original;
            if (edit_->OnKeyDown) {
                RunHandler([&] { edit_->OnKeyDown(edit_, key, ShiftOfEvent()); });
            }
            if (original != 0 && key == 0) {
                return 1;
            }
            if (IsEnterKey()) {
                return 1; // not a focus move and not a character
            }
            return WithCaseApplied(event);
        }
        case FL_PASTE:
            return WithCaseApplied(event);
        case FL_RELEASE: {
            int result = Fl_Input::handle(event);
            if (Fl::event_button() == FL_LEFT_MOUSE && Fl::event_inside(this) && edit_->OnClick) {
                RunHandler([this] { edit_->OnClick(edit_); });
            }
            return result;
        }
        case FL_FOCUS:
            NoteFocus(edit_);
            break;
        default:
            break;
        }
        return Fl_Input::handle(event);
    }

  private:
    int WithCaseApplied(int event) {
        if (edit_->CharCase() == ecNormal || Fl::e_length == 0) {
            return Fl_Input::handle(event);
        }
        std::string converted = InCase(std::string(Fl::e_text, Fl::e_length), edit_->CharCase());
        char* saved = Fl::e_text;
        Fl::e_text = converted.data();
        int result = Fl_Input::handle(event);
        Fl::e_text = saved;
        return result;
    }

    TEdit* edit_;
};

TNativeEdit* EditWidget(const TEdit* edit) {
    return static_cast<TNativeEdit*>(edit->Native()->Widget);
}

class TNativeButton : public Fl_Button {
  public:
    explicit TNativeButton(TButton* button) : Fl_Button(0, 0, 10, 10), button_(button) {
        callback([](Fl_Widget*, void* data) { static_cast<TButton*>(data)->Click(); }, button);
        clear_flag(SHORTCUT_LABEL);
    }

    int handle(int event) override {
        // Enter and Space click at once. FLTK's own Space handling shows the
        // press on a timer, and a mouse click landing while it runs is lost.
        bool plain = !Fl::event_state(FL_SHIFT | FL_CTRL | FL_ALT | FL_META);
        if (event == FL_KEYBOARD && Fl::focus() == this &&
            (IsEnterKey() || (Fl::event_key() == ' ' && plain))) {
            button_->Click();
            return 1;
        }
        if (event == FL_FOCUS) {
            NoteFocus(button_);
        }
        return Fl_Button::handle(event);
    }

  private:
    TButton* button_;
};

class TNativeCheckBox : public Fl_Check_Button {
  public:
    explicit TNativeCheckBox(TCheckBox* checkBox)
        : Fl_Check_Button(0, 0, 10, 10), checkBox_(checkBox) {
        when(FL_WHEN_CHANGED);
        clear_flag(SHORTCUT_LABEL);
        callback(
            [](Fl_Widget* widget, void* data) {
                static_cast<TCheckBox*>(data)->SetChecked(
                    static_cast<Fl_Check_Button*>(widget)->value() != 0);
            },
            checkBox);
    }

    int handle(int event) override {
        if (event == FL_FOCUS) {
            NoteFocus(checkBox_);
        }
        return Fl_Check_Button::handle(event);
    }

  private:
    TCheckBox* checkBox_;
};

// Draws its text itself, so that an ampersand or an at sign stays literal.
class TNativeLabel : public Fl_Box {
  public:
    explicit TNativeLabel(TLabel* label) : Fl_Box(0, 0, 10, 10), label_(label) { box(FL_NO_BOX); }

    void draw() override {
        fl_color(ToFlColor(label_->EffectiveColor()));
        fl_rectf(x(), y(), w(), h());
        fl_font(labelfont(), labelsize());
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        fl_draw(label_->Caption().c_str(), x(), y() + fl_height() - fl_descent());
    }

  private:
    TLabel* label_;
};

class TNativeGroupBox : public Fl_Group {
  public:
    explicit TNativeGroupBox(TGroupBox* groupBox) : Fl_Group(0, 0, 10, 10), groupBox_(groupBox) {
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

} // namespace

TEdit::TEdit(TControl* owner) : TWinControl(owner) {
    SetNative(new TNativeWidget(this, new TNativeEdit(this)));
    SetTabStop(true);
    SetColor(clWindow);
    Font().SetName("MS Sans Serif");
}

std::string TEdit::Text() const {
    return EditWidget(this)->value();
}

void TEdit::SetText(const std::string& text) {
    EditWidget(this)->value(InCase(text, charCase_).c_str());
}

void TEdit::SetMaxLength(int maxLength) {
    maxLength_ = maxLength;
    EditWidget(this)->maximum_size(maxLength > 0 ? maxLength : INT_MAX);
}

void TEdit::SetCharCase(TEditCharCase charCase) {
    charCase_ = charCase;
    TNativeEdit* widget = EditWidget(this);
    int position = widget->position();
    int mark = widget->mark();
    widget->value(InCase(widget->value(), charCase_).c_str());
    widget->position(position, mark);
}

void TEdit::SelectAll() {
    TNativeEdit* widget = EditWidget(this);
    widget->position(widget->size(), 0);
}

int TEdit::SelStart() const {
    TNativeEdit* widget = EditWidget(this);
    return std::min(widget->position(), widget->mark());
}

int TEdit::SelLength() const {
    TNativeEdit* widget = EditWidget(this);
    return std::abs(widget->position() - widget->mark());
}

void TEdit::SetFocus() {
    TControl::SetFocus();
    if (autoSelect_) {
        SelectAll();
    }
}

TButton::TButton(TControl* owner) : TWinControl(owner) {
    SetNative(new TNativeWidget(this, new TNativeButton(this)));
    SetTabStop(true);
}

void TButton::Click() {
    RunHandler([this] {
        if (OnClick) {
            OnClick(this);
        }
    });
}

TCheckBox::TCheckBox(TControl* owner) : TWinControl(owner) {
    SetNative(new TNativeWidget(this, new TNativeCheckBox(this)));
    SetTabStop(true);
    SetParentColor(true);
}

void TCheckBox::SetChecked(bool checked) {
    auto* widget = static_cast<TNativeCheckBox*>(Native()->Widget);
    widget->value(checked ? 1 : 0);
    if (checked == checked_) {
        return;
    }
    checked_ = checked;
    RunHandler([this] {
        if (OnClick) {
            OnClick(this);
        }
    });
}

TLabel::TLabel(TControl* owner) : TControl(owner) {
    SetNative(new TNativeWidget(this, new TNativeLabel(this)));
    SetParentColor(true);
}

void TLabel::SetCaption(const std::string& caption) {
    TControl::SetCaption(caption);
    AutoSize();
}

void TLabel::FontChanged() {
    TControl::FontChanged();
    AutoSize();
}

void TLabel::AutoSize() {
    TForm* form = ParentForm();
    if (form && !form->HasBeenShown()) {
        return; // sized when the form first shows
    }
    AdjustSize();
}

void TLabel::AdjustSize() {
    EnsureClassicFontAliases();
    fl_font(ToFlFont(Font().Name(), Font().Style()), Font().Height());
    int width = static_cast<int>(fl_width(Caption().c_str()) + 0.5);
    int height = fl_height();
    if (Width() != width || Height() != height) {
        SetBounds(Left(), Top(), width, height);
    }
    // Repaint what the old, perhaps wider, text covered too.
    if (Native()->Widget->parent()) {
        Native()->Widget->parent()->redraw();
    }
}

TGroupBox::TGroupBox(TControl* owner) : TWinControl(owner) {
    SetNative(new TNativeWidget(this, new TNativeGroupBox(this)));
    SetParentColor(true);
}
