#include "tests/driver/fltk/Screenshot.h"

#include "tests/support/PngWriter.h"

#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

namespace {

// The 8-bit value of the channel mask selects from pixel.
std::uint32_t Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) {
        return 0;
    }
    int shift = 0;
    while (!((mask >> shift) & 1)) {
        ++shift;
    }
    unsigned long top = mask >> shift;
    return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / top);
}

} // namespace

bool WriteScreenshot(Display* display, const std::string& path) {
    Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XSync(display, False);
    if (!XGetWindowAttributes(display, root, &attributes)) {
        return false;
    }
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) {
        return false;
    }
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(image->width) *
                   static_cast<std::size_t>(image->height));
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            unsigned long pixel = XGetPixel(image, x, y);
            pixels.push_back(Channel(pixel, image->red_mask) << 16 |
                             Channel(pixel, image->green_mask) << 8 |
                             Channel(pixel, image->blue_mask));
        }
    }
    int width = image->width;
    int height = image->height;
    XDestroyImage(image);
    return WritePng(path, width, height, pixels);
}
