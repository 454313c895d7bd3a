// Controls: the common base of everything placed on a form.
#pragma once

#include "vcl/Accessibility.h"
#include "vcl/Classes.h"
#include "vcl/Graphics.h"

#include <string>
#include <vector>

class TWinControl;
class TForm;
class TEdit;
// The backend's side of a control (vcl/Native.h).
class TNativeControl;
class TNativeChild;
class TNativeFocusable;

class TControl : public TObject {
  public:
    explicit TControl(TControl* owner);
    ~TControl() override;
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    TForm* ParentForm() const;
    // The control itself when it is a form.
    virtual TForm* AsForm() { return nullptr; }
    virtual const TForm* AsForm() const { return nullptr; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // The caption of a button, label, group box or form; the text of an edit box.
    const std::string& Caption() const { return caption_; }
    virtual void SetCaption(const std::string& caption);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // Whether the control shows its parent's colour instead of its own.
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool parentColor);
    TColor EffectiveColor() const;

    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }

    int TabOrder() const { return tabOrder_; }
    // Also the control's place in its parent's stack (TWinControl::Stacked).
    void SetTabOrder(int tabOrder);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }

    bool Focused() const;
    bool CanFocus() const;
    virtual void SetFocus();
    // Gives the control's widget the focus back, keeping an edit box's
    // selection, as on returning to a form.
    void RestoreFocus();

    // Paints the control at once.
    void Repaint();
    // Screen position of the control's top-left corner; a form's client area.
    TPoint ClientOrigin() const;

    TNativeControl* Native() const { return native_; }

    // Multiplies position, size and font height by multiplier / divider,
    // the children's too.
    virtual void ChangeScale(int multiplier, int divider);

    // Children that take the keyboard focus, in tab order (nested groups
    // walked); none for a control that holds none.
    virtual std::vector<TControl*> TabList() const { return {}; }

    // What an assistive technology sees of the control (vcl/Accessibility.h).
    virtual TAccessibleRole AccessibleRole() const { return TAccessibleRole::Panel; }
    // The name set for it, else its caption without the padding spaces.
    virtual std::string AccessibleName() const;
    // A name of its own, for a control whose caption does not say what it
    // is: layout data, like a caption; nothing on screen changes.
    virtual void SetAccessibleName(const std::string& name) { accessibleName_ = name; }
    const std::string& AccessibleDescription() const { return accessibleDescription_; }
    // What the control does, beyond its name: layout data too.
    void SetAccessibleDescription(const std::string& text);
    // The kind's own states (checked, editable, ...), the common ones aside.
    virtual unsigned AccessibleStates() const { return 0; }
    // The name of the control's one action, nullptr for none; the action
    // goes the way of a user's click.
    virtual const char* AccessibleActionName() const { return nullptr; }
    virtual void DoAccessibleAction() {}
    virtual std::vector<TControl*> AccessibleChildren() const { return {}; }
    // The interfaces it offers beyond role, name, states and place
    // (AccessibleInterface bits), and what answers for each: nullptr for
    // one it does not offer. Action: when it has an action's name.
    virtual unsigned AccessibleInterfaces() const;
    // Where an assistive technology sees it on the screen: its own area.
    virtual TRect AccessibleBounds() const;
    virtual TEdit* AccessibleEdit() { return nullptr; }
    virtual const TAccessibleSelection* AccessibleSelection() const { return nullptr; }
    virtual const TAccessibleTable* AccessibleTable() const { return nullptr; }

    // Used by the library itself.
    // Whether the tab order walks into the control: a page not on show is
    // skipped.
    virtual bool IsOnShow() const { return true; }
    // The form the control is on is showing; a label sizes itself then.
    virtual void FormShowing() {}
    // The control got the keyboard focus: its form remembers it.
    void FocusGained();
    // Passes the colour the control shows down to its widget and its children's.
    virtual void ApplyColor();

  protected:
    // Takes ownership of the backend's widget, given as the sides the kind
    // has (child and focusable may be nullptr), and gives it the control's
    // state.
    void SetNative(TNativeControl* native, TNativeChild* child, TNativeFocusable* focusable);
    virtual void FontChanged();
    // The caption changed; the kind passes it to its widget.
    virtual void CaptionChanged() {}
    // Position or size changed.
    virtual void BoundsChanged() {}

  private:
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool parentColor_ = false;
    std::string caption_;
    TColor color_ = clBtnFace;
    TFont font_;
    int tabOrder_ = 0;
    bool tabStop_ = false;
    std::string accessibleName_;
    std::string accessibleDescription_;
    TNativeControl* native_ = nullptr;
    TNativeChild* child_ = nullptr;
    TNativeFocusable* focusable_ = nullptr;
};

class TWinControl : public TControl {
  public:
    using TControl::TControl;
    ~TWinControl() override;
    const std::vector<TControl*>& Controls() const { return controls_; }
    std::vector<TControl*> TabList() const override;
    // The children from the top of the stack down, the order the system
    // keeps their windows in: the tab order (equal ones in the order they
    // came), so that the first control in tab order is on top as Windows'
    // dialog manager expects, and its screen readers, which walk a window's
    // children down its stack, read them in that order.
    std::vector<TControl*> Stacked() const;
    std::vector<TControl*> AccessibleChildren() const override { return controls_; }
    void ChangeScale(int multiplier, int divider) override;
    void FormShowing() override;
    void ApplyColor() override;

  private:
    friend class TControl;
    // Tells the widget the order of its children's widgets.
    void Restack();
    std::vector<TControl*> controls_;
};
