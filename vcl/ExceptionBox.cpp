// The standard error box, made of the library's own controls so that it
// looks and behaves like every other form: modal, stop icon, one OK button.
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Native.h"
#include "vcl/StdCtrls.h"
#include "vcl/SysUtils.h"
#include "vcl/TextLines.h"
#include "vcl/TextWrap.h"

#include <algorithm>
#include <cmath>

namespace {

// A red disc with a white cross, drawn rather than shipped.
TPicture StopIcon() {
    constexpr int kSize = 32;
    TPicture picture{kSize, kSize, std::vector<std::uint32_t>(kSize * kSize, 0)};
    const double centre = (kSize - 1) / 2.0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            double dx = x - centre;
            double dy = y - centre;
            double distance = std::sqrt(dx * dx + dy * dy);
            std::uint32_t pixel = 0;
            if (distance <= 15.5) {
                pixel = distance > 14.5 ? 0xFF800000u : 0xFFE00000u;
                bool onCross = std::abs(std::abs(dx) - std::abs(dy)) < 2.2 && std::abs(dx) < 8.5 &&
                               std::abs(dy) < 8.5;
                if (onCross) {
                    pixel = 0xFFFFFFFFu;
                }
            }
            picture.Pixels[static_cast<std::size_t>(y * kSize + x)] = pixel;
        }
    }
    return picture;
}

class TExceptionForm : public TForm {
  public:
    explicit TExceptionForm(const std::string& caption, const std::string& text) : TForm(nullptr) {
        SetCaption(caption);
        SetBorderStyle(bsDialog);
        SetBorderIcons(biSystemMenu);
        SetPosition(poDesktopCenter);
        Icon = new TImage(this);
        Icon->SetParent(this);
        Icon->SetBounds(12, 12, 32, 32);
        Icon->SetPicture(StopIcon());
        Message = new TLabel(this);
        Message->SetParent(this);
        Message->SetBounds(56, 20, 0, 0);
        // A long message wraps at about two thirds of the desktop's width,
        // and the box grows to fit it.
        TRect desktop = Native::Desktop();
        int widest = std::max(120, (desktop.Right - desktop.Left) * 2 / 3 - 56 - 16);
        const TFont& font = Message->Font();
        Message->SetCaption(WrapText(text, widest, [&font](const std::string& line) {
            return TextExtent(font, line).X;
        }));
        Message->AdjustSize(); // the box's size follows the text
        int width = std::max(180, 56 + Message->Width() + 16);
        int okTop = std::max(56, 20 + Message->Height() + 16);
        Ok = new TButton(this);
        Ok->SetParent(this);
        Ok->SetCaption("OK");
        Ok->SetBounds((width - 75) / 2, okTop, 75, 23);
        Ok->OnClick = [this](TObject*) { SetModalResult(mrOk); };
        SetClientSize(width, okTop + 34);
    }

    TImage* Icon;
    TLabel* Message;
    TButton* Ok;

  protected:
    // A message box closes on Esc too; Enter and Space press its one button.
    bool DialogKey(WORD key, TShiftState) override {
        if (key == VK_ESCAPE) {
            SetModalResult(mrCancel);
            return true;
        }
        return false;
    }
};

} // namespace

void TApplication::ShowException(const std::exception* error) {
    std::string message;
    if (auto* exception = dynamic_cast<const Exception*>(error)) {
        message = exception->Message;
    } else if (error) {
        message = error->what();
    }
    const std::string text = ExceptionBoxText(message);
    bool wasTerminated = terminated_;
    // The box must show even while the program is ending.
    terminated_ = false;
    if (auto showErrorBox = Native::Capabilities().ShowErrorBox) {
        // The platform's box is modal for the whole program.
        TForm* owner = ActiveForm();
        platformBoxUp_ = true;
        platformBoxOwner_ = owner;
        UpdateInputStates();
        showErrorBox(owner ? owner->NativeForm() : nullptr, Title, text);
        platformBoxUp_ = false;
        platformBoxOwner_ = nullptr;
        UpdateInputStates();
    } else {
        TExceptionForm box(Title, text);
        TForm* outer = exceptionBox_;
        exceptionBox_ = &box;
        box.ShowModal();
        exceptionBox_ = outer;
    }
    terminated_ = wasTerminated || terminated_;
}
