#include "tests/support/RecordingBackend.h"

#include "vcl/Forms.h"
#include "vcl/Placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

Recording::TState state;
std::vector<TRecordedWidget*> widgets;
TRecordedWidget* focused = nullptr;

} // namespace

// --- Every kind ----------------------------------------------------------------

TRecordedWidget::TRecordedWidget(TNativeFocusEvents* focusEvents) : focusEvents_(focusEvents) {
    widgets.push_back(this);
}

TRecordedWidget::~TRecordedWidget() {
    widgets.erase(std::remove(widgets.begin(), widgets.end(), this), widgets.end());
    for (TRecordedWidget* widget : widgets) {
        if (widget->Parent == this) {
            widget->Parent = nullptr;
        }
    }
    if (focused == this) {
        focused = nullptr;
    }
}

TRecordedForm* TRecordedWidget::Window() {
    for (TRecordedWidget* widget = this; widget; widget = widget->Parent) {
        if (auto* form = dynamic_cast<TRecordedForm*>(widget)) {
            return form;
        }
    }
    return nullptr;
}

bool TRecordedWidget::Reachable() {
    for (TRecordedWidget* widget = this; widget; widget = widget->Parent) {
        if (!widget->OnScreen() || !widget->Enabled) {
            return false;
        }
        if (auto* form = dynamic_cast<TRecordedForm*>(widget)) {
            return form->AcceptsInput;
        }
    }
    return false;
}

bool TRecordedWidget::UserFocus() {
    if (!Reachable()) {
        return false;
    }
    Focus();
    return true;
}

bool TRecordedWidget::KeyDown(WORD, TShiftState) {
    return true;
}

void TRecordedWidget::SetBounds(int left, int top, int width, int height) {
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

void TRecordedWidget::SetEnabled(bool enabled) {
    Enabled = enabled;
}

void TRecordedWidget::SetFont(const TFont& font) {
    Font.Assign(font);
}

void TRecordedWidget::SetColor(TColor color) {
    Color = color;
}

void TRecordedWidget::Invalidate() {
    ++Invalidations;
}

void TRecordedWidget::PaintNow() {
    ++Paints;
}

TPoint TRecordedWidget::ScreenOrigin() const {
    TPoint origin = Parent ? Parent->ScreenOrigin() : TPoint{};
    return {origin.X + Left, origin.Y + Top};
}

void TRecordedWidget::SetParent(TNativeControl* parent) {
    Parent = dynamic_cast<TRecordedWidget*>(parent);
}

void TRecordedWidget::SetVisible(bool visible) {
    Visible = visible;
}

void TRecordedWidget::Focus() {
    // Reported as the platforms do: when the focus moves.
    if (focused != this) {
        focused = this;
        if (focusEvents_) {
            focusEvents_->NativeFocusGained();
        }
    }
}

bool TRecordedWidget::HasFocus() const {
    return focused == this;
}

// --- Forms ---------------------------------------------------------------------

TRecordedForm::TRecordedForm(TNativeFormEvents& events) : events_(events) {}

bool TRecordedForm::UserClose() {
    // As on X: the window manager sends the request whatever the library
    // told the window.
    if (!Shown) {
        return false;
    }
    events_.NativeCloseRequest();
    return true;
}

bool TRecordedForm::UserActivate() {
    if (!Reachable()) {
        return false;
    }
    // The window system puts the focus on the window itself first.
    if (focused && focused->Window() == this) {
        focused = nullptr;
    }
    events_.NativeRestoreFocus();
    events_.NativeActivated();
    return true;
}

void TRecordedForm::UserDeactivate() {
    focused = nullptr;
    events_.NativeDeactivated();
}

TKeyOutcome TRecordedForm::PressKey(WORD key, TShiftState shift) {
    if (!Reachable()) {
        return TKeyOutcome::Dropped;
    }
    if (events_.NativeFormKey(key, shift)) {
        return TKeyOutcome::Form;
    }
    if (!focused || focused->Window() != this) {
        return TKeyOutcome::Default;
    }
    return focused->KeyDown(key, shift) ? TKeyOutcome::Default : TKeyOutcome::Control;
}

void TRecordedForm::UserPaint() {
    events_.NativePainted();
}

void TRecordedForm::SetCaption(const std::string& caption) {
    Caption = caption;
}

void TRecordedForm::SetFrame(const TNativeFrame& frame) {
    Frame = frame;
    ++FrameSets;
}

void TRecordedForm::Show(const TNativePlacement& placement) {
    Showings.push_back(placement);
    if (placement.Place) {
        Position = placement.Centre
                       ? CentredClientPosition(state.Desktop, Recording::kFrame, Width, Height)
                       : TPoint{placement.Left, placement.Top};
    }
    Shown = true;
    Recording::Mark("show " + Caption);
}

void TRecordedForm::Hide() {
    Shown = false;
    if (focused && focused->Window() == this) {
        focused = nullptr;
    }
    Recording::Mark("hide " + Caption);
}

void TRecordedForm::SetModal(bool modal) {
    Modal = modal;
    Recording::Mark(std::string(modal ? "modal " : "modeless ") + Caption);
}

void TRecordedForm::SetAcceptsInput(bool accepts) {
    AcceptsInput = accepts;
    Recording::Mark(std::string(accepts ? "input on " : "input off ") + Caption);
}

bool TRecordedForm::IsMapped() const {
    return Shown;
}

// --- Standard controls -----------------------------------------------------------

TRecordedEdit::TRecordedEdit(TNativeEditEvents& events)
    : TRecordedFocusableOf(&events), events_(events) {}

bool TRecordedEdit::UserClick() {
    if (!UserFocus()) {
        return false;
    }
    Anchor = Caret = static_cast<int>(Content.size());
    events_.NativeClick();
    return true;
}

bool TRecordedEdit::UserContextMenu() {
    if (!Reachable()) {
        return false;
    }
    TPoint origin = ScreenOrigin();
    events_.NativeContextMenu(origin.X + 1, origin.Y + 1);
    return true;
}

bool TRecordedEdit::KeyDown(WORD key, TShiftState shift) {
    return events_.NativeKeyDown(key, shift);
}

void TRecordedEdit::SetText(const std::string& text) {
    // The caret goes to the end, as after typing: whatever selection the
    // library wants kept, it sets again.
    Content = text;
    Anchor = Caret = static_cast<int>(Content.size());
}

void TRecordedEdit::InsertText(const std::string& text) {
    int start = std::min(Anchor, Caret);
    int end = std::max(Anchor, Caret);
    Content.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), text);
    Anchor = Caret = start + static_cast<int>(text.size());
    events_.NativeChanged();
}

