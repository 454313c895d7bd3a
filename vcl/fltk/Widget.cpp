// The backend's tree of widgets: parents, bounds, the common operations.
#include "vcl/fltk/Widget.h"

#include "vcl/fltk/Colors.h"
#include "vcl/fltk/Fonts.h"

#include <FL/Fl.H>

#include <algorithm>

TFltkControl::TFltkControl(Fl_Widget* widget) : Widget(widget) {}

// Children are detached rather than deleted. Each one's parent_ is cleared so that its own later
// Reparent leaves this dying list alone. Its widget is taken out of the FLTK group, because
// deleting a group deletes the widgets it still holds.
TFltkControl::~TFltkControl() {
    // The library deletes children first; any left go out with their widgets.
    for (TFltkControl* child : children_) {
        child->parent_ = nullptr;
        if (child->Widget->parent()) {
            child->Widget->parent()->remove(child->Widget);
        }
    }
    // This control then leaves its own parent, both the list and the FLTK group, before its widget
    // is deleted.
    Reparent(nullptr);
    delete Widget;
}

// Reparenting to the same parent moves this control to the end of the children list. A parent
// without a child group still lists and places the control, but the widget then has no FLTK
// parent.
void TFltkControl::Reparent(TFltkControl* parent) {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    if (Widget->parent()) {
        Widget->parent()->remove(Widget);
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (Fl_Group* group = parent_->ChildGroup()) {
            group->add(Widget);
        }
    }
}

// Adds left_ and top_ to the parent's child origin: with the parent's origin at (10, 20) and left
// 5, top 7, the widget stands at (15, 27) in the window.
TPoint TFltkControl::WindowPosition() const {
    TPoint base = parent_ ? parent_->ChildOrigin() : TPoint{};
    return {base.X + left_, base.Y + top_};
}

void TFltkControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Place();
}

void TFltkControl::Place() {
    TPoint at = WindowPosition();
    Widget->resize(at.X, at.Y, width_, height_);
    // Every descendant is placed again because all positions are window-relative: moving one
    // control changes where everything under it stands.
    PlaceChildren();
}

void TFltkControl::PlaceChildren() {
    for (TFltkControl* child : children_) {
        child->Place();
    }
}

void TFltkControl::SetEnabled(bool enabled) {
    enabled ? Widget->activate() : Widget->deactivate();
}

void TFltkControl::SetFont(const TFont& font) {
    Widget->labelfont(ToFlFont(font.Name(), font.Style()));
    Widget->labelsize(font.Height());
    Widget->labelcolor(ToFlColor(font.Color()));
}

void TFltkControl::SetColor(TColor color) {
    Widget->color(ToFlColor(color));
}

void TFltkControl::Invalidate() {
    Widget->redraw();
}

void TFltkControl::PaintNow() {
    // Fl::flush draws every widget waiting for a redraw, not only this one.
    Fl::flush();
}

TPoint TFltkControl::ScreenOrigin() const {
    // The outermost parent is the form, whose client area the window
    // positions count from.
    const TFltkControl* root = this;
    while (root->parent_) {
        root = root->parent_;
    }
    TPoint at = WindowPosition();
    if (root != this) {
        TPoint window = root->ScreenOrigin();
        at.X += window.X;
        at.Y += window.Y;
    }
    return at;
}

void TFltkControl::MoveInto(TNativeControl* parent) {
    // A parent that is not an FLTK control comes out of the cast as nullptr, which detaches this
    // control.
    Reparent(dynamic_cast<TFltkControl*>(parent));
    Place();
}

void TFltkControl::ShowWidget(bool visible) {
    visible ? Widget->show() : Widget->hide();
}

void TFltkControl::FocusWidget() {
    Widget->take_focus();
}

bool TFltkControl::WidgetHasFocus() const {
    return Fl::focus() == Widget;
}
