// Where a control is on the screen, its one action, and a page tab list's
// selected tab. Actions and focus requests only queue: the library runs
// them from the program's loop once the request has been answered.
#include "vcl/atk/Node.h"

#include "vcl/Accessibility.h"
#include "vcl/ComCtrls.h"
#include "vcl/Forms.h"

namespace {

void Extents(AtkComponent* object, gint* x, gint* y, gint* width, gint* height,
             AtkCoordType coordinates) {
    *x = *y = *width = *height = 0;
    TControl* control = ControlOf(object);
    if (!control) {
        return;
    }
    TRect box{control->ClientOrigin().X, control->ClientOrigin().Y, 0, 0};
    box.Right = box.Left + control->Width();
    box.Bottom = box.Top + control->Height();
    // A page's tab is its place on the tab row, not the page area.
    if (control->AccessibleRole() == TAccessibleRole::PageTab &&
        static_cast<TTabSheet*>(control)->PageControl()) {
        auto* page = static_cast<TTabSheet*>(control);
        TPageControl* pages = page->PageControl();
        for (int i = 0; i < pages->PageCount(); ++i) {
            if (pages->Page(i) == page) {
                box = pages->TabRect(i);
            }
        }
    }
    TPoint base{0, 0};
    if (coordinates == ATK_XY_WINDOW) {
        base = control->ParentForm()->ClientOrigin();
    } else if (coordinates == ATK_XY_PARENT && control->Parent()) {
        base = control->Parent()->ClientOrigin();
    }
    *x = box.Left - base.X;
    *y = box.Top - base.Y;
    *width = box.Right - box.Left;
    *height = box.Bottom - box.Top;
}

gboolean GrabFocus(AtkComponent* object) {
    TControl* control = ControlOf(object);
    return control && control->TabStop() && Accessibility::RequestFocus(*control);
}

AtkLayer Layer(AtkComponent* object) {
    TControl* control = ControlOf(object);
    return control && control->AsForm() ? ATK_LAYER_WINDOW : ATK_LAYER_WIDGET;
}

const char* ActionName(AtkAction* object, gint index) {
    TControl* control = ControlOf(object);
    return control && index == 0 ? control->AccessibleActionName() : nullptr;
}

gboolean DoAction(AtkAction* object, gint index) {
    return ActionName(object, index) && Accessibility::RequestAction(*ControlOf(object));
}

gint ActionCount(AtkAction* object) {
    return ActionName(object, 0) ? 1 : 0;
}

const gchar* NoKeyBinding(AtkAction*, gint) {
    return "";
}

TPageControl* PageControlOf(AtkSelection* object) {
    return static_cast<TPageControl*>(ControlOf(object));
}

gboolean SelectPage(AtkSelection* object, gint index) {
    TPageControl* pages = PageControlOf(object);
    TTabSheet* page = pages ? pages->Page(index) : nullptr;
    return page && Accessibility::RequestAction(*page);
}

// The page on show stays selected: a page control always shows one.
gboolean KeepSelection(AtkSelection*) {
    return FALSE;
}

gboolean KeepPage(AtkSelection*, gint) {
    return FALSE;
}

AtkObject* RefSelectedPage(AtkSelection* object, gint index) {
    TPageControl* pages = PageControlOf(object);
    if (!pages || index != 0 || !pages->ActivePage()) {
        return nullptr;
    }
    return static_cast<AtkObject*>((Atk().g_object_ref)(ObjectOf(pages->ActivePage())));
}

gint SelectedPageCount(AtkSelection* object) {
    TPageControl* pages = PageControlOf(object);
    return pages && pages->ActivePage() ? 1 : 0;
}

gboolean IsPageSelected(AtkSelection* object, gint index) {
    TPageControl* pages = PageControlOf(object);
    return pages && pages->Page(index) && pages->Page(index) == pages->ActivePage();
}

} // namespace

void InitComponent(void* iface, void*) {
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = Extents;
    component->grab_focus = GrabFocus;
    component->get_layer = Layer;
}

void InitAction(void* iface, void*) {
    auto* action = static_cast<AtkActionIface*>(iface);
    action->do_action = DoAction;
    action->get_n_actions = ActionCount;
    action->get_name = ActionName;
    action->get_localized_name = ActionName;
    action->get_keybinding = NoKeyBinding;
}

void InitSelection(void* iface, void*) {
    auto* selection = static_cast<AtkSelectionIface*>(iface);
    selection->add_selection = SelectPage;
    selection->clear_selection = KeepSelection;
    selection->remove_selection = KeepPage;
    selection->select_all_selection = KeepSelection;
    selection->ref_selection = RefSelectedPage;
    selection->get_selection_count = SelectedPageCount;
    selection->is_child_selected = IsPageSelected;
}
