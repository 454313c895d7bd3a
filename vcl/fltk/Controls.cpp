// TControl and TWinControl on FLTK widgets.
#include "vcl/Forms.h"
#include "vcl/fltk/Native.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <algorithm>

TNativeWidget::~TNativeWidget() {
    if (Widget->parent()) {
        Widget->parent()->remove(Widget);
    }
    delete Widget;
}

TPoint TNativeWidget::ChildOrigin() const {
    return WindowOrigin(Control);
}

TControl::TControl(TControl*) {
    font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    delete native_;
}

TWinControl::~TWinControl() {
    // Children go first, each taking its own widget out of ours.
    while (!controls_.empty()) {
        delete controls_.back();
    }
}

void TControl::SetNative(TNativeWidget* native) {
    native_ = native;
    native_->Widget->user_data(this);
    ApplyFont(this, native_->Widget);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent_ == parent) {
        return;
    }
    if (parent_) {
        auto& siblings = parent_->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        if (native_ && native_->Widget->parent()) {
            native_->Widget->parent()->remove(native_->Widget);
        }
    }
    parent_ = parent;
    if (parent_) {
        parent_->controls_.push_back(this);
        if (native_ && parent_->Native() && parent_->Native()->ChildGroup()) {
            parent_->Native()->ChildGroup()->add(native_->Widget);
        }
        if (parentColor_) {
            SetParentColor(true);
        }
    }
    LayoutNative(this);
}

TForm* TControl::ParentForm() const {
    const TControl* control = this;
    while (control) {
        if (auto* form = dynamic_cast<const TForm*>(control)) {
            return const_cast<TForm*>(form);
        }
        control = control->parent_;
    }
    return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    LayoutNative(this);
}

void TControl::SetVisible(bool visible) {
    visible_ = visible;
    if (native_ && !dynamic_cast<TForm*>(this)) {
        visible ? native_->Widget->show() : native_->Widget->hide();
    }
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (native_) {
        enabled ? native_->Widget->activate() : native_->Widget->deactivate();
    }
}

void TControl::SetCaption(const std::string& caption) {
    caption_ = caption;
    if (native_) {
        native_->Widget->copy_label(caption_.c_str());
        native_->Widget->redraw();
    }
}

void TControl::SetColor(TColor color) {
    color_ = color;
    parentColor_ = false;
    if (native_) {
        native_->Widget->color(ToFlColor(color));
        native_->Widget->redraw();
    }
    if (auto* container = dynamic_cast<TWinControl*>(this)) {
        for (TControl* child : container->Controls()) {
            if (child->parentColor_) {
                child->SetParentColor(true);
            }
        }
    }
}

void TControl::SetParentColor(bool parentColor) {
    parentColor_ = parentColor;
    if (parentColor_ && native_) {
        native_->Widget->color(ToFlColor(EffectiveColor()));
        native_->Widget->redraw();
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
        ApplyFont(this, native_->Widget);
        native_->Widget->redraw();
    }
}

bool TControl::Focused() const {
    return native_ && Fl::focus() == native_->Widget;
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
    if (native_) {
        native_->Widget->take_focus();
        NoteFocus(this);
    }
}

void TControl::Repaint() {
    if (!native_) {
        return;
    }
    // Paint now, not at the next idle moment. Whatever changed the control
    // has marked it for painting already; marking it again would paint and
    // copy the whole double-buffered window once more for the same pixels.
    Fl::flush();
}

TPoint TControl::ClientOrigin() const {
    TPoint origin = WindowOrigin(this);
    if (TForm* form = ParentForm()) {
        TPoint screen = form->ScreenPosition();
        origin.X += screen.X;
        origin.Y += screen.Y;
    }
    return origin;
}

std::vector<TControl*> TWinControl::TabList() const {
    std::vector<TControl*> ordered(controls_.begin(), controls_.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    std::vector<TControl*> stops;
    for (TControl* child : ordered) {
        if (!child->Visible() || !child->Enabled()) {
            continue;
        }
        if (child->TabStop()) {
            stops.push_back(child);
        }
        auto* container = dynamic_cast<TWinControl*>(child);
        if (container && !child->TabStop()) {
            auto inner = container->TabList();
            stops.insert(stops.end(), inner.begin(), inner.end());
        }
    }
    return stops;
}

TPoint WindowOrigin(const TControl* control) {
    if (!control || dynamic_cast<const TForm*>(control)) {
        return {};
    }
    TPoint base;
    if (control->Parent() && control->Parent()->Native()) {
        base = control->Parent()->Native()->ChildOrigin();
    }
    return {base.X + control->Left(), base.Y + control->Top()};
}

void LayoutNative(TControl* control) {
    TNativeWidget* native = control->Native();
    if (!native) {
        return;
    }
    if (!dynamic_cast<TForm*>(control)) {
        TPoint origin = WindowOrigin(control);
        native->Widget->resize(origin.X, origin.Y, control->Width(), control->Height());
    }
    if (auto* container = dynamic_cast<TWinControl*>(control)) {
        for (TControl* child : container->Controls()) {
            LayoutNative(child);
        }
    }
}
