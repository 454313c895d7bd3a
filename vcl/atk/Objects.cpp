// The ATK types of the controls and the application root: parents,
// children, names, roles and states, all read from the class library.
#include "vcl/atk/Adapter.h"
#include "vcl/atk/KeyListeners.h"
#include "vcl/atk/Node.h"

#include "vcl/Accessibility.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <string>
#include <unordered_map>

namespace {

const TAtkLibrary* library = nullptr;
AtkObject* root = nullptr;
std::unordered_map<const TControl*, TNode*> nodes;

// One type a set of interfaces, made when first needed; every type shares
// the base's class.
GType baseType, tableType, cellType;
GType controlTypes[64] = {};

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

const TAccessibleTable* TableOf(const TNode& node) {
    return node.Control ? node.Control->AccessibleTable() : nullptr;
}

const TAccessibleCell* CellOf(const TNode& node) {
    const TAccessibleTable* table = TableOf(node);
    return table ? table->Cell(node.Row, node.Column) : nullptr;
}

const gchar* Name(AtkObject* object) {
    TNode* node = NodeOf(object);
    if (object == root) {
        node->Name = Application ? Application->Title : std::string();
    } else if (!node || !node->Control) {
        return "";
    } else if (node->Kind == TNodeKind::Control) {
        node->Name = node->Control->AccessibleName();
    } else if (node->Kind == TNodeKind::Table) {
        const TAccessibleTable* table = TableOf(*node);
        node->Name = table && table->Caption ? table->Caption->AccessibleName() : std::string();
    } else {
        const TAccessibleCell* cell = CellOf(*node);
        node->Name = cell ? cell->Text() : std::string();
    }
    return node->Name.c_str();
}

const gchar* Description(AtkObject* object) {
    TNode* node = NodeOf(object);
    if (!node || !node->Control || node->Kind != TNodeKind::Control) {
        return nullptr;
    }
    node->Description = node->Control->AccessibleDescription();
    return node->Description.empty() ? nullptr : node->Description.c_str();
}

AtkObject* Parent(AtkObject* object) {
    return ParentOf(object);
}

gint ChildCount(AtkObject* object) {
    return static_cast<gint>(ChildrenOf(object).size());
}

AtkObject* RefChild(AtkObject* object, gint index) {
    std::vector<TChild> children = ChildrenOf(object);
    if (index < 0 || index >= static_cast<gint>(children.size())) {
        return nullptr;
    }
    AtkObject* child = ObjectOf(children[static_cast<std::size_t>(index)]);
    return child ? static_cast<AtkObject*>((library->g_object_ref)(child)) : nullptr;
}

gint IndexInParent(AtkObject* object) {
    TNode* node = NodeOf(object);
    AtkObject* parent = node && node->Control ? Parent(object) : nullptr;
    if (!parent) {
        return -1;
    }
    TChild self{node->Kind, node->Control, node->Row, node->Column};
    std::vector<TChild> siblings = ChildrenOf(parent);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == self) {
            return static_cast<gint>(i);
        }
    }
    return -1;
}

AtkRole Role(AtkObject* object) {
    if (object == root) {
        return ATK_ROLE_APPLICATION;
    }
    TNode* node = NodeOf(object);
    if (!node || !node->Control) {
        return ATK_ROLE_UNKNOWN;
    }
    switch (node->Kind) {
    case TNodeKind::Table:
        return ATK_ROLE_TABLE;
    case TNodeKind::Cell:
        return ATK_ROLE_TABLE_CELL;
    case TNodeKind::Control:
        break;
    }
    return RoleOf(node->Control->AccessibleRole());
}

