// The edit box on FLTK's input.
#include "text/Utf8.h"
#include "vcl/CharCase.h"
#include "vcl/OutsideText.h"
#include "vcl/fltk/Clipboard.h"
#include "vcl/fltk/Colors.h"
#include "vcl/fltk/DropSite.h"
#include "vcl/fltk/Fonts.h"
#include "vcl/fltk/Keys.h"
#include "vcl/fltk/PopupMenu.h"
#include "vcl/fltk/Widget.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Window.H>

#include <algorithm>
#include <climits>
#include <memory>
#include <type_traits>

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
    int MaxLength = 0;

    // Text put in from outside the keyboard, taken as a paste; a write
    // asked for replaces the selection even when the rule leaves nothing.
    void InsertText(const std::string& text) {
        NotingChange([&] {
            InsertPasted(text, true);
            return 1;
        });
    }
    // The library's menu commands, told as the keys' are.
    void UndoChange() {
        NotingChange([&] { return undo(); });
    }
    void DeleteSelected() {
        if (position() != mark()) {
            NotingChange([&] { return cut(); });
        }
    }

    // Where Fl_Input_ draws the character at byte at: its one line centred
    // in the box, one pixel in from the frame, less the scroll; a control
    // character as ^X, and nothing past the first kDrawnBytes bytes drawn.
    TRect CharacterBox(int at) const {
        constexpr std::size_t kDrawnBytes = 1020;
        const std::string_view text(value(), static_cast<std::size_t>(size()));
        at = std::clamp(at, 0, size());
        const int end =
            at < size() ? at + static_cast<int>(Utf8CharacterLength(text, static_cast<std::size_t>(at)))
                        : at;
        std::string drawn;
        int before = -1;
        int after = 0;
        int height = 0;
        for (int byte = 0; byte < end && drawn.size() < kDrawnBytes; ++byte) {
            if (byte == at) {
                MeasureLine(textfont(), textsize(), drawn, before, height);
            }
            auto c = static_cast<unsigned char>(text[static_cast<std::size_t>(byte)]);
            if (c < ' ' || c == 127) {
                drawn += '^';
                c ^= 0x40;
            }
            drawn += static_cast<char>(c);
        }
        MeasureLine(textfont(), textsize(), drawn, after, height);
        // At the end of the text, or past what is drawn: an empty cell.
        if (before < 0) {
            before = after;
        }
        const int left = Fl::box_dx(box()) - xscroll() + 1;
        const int top = Fl::box_dy(box()) + (h() - Fl::box_dh(box()) - height) / 2;
        return {left + before, top, left + after, top + height};
    }

    // Text dropped by another program goes where the pointer let it go,
    // as a paste goes in at the caret; nothing of the box is replaced.
    bool TakesDrops() const { return visible_r() && active_r() && !readonly(); }
    std::size_t DropRoom(int x, int& at) const {
        if (!TakesDrops()) {
            return 0;
        }
        at = CharacterBoundaryAt(value(), size(), textfont(), textsize(),
                                 x - (this->x() + Fl::box_dx(box())) + xscroll());
        const std::size_t room =
            RoomForOutsideText(MaxLength, TextUnits(value(), TTextUnit::Character), 0);
        return room > 0 ? BytesThatCanMatter(room) : 0;
    }
    void Drop(int at, const std::string& text) {
        const int caret = position();
        const int anchor = mark();
        position(std::min(at, size()));
        InsertText(text);
        if (position() != caret || mark() != anchor) {
            events_.NativeCaretMoved();
        }
    }

    int handle(int event) override {
        const int caret = position();
        const int anchor = mark();
        int result = HandleEvent(event);
        if (position() != caret || mark() != anchor) {
            events_.NativeCaretMoved();
        }
        return result;
    }

  private:
    int HandleEvent(int event) {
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
            if (Fl::event_button() == FL_MIDDLE_MOUSE) {
                // The primary selection, pasted as the input would, through
                // the backend's own transfer.
                Fl::event_is_click(0);
                PasteFrom(TSelection::Primary);
                return 1;
            }
            int result = Fl_Input::handle(event);
            if (Fl::event_button() == FL_LEFT_MOUSE && position() != mark()) {
                // The input has just offered the selection it made with the
                // mouse: served by the backend in any size.
                TakeOverPrimaryFromToolkit(SelectedText());
            }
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

    template <class F> int NotingChange(F change) {
        std::string before = value();
        int result = 0;
        if constexpr (std::is_member_function_pointer_v<F>) {
            result = (this->*change)();
        } else {
            result = change();
        }
        if (before != value()) {
            CanUndo = true;
            events_.NativeChanged();
        }
        return result;
    }

    // A key: typed text goes in the box's case, inserted as Fl_Input
    // inserts it (replace() keeps the limit, the caret and undo right);
    // every other key is the input's own.
    int Type() {
        if (InsertsLineBreak()) {
            return 1;
        }
        switch (ClipboardKeyOfEvent()) {
        case TClipboardKey::Copy:
            return CopyToClipboard();
        case TClipboardKey::Cut:
            return CopyToClipboard() ? cut() : 0;
        case TClipboardKey::Paste:
            PasteFrom(TSelection::Clipboard);
            return 1;
        case TClipboardKey::None:
            break;
        }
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

    // Text FLTK would deliver itself (the program asks it for none): the
    // same insertion as the backend's own pastes.
    int PasteText() {
        if (Fl::event_text() && Fl::event_length() > 0) {
            InsertPasted(
                std::string_view(Fl::event_text(), static_cast<std::size_t>(Fl::event_length())));
        }
        return 1;
    }

    // Text from outside goes in as the library's rule takes it for the room
    // the box has; replace() keeps the caret and undo. A paste that leaves
    // nothing changes nothing.
    void InsertPasted(std::string_view pasted, bool evenIfEmpty = false) {
        const std::string text = TextForBox(pasted, Case, RoomForPaste(), TTextUnit::Character);
        if (!text.empty() || evenIfEmpty) {
            replace(position(), mark(), text.data(), static_cast<int>(text.size()));
        }
    }

    // FLTK's input counts its limit in characters.
    std::size_t RoomForPaste() const {
        return RoomForOutsideText(MaxLength, TextUnits(value(), TTextUnit::Character),
                                  TextUnits(SelectedText(), TTextUnit::Character));
    }

  public:
    // The selection's text, received now or when its owner has sent it.
    void PasteFrom(TSelection which) {
        auto tracker = std::make_shared<Fl_Widget_Tracker>(this);
        // No more is read of the owner's text than the room can take.
        RequestSelectionText(which, BytesThatCanMatter(RoomForPaste()),
                             [this, tracker](std::string text) {
                                 if (!tracker->deleted()) {
                                     NotingChange([&] {
                                         InsertPasted(text);
                                         return 0;
                                     });
                                 }
                             });
    }

    // The selection onto the clipboard, served by the backend; 0 when
    // nothing is selected, as the input's own copy.
    int CopyToClipboard() {
        if (position() == mark()) {
            return 0;
        }
        OfferSelection(TSelection::Clipboard, SelectedText());
        return 1;
    }

  private:
    std::string SelectedText() const {
        const int from = std::min(position(), mark());
        const int to = std::max(position(), mark());
        return std::string(value() + from, static_cast<std::size_t>(to - from));
    }

    // Fl_Input inserts Ctrl+J, Ctrl+M and the Linefeed key's character
    // literally; a single-line box takes no line break. Enter itself is not
    // inserted and goes on as before.
    static bool InsertsLineBreak() {
        if (Fl::event_length() <= 0) {
            return false;
        }
        const char typed = Fl::event_text()[0];
        return (typed == '\n' || typed == '\r') && Fl::event_key() != FL_Enter &&
               Fl::event_key() != FL_KP_Enter;
    }

    enum class TClipboardKey { None, Copy, Cut, Paste };
    // The clipboard keys as Fl_Input binds them on X.
    TClipboardKey ClipboardKeyOfEvent() const {
        const int mods = Fl::event_state() & (FL_META | FL_CTRL | FL_ALT);
        const bool shift = Fl::event_state() & FL_SHIFT;
        switch (Fl::event_key()) {
        case FL_Insert:
            if (mods == 0 && shift) {
                return TClipboardKey::Paste;
            }
            return mods == FL_CTRL ? TClipboardKey::Copy : TClipboardKey::None;
        case FL_Delete:
            return mods == 0 && shift && position() != mark() ? TClipboardKey::Cut
                                                              : TClipboardKey::None;
        case 'c':
            return mods == FL_CTRL ? TClipboardKey::Copy : TClipboardKey::None;
        case 'x':
            return mods == FL_CTRL ? TClipboardKey::Cut : TClipboardKey::None;
        case 'v':
            return mods == FL_CTRL ? TClipboardKey::Paste : TClipboardKey::None;
        default:
            return TClipboardKey::None;
        }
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
    TRect CharacterBox(int at) const override { return Input()->CharacterBox(at); }
    // maximum_size limits typing and pasting, not value().
    void SetMaxLength(int maxLength) override {
        Input()->MaxLength = maxLength;
        Input()->maximum_size(maxLength > 0 ? maxLength : INT_MAX);
    }
    void SetCase(TNativeCase mode) override { Input()->Case = mode; }

    bool CanUndo() const override { return Input()->CanUndo; }
    void Undo() override { Input()->UndoChange(); }
    void CopySelection() override { Input()->CopyToClipboard(); }
    void DeleteSelection() override { Input()->DeleteSelected(); }
    // Asks for the clipboard like Ctrl+V, so the limit and the case hold.
    void Paste() override { Input()->PasteFrom(TSelection::Clipboard); }
    // Asked of the clipboard's owner without blocking the loop; the box may
    // be gone when the answer comes.
    void AskClipboardHasText(std::function<void(bool)> answer) override {
        auto tracker = std::make_shared<Fl_Widget_Tracker>(Input());
        AskClipboardOffersText(Input()->window(), [tracker, answer = std::move(answer)](bool text) {
            if (!tracker->deleted()) {
                answer(text);
            }
        });
    }
    void InsertText(const std::string& text) override { Input()->InsertText(text); }
    int PopupMenu(const std::vector<TNativeMenuItem>& items, const TFont& font, int x,
                  int y) override {
        return ShowPopupMenu(items, font, x, y, Input()->window());
    }

  private:
    TEditWidget* Input() const { return static_cast<TEditWidget*>(Widget); }
};

} // namespace

std::size_t EditDropRoom(Fl_Widget* widget, int x, int& position) {
    const auto* edit = dynamic_cast<const TEditWidget*>(widget);
    return edit ? edit->DropRoom(x, position) : 0;
}

void EditDrop(Fl_Widget* widget, int position, const std::string& text) {
    auto* edit = dynamic_cast<TEditWidget*>(widget);
    if (edit && edit->TakesDrops()) {
        edit->Drop(position, text);
    }
}

namespace Native {

TNativeEdit* CreateEdit(TNativeEditEvents& events) {
    return new TFltkEdit(events);
}

} // namespace Native
