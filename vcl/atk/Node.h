// What the adapter's ATK objects hold, and the lookups its parts share.
#pragma once

#include "vcl/atk/Library.h"

#include <string>

class TControl;

// The C++ side of one ATK object. Control is nullptr for the root and once
// the control has gone (the object is then defunct).
struct TNode {
    TControl* Control = nullptr;
    AtkObject* Object = nullptr;
    // Strings handed to ATK stay valid until the next call asks again.
    std::string Name;
    std::string Description;
    // An edit box's text and selection (characters) as last told, for the
    // change events.
    std::string Text;
    int SelectionStart = 0;
    int SelectionEnd = 0;
    // A page control's page as last told.
    TControl* Shown = nullptr;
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
// The object already made for control, else nullptr.
AtkObject* ExistingObjectOf(const TControl* control);
// The control behind an ATK object (any of its interfaces), else nullptr.
TControl* ControlOf(const void* object);
// Forgets control's object: it turns defunct.
void DropObject(const TControl* control);
// Forgets every object: a bridge started again must be given new ones (it
// would take the old ones for objects it had already exported).
void DropAllObjects();
// Forgets which object's focus was told last.
void ForgetFocusTold();
TNode* NodeOf(const void* object);

// The interfaces, set up when the types are registered.
void InitComponent(void* iface, void* data);
void InitText(void* iface, void* data);
void InitEditableText(void* iface, void* data);
void InitAction(void* iface, void* data);
void InitSelection(void* iface, void* data);
// Starts telling ATK of the library's changes.
void ListenToLibrary();
