// Where a control is on the screen and what is under a point of it, its one
// action, and a selection's chosen child. Actions and focus requests only queue: the library runs
// them from the program's loop once the request has been answered.
#include "vcl/atk/Node.h"

#include "vcl/Accessibility.h"
#include "vcl/Forms.h"

#include <algorithm>

namespace {

// The origin that coordinates of the kind asked for count from.
TPoint BaseOf(AtkObject* object, AtkCoordType coordinates) {
    TNode* node = NodeOf(object);
    if (!node || !node->Control || coordinates == ATK_XY_SCREEN) {
        return {0, 0};
    }
    if (coordinates == ATK_XY_WINDOW) {
        const TForm* form = node->Control->ParentForm();
        return form ? form->ClientOrigin() : TPoint{0, 0};
    }
    AtkObject* parent = ParentOf(object);
    TRect box = parent ? ScreenExtents(parent) : TRect{};
    return {box.Left, box.Top};
}

void Extents(AtkComponent* object, gint* x, gint* y, gint* width, gint* height,
             AtkCoordType coordinates) {
    auto* accessible = reinterpret_cast<AtkObject*>(object);
    TRect box = ScreenExtents(accessible);
    TPoint base = BaseOf(accessible, coordinates);
    *x = box.Left - base.X;
    *y = box.Top - base.Y;
    *width = box.Right - box.Left;
    *height = box.Bottom - box.Top;
}

bool Contains(const TRect& box, int x, int y) {
    return x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
}

// The child on show under the point; where children overlap (a page's tab
// and the page on show, which covers the others' tabs) the smallest.
AtkObject* RefAccessibleAtPoint(AtkComponent* object, gint x, gint y, AtkCoordType coordinates) {
    auto* accessible = reinterpret_cast<AtkObject*>(object);
    // The point counts as the object's own extents do.
    TPoint base = BaseOf(accessible, coordinates);
    int screenX = x + base.X;
    int screenY = y + base.Y;
    AtkObject* best = nullptr;
    long bestArea = 0;
    for (const TChild& child : ChildrenOf(accessible)) {
        AtkObject* candidate = ObjectOf(child);
        if (!candidate || !(StatesOf(candidate) & AccessibleState::Showing)) {
            continue;
        }
        TRect box = ScreenExtents(candidate);
        long area = long(box.Right - box.Left) * (box.Bottom - box.Top);
        if (Contains(box, screenX, screenY) && (!best || area < bestArea)) {
            best = candidate;
            bestArea = area;
        }
    }
    return best ? static_cast<AtkObject*>((Atk().g_object_ref)(best)) : nullptr;
}

gboolean GrabFocus(AtkComponent* object) {
    TNode* node = NodeOf(object);
    if (!node || !node->Control || node->Kind != TNodeKind::Control) {
        return FALSE;
    }
    return Accessibility::RequestFocus(*node->Control);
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

const TAccessibleSelection* SelectionOf(AtkSelection* object) {
    TControl* control = ControlOf(object);
    return control ? control->AccessibleSelection() : nullptr;
}

// The control's children, and the one chosen among them.
std::vector<TControl*> Choices(AtkSelection* object) {
    TControl* control = ControlOf(object);
    return control ? control->AccessibleChildren() : std::vector<TControl*>{};
}

TControl* Choice(AtkSelection* object, gint index) {
    std::vector<TControl*> choices = Choices(object);
    if (index < 0 || index >= static_cast<gint>(choices.size())) {
        return nullptr;
    }
    return choices[static_cast<std::size_t>(index)];
}

gboolean SelectChild(AtkSelection* object, gint index) {
    TControl* child = Choice(object, index);
    if (!child || !SelectionOf(object)) {
        return FALSE;
    }
    // A child is chosen as the user chooses it: by its action.
    return Accessibility::RequestAction(*child);
}

// One child stays chosen: a page control always shows a page.
gboolean KeepSelection(AtkSelection*) {
    return FALSE;
}

gboolean KeepChild(AtkSelection*, gint) {
    return FALSE;
}

AtkObject* RefSelectedChild(AtkSelection* object, gint index) {
    const TAccessibleSelection* selection = SelectionOf(object);
    TControl* chosen = selection ? selection->SelectedChild() : nullptr;
    if (!chosen || index != 0) {
        return nullptr;
    }
    return static_cast<AtkObject*>((Atk().g_object_ref)(ObjectOf(chosen)));
}

gint SelectedChildCount(AtkSelection* object) {
    const TAccessibleSelection* selection = SelectionOf(object);
    return selection && selection->SelectedChild() ? 1 : 0;
}

gboolean IsChildSelected(AtkSelection* object, gint index) {
    const TAccessibleSelection* selection = SelectionOf(object);
    TControl* child = Choice(object, index);
    return selection && child && child == selection->SelectedChild();
}

} // namespace

void InitComponent(void* iface, void*) {
    auto* component = static_cast<AtkComponentIface*>(iface);
    component->get_extents = Extents;
    component->ref_accessible_at_point = RefAccessibleAtPoint;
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
    selection->add_selection = SelectChild;
    selection->clear_selection = KeepSelection;
    selection->remove_selection = KeepChild;
    selection->select_all_selection = KeepSelection;
    selection->ref_selection = RefSelectedChild;
    selection->get_selection_count = SelectedChildCount;
    selection->is_child_selected = IsChildSelected;
}
