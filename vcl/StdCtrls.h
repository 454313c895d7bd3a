// Standard controls: edit box, push button, check box, label, group box.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Native.h"

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

// The edit box's context menu: Undo, Cut, Copy, Paste, Delete, Select All,
// each greyed when it cannot act.
enum class TEditCommand { Undo, Cut, Copy, Paste, Delete, SelectAll };

struct TEditMenuItem {
    std::string Caption; // "&" marks the key that picks it
    TEditCommand Command;
    bool Enabled;
    bool SeparatorAfter;
};

struct TEditMenuState {
    bool CanUndo = false;
    bool HasSelection = false;
    bool HasText = false;
    bool AllSelected = false;
    bool ClipboardHasText = false;
};

std::vector<TEditMenuItem> EditMenuItems(const TEditMenuState& state);

class TEdit : public TWinControl, public TNativeEditEvents {
  public:
    explicit TEdit(TControl* owner);
    std::string Text() const;
    void SetText(const std::string& text);
    void SetCaption(const std::string& caption) override { SetText(caption); }
    // Limits what the user types or pastes; 0 is no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int maxLength);
    TEditCharCase CharCase() const { return charCase_; }
    void SetCharCase(TEditCharCase charCase);
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool autoSelect) { autoSelect_ = autoSelect; }
    void SelectAll();
    int SelStart() const;
    int SelLength() const;
    // anchor..caret in bytes of the text; the caret is at caret.
    void Selection(int& anchor, int& caret) const;
    void SetSelection(int anchor, int caret);
    // Where the character at byte offset at is on the screen now; at the end
    // of the text, an empty cell where the next one would go.
    TRect CharacterBounds(int at) const;
    // Text an assistive technology puts in for start..end (bytes): taken as a
    // paste, with the first line, the box's limit and its case; no key
    // event, so nothing of the program's key handling runs.
    void ReplaceText(int start, int end, const std::string& text);
    void DeleteText(int start, int end);
    // An assistive technology's editing, taken as the user's: refused
    // (false) where a click of the user's could not go. Text goes in as
    // text from outside does; the clipboard commands act on start..end as
    // the box's own do. After a change the key handler hears of it, from
    // the program's loop, as of text an input method puts in (the key
    // VK_PROCESSKEY): the box is the one the user typed in.
    bool AccessibleReplace(int start, int end, const std::string& text);
    bool AccessibleCopy(int start, int end);
    bool AccessibleCut(int start, int end);
    bool AccessiblePaste(int at);
    void SetFocus() override;
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Text; }
    unsigned AccessibleStates() const override;
    unsigned AccessibleInterfaces() const override {
        return AccessibleInterface::Text | AccessibleInterface::EditableText;
    }
    TEdit* AccessibleEdit() override { return this; }
    void SetAccessibleName(const std::string& name) override;

    TNotifyEvent OnClick;
    TKeyEvent OnKeyDown;

    // The context menu as the box's state now makes it, and its commands.
    std::vector<TEditMenuItem> ContextMenuItems(bool clipboardHasText) const;
    void DoCommand(TEditCommand command);

    // Backend events.
    void NativeFocusGained() override { FocusGained(); }
    bool NativeKeyDown(WORD key, TShiftState shift) override;
    void NativeClick() override;
    void NativeContextMenu(int x, int y) override;
    void NativeChanged() override;
    void NativeCaretMoved() override;

  private:
    void ShowContextMenu(int x, int y, bool clipboardHasText);
    void TellTypedLater();
    TNativeEdit* const edit_;
    int maxLength_ = 0;
    TEditCharCase charCase_ = ecNormal;
    bool autoSelect_ = true;
};

class TButton : public TWinControl, public TNativeButtonEvents {
  public:
    explicit TButton(TControl* owner);
    void Click();
    TNotifyEvent OnClick;
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::PushButton; }
    const char* AccessibleActionName() const override { return "click"; }
    void DoAccessibleAction() override { Click(); }

    // Backend events. Enter on the focused button clicks it.
    void NativeFocusGained() override { FocusGained(); }
    void NativeClick() override { Click(); }
    bool NativeKeyDown(WORD key, TShiftState shift) override;

  protected:
    void CaptionChanged() override;

  private:
    TNativeButton* const button_;
};

class TCheckBox : public TWinControl, public TNativeCheckBoxEvents {
  public:
    explicit TCheckBox(TControl* owner);
    bool Checked() const { return checked_; }
    // Runs OnClick whenever the state changes, by the user or by the program.
    void SetChecked(bool checked);
    TNotifyEvent OnClick;
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::CheckBox; }
    unsigned AccessibleStates() const override;
    const char* AccessibleActionName() const override { return "toggle"; }
    void DoAccessibleAction() override { NativeToggle(); }

    // Backend events. A toggle asks for the other state.
    void NativeFocusGained() override { FocusGained(); }
    void NativeToggle() override;

  protected:
    void CaptionChanged() override;

  private:
    TNativeCheckBox* const checkBox_;
    bool checked_ = false;
};

// Sizes itself to its caption; shows an ampersand literally.
class TLabel : public TControl {
  public:
    explicit TLabel(TControl* owner);
    void SetCaption(const std::string& caption) override;
    // Sizes the label to its caption now. Until its form first shows, a
    // label is sized only then, so start-up opens no font it need not.
    void AdjustSize();
    void FormShowing() override { AdjustSize(); }
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Label; }

  protected:
    void FontChanged() override;
    void CaptionChanged() override;

  private:
    void AutoSize();
    TNativeLabel* const label_;
};

class TGroupBox : public TWinControl {
  public:
    explicit TGroupBox(TControl* owner);
    TAccessibleRole AccessibleRole() const override { return TAccessibleRole::Grouping; }

  protected:
    void CaptionChanged() override;

  private:
    TNativeGroupBox* const groupBox_;
};