AtkStateSet* RefStateSet(AtkObject* object) {
    AtkStateSet* set = library->atk_state_set_new();
    if (object == root) {
        return set;
    }
    if (!ControlOf(object)) {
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
    unsigned states = StatesOf(object);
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
    tableType = Register(baseType, "NumoraTable", nullptr);
    AddInterface(tableType, atk.atk_table_get_type(), InitTable);
    cellType = Register(baseType, "NumoraTableCell", nullptr);
    AddInterface(cellType, atk.atk_table_cell_get_type(), InitTableCell);
}

// The type of a control's object: the base and the interfaces it offers.
// A table is an object of its own, the control's child.
GType ControlType(unsigned interfaces) {
    interfaces &= ~unsigned(AccessibleInterface::Table);
    if (interfaces == 0) {
        return baseType;
    }
    if (controlTypes[interfaces % 64]) {
        return controlTypes[interfaces % 64];
    }
    const TAtkLibrary& atk = *library;
    std::string name = "NumoraAccessible" + std::to_string(interfaces);
    GType type = Register(baseType, name.c_str(), nullptr);
    if (interfaces & AccessibleInterface::Text) {
        AddInterface(type, atk.atk_text_get_type(), InitText);
    }
    if (interfaces & AccessibleInterface::EditableText) {
        AddInterface(type, atk.atk_editable_text_get_type(), InitEditableText);
    }
    if (interfaces & AccessibleInterface::Action) {
        AddInterface(type, atk.atk_action_get_type(), InitAction);
    }
    if (interfaces & AccessibleInterface::Selection) {
        AddInterface(type, atk.atk_selection_get_type(), InitSelection);
    }
    if (interfaces & AccessibleInterface::Window) {
        AddInterface(type, atk.atk_window_get_type(), nullptr);
    }
    controlTypes[interfaces % 64] = type;
    return type;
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
    TNode* node = MakeNode(ControlType(control->AccessibleInterfaces()), control);
    nodes[control] = node;
    // Changes are told from what the tree was first shown to hold.
    if (TEdit* edit = control->AccessibleEdit()) {
        node->Text = edit->Text();
    }
    if (const TAccessibleSelection* selection = control->AccessibleSelection()) {
        node->Shown = selection->SelectedChild();
    }
    return node->Object;
}

namespace {

// A table's or cell's node, kept in its control's node, made on first use.
TNode* PartNode(TNode*& part, TControl* control, TNodeKind kind, int row, int column) {
    if (!part) {
        part = MakeNode(kind == TNodeKind::Table ? tableType : cellType, control);
        part->Kind = kind;
        part->Row = row;
        part->Column = column;
    }
    return part;
}

void Drop(TNode* node) {
    AtkObject* object = node->Object;
    reinterpret_cast<TAccessible*>(object)->Node = nullptr;
    delete node;
    library->atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
    // The bridge may hold references still: the object stays, defunct.
    library->g_object_unref(object);
}

} // namespace

AtkObject* TableObjectOf(TControl* control) {
    if (!control || !control->AccessibleTable()) {
        return nullptr;
    }
    TNode* owner = NodeOf(ObjectOf(control));
    return PartNode(owner->Table, control, TNodeKind::Table, -1, -1)->Object;
}

AtkObject* CellObjectOf(TControl* control, int row, int column) {
    const TAccessibleTable* table = control ? control->AccessibleTable() : nullptr;
    int index = table ? table->CellIndex(row, column) : -1;
    if (index < 0) {
        return nullptr;
    }
    TNode* owner = NodeOf(ObjectOf(control));
    owner->Cells.resize(static_cast<std::size_t>(table->CellCount()));
    TNode*& cell = owner->Cells[static_cast<std::size_t>(index)];
    return PartNode(cell, control, TNodeKind::Cell, row, table->Cell(row, column)->Column)->Object;
}

AtkObject* ObjectOf(const TChild& child) {
    switch (child.Kind) {
    case TNodeKind::Table:
        return TableObjectOf(child.Control);
    case TNodeKind::Cell:
        return CellObjectOf(child.Control, child.Row, child.Column);
    case TNodeKind::Control:
        break;
    }
    return ObjectOf(child.Control);
}

std::vector<TChild> ChildrenOf(AtkObject* object) {
    std::vector<TChild> children;
    if (object == root) {
        for (TControl* form : ShownForms()) {
            children.push_back({TNodeKind::Control, form});
        }
        return children;
    }
    TNode* node = NodeOf(object);
    if (!node || !node->Control || node->Kind == TNodeKind::Cell) {
        return children;
    }
    const TAccessibleTable* table = node->Control->AccessibleTable();
    if (node->Kind == TNodeKind::Table) {
        for (std::size_t i = 0; table && i < table->Cells.size(); ++i) {
            const TAccessibleCell& cell = table->Cells[i];
            children.push_back({TNodeKind::Cell, node->Control, cell.Row, cell.Column});
        }
        return children;
    }
    // A table stands where its first row was: its rows' labels are its cells.
    bool tableAdded = false;
    for (TControl* child : node->Control->AccessibleChildren()) {
        if (table && table->ShowsRow(*child)) {
            if (!tableAdded) {
                children.push_back({TNodeKind::Table, node->Control});
                tableAdded = true;
            }
            continue;
        }
        children.push_back({TNodeKind::Control, child});
    }
    if (table && !tableAdded) {
        children.push_back({TNodeKind::Table, node->Control});
    }
    return children;
}

unsigned StatesOf(AtkObject* object) {
    TNode* node = NodeOf(object);
    if (!node || !node->Control) {
        return 0;
    }
    if (node->Kind == TNodeKind::Control) {
        return Accessibility::States(*node->Control);
    }
    // A table and its cells show as their rows' labels do.
    const TAccessibleTable* table = node->Control->AccessibleTable();
    const TAccessibleCell* cell =
        node->Kind == TNodeKind::Cell ? CellOf(*node) : table ? table->Cell(0, 0) : nullptr;
    if (!cell || !cell->Label) {
        return 0;
    }
    constexpr unsigned kShown =
        AccessibleState::Enabled | AccessibleState::Visible | AccessibleState::Showing;
    return Accessibility::States(*cell->Label) & kShown;
}

void DropObject(const TControl* control) {
    auto found = nodes.find(control);
    if (found == nodes.end()) {
        return;
    }
    TNode* node = found->second;
    nodes.erase(found);
    for (TNode* cell : node->Cells) {
        if (cell) {
            Drop(cell);
        }
    }
    if (node->Table) {
        Drop(node->Table);
    }
    Drop(node);
}

AtkObject* ParentOf(AtkObject* object) {
    TNode* node = NodeOf(object);
    if (!node || !node->Control) {
        return nullptr;
    }
    switch (node->Kind) {
    case TNodeKind::Table:
        return ObjectOf(node->Control);
    case TNodeKind::Cell:
        return TableObjectOf(node->Control);
    case TNodeKind::Control:
        break;
    }
    return node->Control->Parent() ? ObjectOf(node->Control->Parent()) : root;
}


TRect ScreenExtents(AtkObject* object) {
    TNode* node = NodeOf(object);
    TControl* control = node ? node->Control : nullptr;
    if (!control) {
        return {};
    }
    switch (node->Kind) {
    case TNodeKind::Table: {
        // The area the rows are on: the control's own.
        TPoint origin = control->ClientOrigin();
        return {origin.X, origin.Y, origin.X + control->Width(), origin.Y + control->Height()};
    }
    case TNodeKind::Cell: {
        const TAccessibleCell* cell = CellOf(*node);
        return cell ? Accessibility::CellRect(*cell) : TRect{};
    }
    case TNodeKind::Control:
        break;
    }
    return control->AccessibleBounds();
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
