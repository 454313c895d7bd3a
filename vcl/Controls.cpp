// TControl and TWinControl: parents and children, colours, focus and the
// tab order. The widget behind a control only mirrors this state.
#include "vcl/Controls.h"

#include "vcl/Forms.h"
#include "vcl/Native.h"
#include "vcl/Placement.h"

#include <algorithm>

TControl::TControl(TControl*) {
    font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
    Accessibility::Notify(*this, TAccessibleChange::Destroyed);
    Accessibility::Forget(*this);
    if (TForm* form = ParentForm(); form && form->ActiveControl() == this) {
        form->SetActiveControl(nullptr);
    }
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    delete native_;
}

TWinControl::~TWinControl() {
    // Children go first, each taking its own widget out of ours.
    while (!Controls().empty()) {
        delete controls_.back();
    }
}

void TControl::SetNative(TNativeControl* native, TNativeChild* child,
                         TNativeFocusable* focusable) {
    native_ = native;
    child_ = child;
    focusable_ = focusable;
    native_->SetFont(font_);
    native_->SetColor(EffectiveColor());
}

void TControl::SetParent(TWinControl* parent) {
    if (parent_ == parent) {
        return;
    }
    TWinControl* left = parent_;
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->controls_.push_back(this);
    }
    if (child_) {
        child_->SetParent(parent_ ? parent_->Native() : nullptr);
        child_->SetBounds(left_, top_, width_, height_);
    }
    // Both stacks are told, the one left without the control.
    for (TWinControl* stack : {left, parent_}) {
        if (stack) {
            stack->Restack();
        }
    }
    if (parentColor_) {
        ApplyColor();
    }
}

TForm* TControl::ParentForm() const {
    for (const TControl* control = this; control; control = control->parent_) {
        if (const TForm* form = control->AsForm()) {
            return const_cast<TForm*>(form);
        }
    }
    return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (native_) {
        native_->SetBounds(left, top, width, height);
    }
    BoundsChanged();
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (child_) {
        child_->SetVisible(visible);
    }
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (native_) {
        native_->SetEnabled(enabled);
    }
}

void TControl::SetCaption(const std::string& caption) {
    bool changed = caption != caption_;
    caption_ = caption;
    if (native_) {
        CaptionChanged();
        native_->Invalidate();
    }
    if (changed) {
        Accessibility::Notify(*this, TAccessibleChange::Name);
    }
}

void TControl::SetColor(TColor color) {
    color_ = color;
    parentColor_ = false;
    ApplyColor();
}

void TControl::SetParentColor(bool parentColor) {
    parentColor_ = parentColor;
    ApplyColor();
}

void TControl::ApplyColor() {
    if (native_) {
        native_->SetColor(EffectiveColor());
        native_->Invalidate();
    }
}

void TWinControl::ApplyColor() {
    TControl::ApplyColor();
    for (TControl* child : controls_) {
        if (child->ParentColor()) {
            child->ApplyColor();
        }
    }
}

TColor TControl::EffectiveColor() const {
    if (parentColor_ && parent_) {
        return parent_->EffectiveColor();
    }
    return color_;
}

void TControl::FontChanged() {
    if (native_) {
        native_->SetFont(font_);
        native_->Invalidate();
    }
}

bool TControl::Focused() const {
    return focusable_ && focusable_->HasFocus();
}

bool TControl::CanFocus() const {
    for (const TControl* c = this; c; c = c->parent_) {
        if (!c->visible_ || !c->enabled_) {
            return false;
        }
    }
    return true;
}

void TControl::SetFocus() {
    if (focusable_) {
        focusable_->Focus();
        FocusGained();
    }
}

void TControl::RestoreFocus() {
    if (focusable_) {
        focusable_->Focus();
        Accessibility::Notify(*this, TAccessibleChange::Focus);
    }
}

void TControl::FocusGained() {
    TForm* form = ParentForm();
    if (form && form != this) {
        form->SetActiveControl(this);
    }
    // A form that is still coming up tells its focus once it has been
    // activated, as a window system says it: the window first.
    if (form && form->Active()) {
        Accessibility::Notify(*this, TAccessibleChange::Focus);
    }
}

std::string TControl::AccessibleName() const {
    return accessibleName_.empty() ? Accessibility::NameOfCaption(Caption()) : accessibleName_;
}

unsigned TControl::AccessibleInterfaces() const {
    return (AccessibleActionName() ? AccessibleInterface::Action : 0u) |
           (AsForm() ? AccessibleInterface::Window : 0u);
}

TRect TControl::AccessibleBounds() const {
    TPoint origin = ClientOrigin();
    return {origin.X, origin.Y, origin.X + Width(), origin.Y + Height()};
}

void TControl::Repaint() {
    if (!native_) {
        return;
    }
    // Paint now, not at the next idle moment. Whatever changed the control
    // has marked it for painting already; marking it again would paint the
    // same pixels twice.
    native_->PaintNow();
    if (Application) {
        Application->RunPaintEvents();
    }
}

void TControl::ChangeScale(int multiplier, int divider) {
    SetBounds(RoundedMulDiv(left_, multiplier, divider), RoundedMulDiv(top_, multiplier, divider),
              RoundedMulDiv(width_, multiplier, divider),
              RoundedMulDiv(height_, multiplier, divider));
    font_.SetHeight(RoundedMulDiv(font_.Height(), multiplier, divider));
}

void TWinControl::ChangeScale(int multiplier, int divider) {
    TControl::ChangeScale(multiplier, divider);
    for (TControl* child : controls_) {
        child->ChangeScale(multiplier, divider);
    }
}

void TWinControl::FormShowing() {
    for (TControl* child : controls_) {
        child->FormShowing();
    }
}

TPoint TControl::ClientOrigin() const {
    return native_ ? native_->ScreenOrigin() : TPoint{};
}

void TControl::SetTabOrder(int tabOrder) {
    tabOrder_ = tabOrder;
    if (parent_) {
        parent_->Restack();
    }
}

void TControl::SetAccessibleDescription(const std::string& text) {
    accessibleDescription_ = text;
    if (auto describe = Native::Capabilities().SetAccessibleDescription; describe && native_) {
        describe(native_, text);
    }
}

std::vector<TControl*> TWinControl::Stacked() const {
    std::vector<TControl*> ordered(controls_.begin(), controls_.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    return ordered;
}

void TWinControl::Restack() {
    auto stack = Native::Capabilities().StackChildren;
    if (!stack || !Native()) {
        return;
    }
    std::vector<TNativeControl*> widgets;
    for (TControl* child : Stacked()) {
        if (child->Native()) {
            widgets.push_back(child->Native());
        }
    }
    stack(Native(), widgets);
}

std::vector<TControl*> TWinControl::TabList() const {
    std::vector<TControl*> stops;
    for (TControl* child : Stacked()) {
        // Of a page control's pages only the one on show is walked.
        if (!child->Visible() || !child->Enabled() || !child->IsOnShow()) {
            continue;
        }
        // A stop's own children follow it: a page control's tabs, then the
        // controls on the page shown.
        if (child->TabStop()) {
            stops.push_back(child);
        }
        auto inner = child->TabList();
        stops.insert(stops.end(), inner.begin(), inner.end());
    }
    return stops;
}
