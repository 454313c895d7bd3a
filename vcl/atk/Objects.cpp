// The ATK types of the controls and the application root: parents,
// children, names, roles and states, all read from the class library.
#include "vcl/atk/Adapter.h"
#include "vcl/atk/KeyListeners.h"
#include "vcl/atk/Node.h"

#include "vcl/Accessibility.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/ComCtrls.h"
#include "vcl/StdCtrls.h"

#include <unordered_map>

namespace {

const TAtkLibrary* library = nullptr;
AtkObject* root = nullptr;
std::unordered_map<const TControl*, TNode*> nodes;

// One type a set of interfaces; every type shares the base's class.
GType baseType, textType, actionType, windowType, tabListType;

AtkRole RoleOf(TAccessibleRole role) {
    switch (role) {
    case TAccessibleRole::Frame:
        return ATK_ROLE_FRAME;
    case TAccessibleRole::Dialog:
        return ATK_ROLE_DIALOG;
    case TAccessibleRole::Text:
        return ATK_ROLE_TEXT;
    case TAccessibleRole::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case TAccessibleRole::CheckBox:
        return ATK_ROLE_CHECK_BOX;
    case TAccessibleRole::Label:
        return ATK_ROLE_LABEL;
    case TAccessibleRole::Grouping:
        return ATK_ROLE_GROUPING;
    case TAccessibleRole::Image:
        return ATK_ROLE_IMAGE;
    case TAccessibleRole::PageTabList:
        return ATK_ROLE_PAGE_TAB_LIST;
    case TAccessibleRole::PageTab:
        return ATK_ROLE_PAGE_TAB;
    case TAccessibleRole::Panel:
        break;
    }
    return ATK_ROLE_PANEL;
}

GType TypeOf(TAccessibleRole role) {
    switch (role) {
    case TAccessibleRole::Text:
        return textType;
    case TAccessibleRole::PushButton:
    case TAccessibleRole::CheckBox:
    case TAccessibleRole::PageTab:
        return actionType;
    case TAccessibleRole::Frame:
    case TAccessibleRole::Dialog:
        return windowType;
    case TAccessibleRole::PageTabList:
        return tabListType;
    default:
        return baseType;
    }
}

// The root's children: the forms on show.
std::vector<TControl*> ShownForms() {
    std::vector<TControl*> shown;
    if (Application) {
        for (TForm* form : Application->Forms()) {
            if (form->Visible()) {
                shown.push_back(form);
            }
        }
    }
    return shown;
}

std::vector<TControl*> ChildrenOf(AtkObject* object) {
    if (object == root) {
        return ShownForms();
    }
    TControl* control = ControlOf(object);
    return control ? control->AccessibleChildren() : std::vector<TControl*>{};
}

const gchar* Name(AtkObject* object) {
    TNode* node = NodeOf(object);
    if (object == root) {
        node->Name = Application ? Application->Title : std::string();
    } else if (node && node->Control) {
        node->Name = node->Control->AccessibleName();
    } else {
        return "";
    }
    return node->Name.c_str();
}

const gchar* Description(AtkObject* object) {
    TNode* node = NodeOf(object);
    if (!node || !node->Control) {
        return nullptr;
    }
    node->Description = node->Control->AccessibleDescription();
    return node->Description.empty() ? nullptr : node->Description.c_str();
}

AtkObject* Parent(AtkObject* object) {
    TControl* control = ControlOf(object);
    if (!control) {
        return nullptr;
    }
    return control->Parent() ? ObjectOf(control->Parent()) : root;
}

gint ChildCount(AtkObject* object) {
    return static_cast<gint>(ChildrenOf(object).size());
}

AtkObject* RefChild(AtkObject* object, gint index) {
    std::vector<TControl*> children = ChildrenOf(object);
    if (index < 0 || index >= static_cast<gint>(children.size())) {
        return nullptr;
    }
    return static_cast<AtkObject*>(
        (library->g_object_ref)(ObjectOf(children[static_cast<std::size_t>(index)])));
}

gint IndexInParent(AtkObject* object) {
    TControl* control = ControlOf(object);
    if (!control) {
        return -1;
    }
    std::vector<TControl*> siblings =
        control->Parent() ? control->Parent()->AccessibleChildren() : ShownForms();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == control) {
            return static_cast<gint>(i);
        }
    }
    return -1;
}

AtkRole Role(AtkObject* object) {
    if (object == root) {
        return ATK_ROLE_APPLICATION;
    }
    TControl* control = ControlOf(object);
    return control ? RoleOf(control->AccessibleRole()) : ATK_ROLE_UNKNOWN;
}

AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = library->atk_state_set_new();
    TControl* control = ControlOf(object);
    if (object == root) {
        return set;
    }
    if (!control) {
        library->atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    static constexpr struct {
        unsigned State;
        AtkStateType Atk;
    } kStates[] = {
        {AccessibleState::Enabled, ATK_STATE_ENABLED},
        {AccessibleState::Enabled, ATK_STATE_SENSITIVE},
        {AccessibleState::Focusable, ATK_STATE_FOCUSABLE},
        {AccessibleState::Focused, ATK_STATE_FOCUSED},
        {AccessibleState::Visible, ATK_STATE_VISIBLE},
        {AccessibleState::Showing, ATK_STATE_SHOWING},
        {AccessibleState::Checkable, ATK_STATE_CHECKABLE},
        {AccessibleState::Checked, ATK_STATE_CHECKED},
        {AccessibleState::Editable, ATK_STATE_EDITABLE},
        {AccessibleState::SingleLine, ATK_STATE_SINGLE_LINE},
        {AccessibleState::Active, ATK_STATE_ACTIVE},
        {AccessibleState::Modal, ATK_STATE_MODAL},
        {AccessibleState::Selectable, ATK_STATE_SELECTABLE},
        {AccessibleState::Selected, ATK_STATE_SELECTED},
    };
    unsigned states = Accessibility::States(*control);
    for (const auto& entry : kStates) {
        if (states & entry.State) {
            library->atk_state_set_add_state(set, entry.Atk);
        }
    }
    return set;
}

