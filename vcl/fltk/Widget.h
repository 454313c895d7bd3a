// What every FLTK widget behind a control shares: its place in the
// backend's own tree (the parent it was given, its children, the bounds it
// was given), and the operations every kind has. Only files in vcl/fltk/
// include this.
#pragma once

#include "vcl/Native.h"
#include "vcl/NativeKind.h"

#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include <vector>

class TFltkControl {
  public:
    explicit TFltkControl(Fl_Widget* widget);
    virtual ~TFltkControl();
    TFltkControl(const TFltkControl&) = delete;
    TFltkControl& operator=(const TFltkControl&) = delete;
    Fl_Widget* const Widget;

    // Where children's widgets go; nullptr for a control that holds none.
    virtual Fl_Group* ChildGroup() { return Widget->as_group(); }
    // The window-relative point that children's Left and Top count from.
    virtual TPoint ChildOrigin() const { return WindowPosition(); }

    // The operations of TNativeControl, for every kind (TFltkKind).
    virtual void SetBounds(int left, int top, int width, int height);
    virtual void SetEnabled(bool enabled);
    virtual void SetFont(const TFont& font);
    virtual void SetColor(TColor color);
    virtual void Invalidate();
    virtual void PaintNow();
    virtual TPoint ScreenOrigin() const;

  protected:
    // FLTK counts every widget's position from its window: where this
    // control's top-left corner is in it, from the parents' bounds.
    TPoint WindowPosition() const;
    // Puts the widget where its bounds say, then its children: a group
    // moves its children by its own rule when it moves or grows.
    virtual void Place();
    void PlaceChildren();
    // Takes the control out of its parent and puts it into parent.
    void Reparent(TFltkControl* parent);

    // What the kinds placed inside another control do (TNativeChild,
    // TNativeFocusable). The kinds implement those themselves with these:
    // a class between here and each kind would cost a set of tables per
    // kind, and the program file has little room.
    void MoveInto(TNativeControl* parent);
    void ShowWidget(bool visible);
    void FocusWidget();
    bool WidgetHasFocus() const;
    int Width() const { return width_; }
    int Height() const { return height_; }

  private:
    TFltkControl* parent_ = nullptr;
    std::vector<TFltkControl*> children_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

// The widget of a kind with interface I: TNativeControl's operations go to
// TFltkControl. A kind overriding one of them overrides both.
template <class I> class TFltkKind : public TNativeKind<TFltkControl, I> {
  public:
    using TNativeKind<TFltkControl, I>::TNativeKind;
};
