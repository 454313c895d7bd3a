// The program's icon on the application window and on every form window:
// the icon resource's, given to the window classes, as a program's own
// classes carry it. The system and Wine's X driver take a window's icon
// from its class when the window has none of its own, so no window needs
// WM_SETICON, which under Wine converts the icon for X again each time
// (some 2 ms a window). A program without the resource (a test) gets icons
// made from the picture, sent to each window.
#include "vcl/win32/Icons.h"

#include "vcl/ExtCtrls.h"
#include "vcl/Native.h"
#include "vcl/win32/ApplicationWindow.h"

#include <algorithm>
#include <cstring>

namespace {

// The resource's, on the classes.
HICON classIcon = nullptr;
HICON classSmallIcon = nullptr;
// Made from the picture, for a program without the resource.
HICON bigIcon = nullptr;
HICON smallIcon = nullptr;
// The form windows made so far; a form made later takes the icon then.
std::vector<HWND> iconWindows;

void ApplyIcon(HWND window) {
    if (bigIcon) {
        SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    }
    if (smallIcon) {
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    }
}

HICON IconFromPicture(const TPicture& icon) {
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = icon.Width;
    header.bV5Height = -icon.Height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC dc = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(dc, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                      &bits, nullptr, 0);
    ReleaseDC(nullptr, dc);
    HICON made = nullptr;
    if (colour && bits) {
        std::memcpy(bits, icon.Pixels.data(), icon.Pixels.size() * 4);
        HBITMAP mask = CreateBitmap(icon.Width, icon.Height, 1, 1, nullptr);
        ICONINFO info{TRUE, 0, 0, mask, colour};
        made = CreateIconIndirect(&info);
        DeleteObject(mask);
    }
    if (colour) {
        DeleteObject(colour);
    }
    return made;
}

} // namespace

void SetClassIcons(WNDCLASSEXW& windowClass) {
    if (!classIcon) {
        classIcon = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXICON),
                                                  GetSystemMetrics(SM_CYICON), 0));
        classSmallIcon = static_cast<HICON>(LoadImageW(Instance(), L"MAINICON", IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXSMICON),
                                                       GetSystemMetrics(SM_CYSMICON), 0));
    }
    windowClass.hIcon = classIcon;
    windowClass.hIconSm = classSmallIcon;
}

void AddIconWindow(HWND window) {
    iconWindows.push_back(window);
    ApplyIcon(window);
}

void RemoveIconWindow(HWND window) {
    iconWindows.erase(std::remove(iconWindows.begin(), iconWindows.end(), window),
                      iconWindows.end());
}

namespace Native {

void SetApplicationIcon(const std::vector<TPicture>& sizes) {
    if (classIcon) {
        return;
    }
    const TPicture icon = sizes.empty() ? TPicture{} : sizes[sizes.size() / 2];
    if (!bigIcon && icon.Width > 0) {
        bigIcon = IconFromPicture(icon);
        smallIcon = bigIcon;
    }
    ApplyIcon(ApplicationWindow());
    for (HWND window : iconWindows) {
        ApplyIcon(window);
    }
}

} // namespace Native
