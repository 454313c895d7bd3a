#include "vcl/atk/Library.h"

#include <dlfcn.h>

const TAtkLibrary* LoadAtkLibrary() {
    static TAtkLibrary library;
    static bool loaded = false;
    if (loaded) {
        return &library;
    }
    void* glib = dlopen("libglib-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    void* gobject = dlopen("libgobject-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    void* atk = dlopen("libatk-1.0.so.0", RTLD_NOW | RTLD_LOCAL);
    void* bridge = dlopen("libatk-bridge-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!glib || !gobject || !atk || !bridge) {
        return nullptr;
    }
    bool found = true;
#define NUMORA_ATK_FIND(handle, name)                                                              \
    library.name = reinterpret_cast<decltype(library.name)>(dlsym(handle, #name));                 \
    found = found && library.name;
    NUMORA_ATK_FUNCTIONS(NUMORA_ATK_FIND)
#undef NUMORA_ATK_FIND
    loaded = found;
    return found ? &library : nullptr;
}
