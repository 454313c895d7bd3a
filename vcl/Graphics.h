// Colours and fonts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A colour is 0x00BBGGRR, or one of the system colours below, which the
// backend maps to the desktop's own.
using TColor = std::int32_t;

inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2 };

// The classic dialog face: every font's unless set otherwise.
inline constexpr const char* kDefaultFontName = "MS Sans Serif";

class TFont {
  public:
    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) {
        name_ = name;
        Changed();
    }
    // Character height in pixels.
    int Height() const { return height_; }
    void SetHeight(int height) {
        height_ = height;
        Changed();
    }
    unsigned Style() const { return style_; }
    void SetStyle(unsigned style) {
        style_ = style;
        Changed();
    }
    TColor Color() const { return color_; }
    void SetColor(TColor color) {
        color_ = color;
        Changed();
    }
    void Assign(const TFont& other) {
        name_ = other.name_;
        height_ = other.height_;
        style_ = other.style_;
        color_ = other.color_;
        Changed();
    }

    std::function<void()> OnChange;

  private:
    void Changed() {
        if (OnChange)
            OnChange();
    }
    std::string name_ = kDefaultFontName;
    int height_ = 11;
    unsigned style_ = 0;
    TColor color_ = clWindowText;
};
