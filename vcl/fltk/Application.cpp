// The application's title, icon and error box on X.
#include "vcl/fltk/Application.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Native.h"

#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

namespace {

std::string applicationTitle;

} // namespace

const std::string& ApplicationTitle() {
    return applicationTitle;
}

namespace Native {

void SetApplicationTitle(const std::string& title) {
    applicationTitle = title;
}

void SetApplicationIcon(const std::vector<TPicture>& sizes) {
    // Every size goes to the window manager (_NET_WM_ICON); FLTK keeps its
    // own copies of the images.
    std::vector<std::vector<unsigned char>> pixels;
    std::vector<Fl_RGB_Image*> images;
    for (const TPicture& icon : sizes) {
        std::vector<unsigned char> rgba;
        for (std::uint32_t argb : icon.Pixels) {
            rgba.push_back(static_cast<unsigned char>(argb >> 16));
            rgba.push_back(static_cast<unsigned char>(argb >> 8));
            rgba.push_back(static_cast<unsigned char>(argb));
            rgba.push_back(static_cast<unsigned char>(argb >> 24));
        }
        pixels.push_back(std::move(rgba));
        images.push_back(new Fl_RGB_Image(pixels.back().data(), icon.Width, icon.Height, 4));
    }
    Fl_Window::default_icons(const_cast<const Fl_RGB_Image**>(images.data()),
                             static_cast<int>(images.size()));
    for (Fl_RGB_Image* image : images) {
        delete image;
    }
}

} // namespace Native
