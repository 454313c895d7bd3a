// What the adapter's ATK objects hold, and the lookups its parts share.
#pragma once

#include "vcl/Classes.h"
#include "vcl/atk/Library.h"

#include <string>
#include <vector>

class TControl;

// A control's object, or one of the two kinds a control's table adds: the
// table itself, its child, and each of its cells, the table's children.
enum class TNodeKind { Control, Table, Cell };

// One child in the tree, before its object is made.
struct TChild {
    TNodeKind Kind = TNodeKind::Control;
    TControl* Control = nullptr;
    int Row = 0;    // a cell's
    int Column = 0; // a cell's first column
    bool operator==(const TChild&) const = default;
};

// The C++ side of one ATK object. Control is nullptr for the root and once
// the control has gone (the object is then defunct); for a table and its
// cells it is the control whose table they are.
struct TNode {
    TNodeKind Kind = TNodeKind::Control;
    TControl* Control = nullptr;
    int Row = 0;
    int Column = 0;
    AtkObject* Object = nullptr;
    // Strings handed to ATK stay valid until the next call asks again.
    std::string Name;
    std::string Description;
    // An edit box's text and selection (characters) as last told, for the
    // change events.
    std::string Text;
    int SelectionStart = 0;
    int SelectionEnd = 0;
    // A selection's chosen child as last told.
    TControl* Shown = nullptr;
    // A control's table and its cells, by their place in the table.
    TNode* Table = nullptr;
    std::vector<TNode*> Cells;
};

// The GObject instance: an AtkObject and its node.
struct TAccessible {
    AtkObject Parent;
    TNode* Node;
};

const TAtkLibrary& Atk();
AtkObject* RootObject();
// The object of control, made on first use; owned by the adapter.
AtkObject* ObjectOf(TControl* control);
// The object of a child of any kind, made on first use.
AtkObject* ObjectOf(const TChild& child);
// The object already made for control, else nullptr.
AtkObject* ExistingObjectOf(const TControl* control);
// The control behind an ATK object (any of its interfaces), else nullptr.
TControl* ControlOf(const void* object);
// Forgets control's object, and its table's: they turn defunct.
void DropObject(const TControl* control);
// Forgets every object: a bridge started again must be given new ones (it
// would take the old ones for objects it had already exported).
void DropAllObjects();
// Forgets which object's focus was told last.
void ForgetFocusTold();
TNode* NodeOf(const void* object);
// The object's children in the tree, in order.
std::vector<TChild> ChildrenOf(AtkObject* object);
// The table object of a control offering one, and its cell at row and
// column (any column the cell covers); nullptr when there is none.
AtkObject* TableObjectOf(TControl* control);
AtkObject* CellObjectOf(TControl* control, int row, int column);
// The object's parent in the tree, else nullptr.
AtkObject* ParentOf(AtkObject* object);
// The states of an object, as the bits of vcl/Accessibility.h.
unsigned StatesOf(AtkObject* object);
// Where an object is on the screen; a zero box when it is nowhere.
TRect ScreenExtents(AtkObject* object);

// The interfaces, set up when the types are registered.
void InitComponent(void* iface, void* data);
void InitText(void* iface, void* data);
void InitEditableText(void* iface, void* data);
void InitAction(void* iface, void* data);
void InitSelection(void* iface, void* data);
void InitTable(void* iface, void* data);
void InitTableCell(void* iface, void* data);
// Starts telling ATK of the library's changes.
void ListenToLibrary();
