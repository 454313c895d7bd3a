// The backend's side of a control: the FLTK widget behind it and the glue
// the widgets share. Only files in vcl/fltk/ include this.
#pragma once

#include "vcl/Controls.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

class TNativeWidget {
  public:
    TNativeWidget(TControl* control, Fl_Widget* widget) : Control(control), Widget(widget) {}
    virtual ~TNativeWidget();
    TControl* Control;
    Fl_Widget* Widget;
    // Where children's widgets go; nullptr for controls without children.
    virtual Fl_Group* ChildGroup() { return Widget->as_group(); }
    // The window-relative origin that children's Left and Top count from.
    virtual TPoint ChildOrigin() const;
};

Fl_Color ToFlColor(TColor color);
// The FLTK font for a font name and style, registered on first use.
Fl_Font ToFlFont(const std::string& name, unsigned style);
void ApplyFont(TControl* control, Fl_Widget* widget);
// Maps the classic font names to installed faces with the same metrics,
// once, before the first text is measured or drawn.
void EnsureClassicFontAliases();

// Window-relative position of a control's top-left corner.
TPoint WindowOrigin(const TControl* control);
// Places the control's widget (and its children's) from Left and Top.
void LayoutNative(TControl* control);

// Records that control got the keyboard focus, so its form can give it back.
void NoteFocus(TControl* control);

// Runs an event handler through the application's exception handling.
void RunHandler(const std::function<void()>& handler);

// The Windows virtual-key code of the key in the current FLTK event.
WORD VirtualKeyOfEvent();
TShiftState ShiftOfEvent();