void TRecordedEdit::DeleteSelection() {
    Commands.push_back("delete");
    if (Anchor != Caret) {
        InsertText("");
    }
}

void TRecordedEdit::SetSelection(int anchor, int caret) {
    Anchor = anchor;
    Caret = caret;
}

void TRecordedEdit::Selection(int& anchor, int& caret) const {
    anchor = Anchor;
    caret = Caret;
}

TRect TRecordedEdit::CharacterBox(int at) const {
    const int size = static_cast<int>(Content.size());
    const int left = 3 + 7 * std::clamp(at, 0, size);
    return {left, 4, at < size ? left + 7 : left, 18};
}

void TRecordedEdit::SetMaxLength(int maxLength) {
    MaxLength = maxLength;
}

void TRecordedEdit::SetCase(TNativeCase mode) {
    Case = mode;
}

int TRecordedEdit::PopupMenu(const std::vector<TNativeMenuItem>& items, const TFont& font, int,
                             int) {
    Menus.push_back(items);
    MenuFont.Assign(font);
    return MenuPick;
}

TRecordedButton::TRecordedButton(TNativeButtonEvents& events)
    : TRecordedFocusableOf(&events), events_(events) {}

bool TRecordedButton::UserClick() {
    if (!Reachable()) {
        return false;
    }
    events_.NativeClick();
    return true;
}

bool TRecordedButton::KeyDown(WORD key, TShiftState shift) {
    if (events_.NativeKeyDown(key, shift)) {
        return false;
    }
    if (key == VK_SPACE) {
        events_.NativeClick();
    }
    return true;
}

TRecordedCheckBox::TRecordedCheckBox(TNativeCheckBoxEvents& events)
    : TRecordedFocusableOf(&events), events_(events) {}

bool TRecordedCheckBox::UserToggle() {
    if (!Reachable()) {
        return false;
    }
    events_.NativeToggle();
    return true;
}

bool TRecordedCheckBox::KeyDown(WORD key, TShiftState) {
    if (key == VK_SPACE) {
        events_.NativeToggle();
    }
    return true;
}

// --- Page control ------------------------------------------------------------------

bool TRecordedTabSheet::OnScreen() const {
    auto* control = dynamic_cast<TRecordedPageControl*>(Parent);
    if (!Visible || !control) {
        return Visible;
    }
    auto page = std::find(control->Pages.begin(), control->Pages.end(), this);
    return page - control->Pages.begin() == control->ShownPage;
}

TRecordedPageControl::TRecordedPageControl(TNativePageControlEvents& events)
    : TRecordedFocusableOf(&events), events_(events) {}

bool TRecordedPageControl::UserPickPage(int index) {
    if (!Reachable() || index < 0 || index >= static_cast<int>(Pages.size())) {
        return false;
    }
    ShownPage = index;
    events_.NativePageSelected(index);
    return true;
}

bool TRecordedPageControl::KeyDown(WORD key, TShiftState shift) {
    return !events_.NativeKeyDown(key, shift);
}

