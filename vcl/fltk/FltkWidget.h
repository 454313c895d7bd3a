// The FLTK side of a control and the glue its widgets share. Only files in
// vcl/fltk/ include this.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Native.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>

#include <vector>

class TForm;

class TFltkWidget : public TNativeWidget {
  public:
    TFltkWidget(TControl* control, Fl_Widget* widget);
    ~TFltkWidget() override;
    Fl_Widget* const Widget;

    // Where children's widgets go; nullptr for controls without children.
    virtual Fl_Group* ChildGroup() { return Widget->as_group(); }
    // The window-relative point that children's Left and Top count from.
    virtual TPoint ChildOrigin() const;

    void SetParent(TNativeWidget* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetText(const std::string& text) override;
    void SetFont(const TFont& font) override;
    void SetColor(TColor color) override;
    void Invalidate() override;
    void PaintNow() override;
    void Focus() override;
    bool HasFocus() const override;
    TPoint ScreenOrigin() const override;

  protected:
    // Puts the children's widgets where their controls say.
    void LayoutChildren();
};

// FLTK counts every widget's position from its window: the window-relative
// position of a control's top-left corner.
TPoint WindowOrigin(const TControl* control);

// The window of a form.
Fl_Window* WindowOfForm(const TForm* form);

Fl_Color ToFlColor(TColor color);
// The FLTK font for a font name and style, registered on first use.
Fl_Font ToFlFont(const std::string& name, unsigned style);
// Maps the classic font names to installed faces with the same metrics,
// once, before the first text is measured or drawn.
void EnsureClassicFontAliases();

// The Windows virtual-key code of the key in the current FLTK event.
WORD VirtualKeyOfEvent();
TShiftState ShiftOfEvent();
bool IsEnterKey();
// Whether the clipboard holds text, asked of its owner as a paste asks.
bool ClipboardOffersText(Fl_Widget* requestor);

// A 32-bit property of a window (atoms, windows, cardinals); empty when absent.
std::vector<long> WindowProperty32(unsigned long window, const char* property, unsigned long type);
// Takes the one event that matches off the queue, leaving every other event
// for the toolkit; false when none came within milliseconds.
bool TakeMatchingEvent(bool (*matches)(const void* event, const void* wanted), const void* wanted,
                       int milliseconds, void* event);

// Widgets of each kind.
TFltkWidget* CreateFltkForm(TControl* control);
TFltkWidget* CreateFltkEdit(TControl* control);
TFltkWidget* CreateFltkButton(TControl* control);
TFltkWidget* CreateFltkCheckBox(TControl* control);
TFltkWidget* CreateFltkLabel(TControl* control);
TFltkWidget* CreateFltkGroupBox(TControl* control);
TFltkWidget* CreateFltkPanel(TControl* control);
TFltkWidget* CreateFltkImage(TControl* control);
TFltkWidget* CreateFltkBevel(TControl* control);
TFltkWidget* CreateFltkPageControl(TControl* control);
TFltkWidget* CreateFltkTabSheet(TControl* control);
