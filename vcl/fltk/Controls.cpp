// What every FLTK widget behind a control does: parent, place, state, focus.
#include "vcl/Forms.h"
#include "vcl/fltk/FltkWidget.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

TFltkWidget::TFltkWidget(TControl* control, Fl_Widget* widget)
    : TNativeWidget(control), Widget(widget) {
    Widget->user_data(control);
}

TFltkWidget::~TFltkWidget() {
    if (Widget->parent()) {
        Widget->parent()->remove(Widget);
    }
    delete Widget;
}

TPoint TFltkWidget::ChildOrigin() const {
    return WindowOrigin(Control);
}

TPoint WindowOrigin(const TControl* control) {
    if (!control || dynamic_cast<const TForm*>(control)) {
        return {};
    }
    TPoint base;
    if (control->Parent() && control->Parent()->Native()) {
        base = static_cast<TFltkWidget*>(control->Parent()->Native())->ChildOrigin();
    }
    return {base.X + control->Left(), base.Y + control->Top()};
}

void TFltkWidget::SetParent(TNativeWidget* parent) {
    if (Widget->parent()) {
        Widget->parent()->remove(Widget);
    }
    if (auto* fltkParent = static_cast<TFltkWidget*>(parent)) {
        if (Fl_Group* group = fltkParent->ChildGroup()) {
            group->add(Widget);
        }
    }
}

void TFltkWidget::SetBounds(int, int, int width, int height) {
    TPoint origin = WindowOrigin(Control);
    Widget->resize(origin.X, origin.Y, width, height);
    LayoutChildren();
}

void TFltkWidget::LayoutChildren() {
    // A group moves its children by its own rule; put each back in place.
    if (auto* container = dynamic_cast<TWinControl*>(Control)) {
        for (TControl* child : container->Controls()) {
            if (child->Native()) {
                child->Native()->SetBounds(child->Left(), child->Top(), child->Width(),
                                           child->Height());
            }
        }
    }
}

void TFltkWidget::SetVisible(bool visible) {
    visible ? Widget->show() : Widget->hide();
}

void TFltkWidget::SetEnabled(bool enabled) {
    enabled ? Widget->activate() : Widget->deactivate();
}

void TFltkWidget::SetText(const std::string& text) {
    Widget->copy_label(text.c_str());
}

void TFltkWidget::SetFont(const TFont& font) {
    Widget->labelfont(ToFlFont(font.Name(), font.Style()));
    Widget->labelsize(font.Height());
    Widget->labelcolor(ToFlColor(font.Color()));
}

void TFltkWidget::SetColor(TColor color) {
    Widget->color(ToFlColor(color));
}

void TFltkWidget::Invalidate() {
    Widget->redraw();
}

void TFltkWidget::PaintNow() {
    Fl::flush();
}

void TFltkWidget::Focus() {
    Widget->take_focus();
}

bool TFltkWidget::HasFocus() const {
    return Fl::focus() == Widget;
}

TPoint TFltkWidget::ScreenOrigin() const {
    TPoint origin = WindowOrigin(Control);
    if (TForm* form = Control->ParentForm(); form && form != Control) {
        TPoint window = form->Native()->ScreenOrigin();
        origin.X += window.X;
        origin.Y += window.Y;
    }
    return origin;
}