void TRecordedPageControl::AddPage(TNativeTabSheet* page, const std::string& caption) {
    Pages.push_back(dynamic_cast<TRecordedTabSheet*>(page));
    Captions.push_back(caption);
}

void TRecordedPageControl::SetPageCaption(int index, const std::string& caption) {
    Captions.at(static_cast<std::size_t>(index)) = caption;
}

TRect TRecordedPageControl::PageArea(int width, int height) const {
    return {2, 24, width - 2, height - 2};
}

TRect TRecordedPageControl::TabRect(int index) const {
    TPoint origin = ScreenOrigin();
    return {origin.X + 2 + 60 * index, origin.Y + 2, origin.X + 62 + 60 * index, origin.Y + 22};
}

// --- The backend as a whole -----------------------------------------------------------

namespace Recording {

TState& State() {
    return state;
}

void Reset() {
    EXPECT_TRUE(widgets.empty()) << widgets.size() << " widgets outlived their controls";
    widgets.clear();
    focused = nullptr;
    state = TState{};
}

void Mark(const std::string& entry) {
    state.Log.push_back(entry);
}

namespace {

void ShowErrorBox(TNativeForm* owner, const std::string& caption, const std::string& text) {
    state.ErrorBoxes.push_back({owner, caption, text});
    Mark("error box " + text);
    if (std::function<void()> whileUp = std::exchange(state.WhileErrorBoxUp, nullptr)) {
        whileUp();
    }
}

void StartAccessibility() {
    ++state.AccessibilityStarts;
}

void SetAccessibleDescription(TNativeControl* control, const std::string& text) {
    dynamic_cast<TRecordedWidget*>(control)->AccessibleDescription = text;
}

void StackChildren(TNativeControl* parent, const std::vector<TNativeControl*>& children) {
    dynamic_cast<TRecordedWidget*>(parent)->StackedChildren = children;
}

} // namespace

TNativeCapabilities AllCapabilities() {
    return {.EditContextMenu = true,
            .CaretEvents = true,
            .ModalWindows = true,
            .EditNames = true,
            .ShowErrorBox = &ShowErrorBox,
            .StartAccessibility = &StartAccessibility,
            .SetAccessibleDescription = &SetAccessibleDescription,
            .StackChildren = &StackChildren};
}

TRecordedWidget* Focused() {
    return focused;
}

} // namespace Recording

namespace Native {

TNativeForm* CreateForm(TNativeFormEvents& events) {
    return new TRecordedForm(events);
}

TNativeEdit* CreateEdit(TNativeEditEvents& events) {
    return new TRecordedEdit(events);
}

TNativeButton* CreateButton(TNativeButtonEvents& events) {
    return new TRecordedButton(events);
}

TNativeCheckBox* CreateCheckBox(TNativeCheckBoxEvents& events) {
    return new TRecordedCheckBox(events);
}

TNativeLabel* CreateLabel() {
    return new TRecordedLabel;
}

TNativeGroupBox* CreateGroupBox() {
    return new TRecordedGroupBox;
}

TNativePanel* CreatePanel() {
    return new TRecordedPanel;
}

TNativeImage* CreateImage() {
    return new TRecordedImage;
}

TNativeBevel* CreateBevel() {
    return new TRecordedBevel;
}

TNativePageControl* CreatePageControl(TNativePageControlEvents& events) {
    return new TRecordedPageControl(events);
}

TNativeTabSheet* CreateTabSheet() {
    return new TRecordedTabSheet;
}

void Initialize(TNativeApplicationEvents& events) {
    state.ApplicationEvents = &events;
}

void WaitEvents(double) {
    ++state.Waits;
    if (state.Script.empty()) {
        // Ending the program ends every loop, so the test fails instead of
        // hanging.
        ADD_FAILURE() << "a loop waited for events with no scripted step left";
        Application->Terminate();
        return;
    }
    std::function<void()> step = std::move(state.Script.front());
    state.Script.pop_front();
    step();
}

void Wake() {
    ++state.Wakes;
    Recording::Mark("wake");
}

void DispatchPending() {
    // Nothing is ever waiting: scripted steps are for loops that wait.
}

TRect Desktop() {
    return state.Desktop;
}

int ScreenDpi() {
    return state.Dpi;
}

TPoint LineExtent(const TFont& font, const std::string& line) {
    ++state.LineExtents;
    int characters = 0;
    for (char c : line) {
        // Every byte but a UTF-8 continuation byte starts a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++characters;
        }
    }
    return {characters * Recording::kCharWidth, font.Height() + Recording::kLineLeading};
}

void SetApplicationTitle(const std::string& title) {
    state.Title = title;
}

void SetApplicationIcon(const std::vector<TPicture>& sizes) {
    state.IconSizes = sizes.size();
}

const TNativeCapabilities& Capabilities() {
    return state.Capabilities;
}

} // namespace Native