void InitClass(void* klass, void*) {
    auto* object = static_cast<AtkObjectClass*>(klass);
    object->get_name = Name;
    object->get_description = Description;
    object->get_parent = Parent;
    object->get_n_children = ChildCount;
    object->ref_child = RefChild;
    object->get_index_in_parent = IndexInParent;
    object->get_role = Role;
    object->ref_state_set = RefStateSet;
}

GType Register(GType parent, const char* name, GClassInitFunc init) {
    GTypeInfo info{};
    info.class_size = sizeof(AtkObjectClass);
    info.class_init = init;
    info.instance_size = sizeof(TAccessible);
    return library->g_type_register_static(parent, name, &info, GTypeFlags(0));
}

void AddInterface(GType type, GType iface, GInterfaceInitFunc init) {
    GInterfaceInfo info{init, nullptr, nullptr};
    library->g_type_add_interface_static(type, iface, &info);
}

void RegisterTypes() {
    const TAtkLibrary& atk = *library;
    baseType = Register(atk.atk_object_get_type(), "NumoraAccessible", InitClass);
    AddInterface(baseType, atk.atk_component_get_type(), InitComponent);
    textType = Register(baseType, "NumoraText", nullptr);
    AddInterface(textType, atk.atk_text_get_type(), InitText);
    AddInterface(textType, atk.atk_editable_text_get_type(), InitEditableText);
    actionType = Register(baseType, "NumoraActionable", nullptr);
    AddInterface(actionType, atk.atk_action_get_type(), InitAction);
    windowType = Register(baseType, "NumoraWindow", nullptr);
    AddInterface(windowType, atk.atk_window_get_type(), nullptr);
    tabListType = Register(baseType, "NumoraPageTabList", nullptr);
    AddInterface(tabListType, atk.atk_selection_get_type(), InitSelection);
}

TNode* MakeNode(GType type, TControl* control) {
    auto* object = static_cast<TAccessible*>(library->g_object_new(type, nullptr));
    auto* node = new TNode;
    node->Control = control;
    node->Object = &object->Parent;
    object->Node = node;
    return node;
}

AtkObject* Root() {
    return root;
}

const gchar* ToolkitName() {
    return "Numora vcl";
}

const gchar* ToolkitVersion() {
    return "1.0";
}

} // namespace

const TAtkLibrary& Atk() {
    return *library;
}

AtkObject* RootObject() {
    return root;
}

TNode* NodeOf(const void* object) {
    return object ? static_cast<const TAccessible*>(object)->Node : nullptr;
}

TControl* ControlOf(const void* object) {
    TNode* node = NodeOf(object);
    return node ? node->Control : nullptr;
}

AtkObject* ExistingObjectOf(const TControl* control) {
    auto found = nodes.find(control);
    return found == nodes.end() ? nullptr : found->second->Object;
}

AtkObject* ObjectOf(TControl* control) {
    if (AtkObject* object = ExistingObjectOf(control)) {
        return object;
    }
    TNode* node = MakeNode(TypeOf(control->AccessibleRole()), control);
    nodes[control] = node;
    // Changes are told from what the tree was first shown to hold.
    if (control->AccessibleRole() == TAccessibleRole::Text) {
        node->Text = static_cast<TEdit*>(control)->Text();
    } else if (control->AccessibleRole() == TAccessibleRole::PageTabList) {
        node->Shown = static_cast<TPageControl*>(control)->ActivePage();
    }
    return node->Object;
}

void DropObject(const TControl* control) {
    auto found = nodes.find(control);
    if (found == nodes.end()) {
        return;
    }
    TNode* node = found->second;
    nodes.erase(found);
    AtkObject* object = node->Object;
    reinterpret_cast<TAccessible*>(object)->Node = nullptr;
    delete node;
    library->atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    // The bridge may hold references still: the object stays, defunct.
    library->g_object_unref(object);
}

void DropAllObjects() {
    while (!nodes.empty()) {
        DropObject(nodes.begin()->first);
    }
}

namespace AtkAdapter {

bool Start() {
    if (library) {
        return true;
    }
    library = LoadAtkLibrary();
    if (!library) {
        return false;
    }
    // The program's thread iterates the default context from its own loop.
    library->g_main_context_acquire(library->g_main_context_default());
    RegisterTypes();
    auto* util = static_cast<AtkUtilClass*>(library->g_type_class_ref(library->atk_util_get_type()));
    util->get_root = Root;
    util->get_toolkit_name = ToolkitName;
    util->get_toolkit_version = ToolkitVersion;
    InitKeyListeners(util);
    root = MakeNode(baseType, nullptr)->Object;
    ListenToLibrary();
    library->atk_bridge_adaptor_init(nullptr, nullptr);
    return true;
}

} // namespace AtkAdapter
