// The native side of a form on FLTK.
#pragma once

#include "vcl/fltk/FormWindow.h"
#include "vcl/fltk/Widget.h"

class TFltkForm : public TFltkKind<TNativeForm> {
  public:
    explicit TFltkForm(TNativeFormEvents& events);
    TFormWindow* Window() const { return static_cast<TFormWindow*>(Widget); }

    TPoint ChildOrigin() const override { return {}; }
    TPoint ScreenOrigin() const override;
    void SetCaption(const std::string& caption) override;
    void SetFrame(const TNativeFrame& frame) override;
    void Show(const TNativePlacement& placement) override;
    void Hide() override;
    void SetModal(bool modal) override;
    void SetAcceptsInput(bool accepts) override;
    bool IsMapped() const override;

  protected:
    // The client area's size; the position is given when the form shows.
    void Place() override;
};
