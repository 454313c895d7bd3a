/*
 * Builds an FLTK menu from the items, each in the given font, pops it up at a screen point made
 * relative to the event's window, and returns the picked index or -1.
 */
#include "vcl/fltk/PopupMenu.h"

#include "vcl/fltk/Colors.h"
#include "vcl/fltk/Fonts.h"

#include <FL/Fl_Menu_Item.H>

int ShowPopupMenu(const std::vector<TNativeMenuItem>& items, const TFont& font, int x, int y,
                  Fl_Window* window) {
    // The extra zeroed item ends FLTK's menu array.
    std::vector<Fl_Menu_Item> menu(items.size() + 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        menu[i] = Fl_Menu_Item{};
        // The text points into items, which must outlive the popup call.
        menu[i].text = items[i].Caption.c_str();
        menu[i].flags = (items[i].Enabled ? 0 : FL_MENU_INACTIVE) |
                        (items[i].SeparatorAfter ? FL_MENU_DIVIDER : 0);
        menu[i].labelfont_ = ToFlFont(font.Name(), font.Style());
        menu[i].labelsize_ = static_cast<Fl_Fontsize>(font.Height());
        menu[i].labelcolor_ = ToFlColor(font.Color());
    }
    menu[items.size()] = Fl_Menu_Item{};
    // The menu counts from the window of the event that opened it.
    int left = window ? x - window->x_root() : x;
    int top = window ? y - window->y_root() : y;
    const Fl_Menu_Item* picked = menu[0].popup(left, top);
    // The index is the picked item's offset in the array.
    return picked ? static_cast<int>(picked - menu.data()) : -1;
}
