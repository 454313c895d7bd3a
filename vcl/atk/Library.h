// GLib, GObject, ATK and atk-bridge, found at run time. The program links
// none of them: they are loaded only once an assistive technology asks for
// the accessible tree, so a session without one pays nothing for them.
#pragma once

#include <atk/atk.h>
#include <atk-bridge.h>

// Each entry names a library (a handle below) and a function in it.
#define NUMORA_ATK_FUNCTIONS(X)                                                                    \
    X(glib, g_main_context_default)                                                                \
    X(glib, g_main_context_acquire)                                                                \
    X(glib, g_main_context_prepare)                                                                \
    X(glib, g_main_context_query)                                                                  \
    X(glib, g_main_context_check)                                                                  \
    X(glib, g_main_context_dispatch)                                                               \
    X(glib, g_strdup)                                                                              \
    X(glib, g_strndup)                                                                             \
    X(glib, g_ptr_array_new)                                                                       \
    X(gobject, g_type_register_static)                                                             \
    X(gobject, g_type_add_interface_static)                                                        \
    X(gobject, g_type_class_ref)                                                                   \
    X(gobject, g_object_new)                                                                       \
    X(gobject, g_object_ref)                                                                       \
    X(gobject, g_object_unref)                                                                     \
    X(gobject, g_object_notify)                                                                    \
    X(gobject, g_signal_emit_by_name)                                                              \
    X(atk, atk_object_get_type)                                                                    \
    X(atk, atk_util_get_type)                                                                      \
    X(atk, atk_component_get_type)                                                                 \
    X(atk, atk_text_get_type)                                                                      \
    X(atk, atk_editable_text_get_type)                                                             \
    X(atk, atk_action_get_type)                                                                    \
    X(atk, atk_window_get_type)                                                                    \
    X(atk, atk_selection_get_type)                                                                 \
    X(atk, atk_table_get_type)                                                                     \
    X(atk, atk_table_cell_get_type)                                                                \
    X(atk, atk_state_set_new)                                                                      \
    X(atk, atk_state_set_add_state)                                                                \
    X(atk, atk_object_notify_state_change)                                                         \
    X(bridge, atk_bridge_adaptor_init)                                                             \
    X(bridge, atk_bridge_adaptor_cleanup)

struct TAtkLibrary {
#define NUMORA_ATK_POINTER(library, name) decltype(&::name) name = nullptr;
    NUMORA_ATK_FUNCTIONS(NUMORA_ATK_POINTER)
#undef NUMORA_ATK_POINTER
};

// Loads the libraries and finds every function; nullptr when one of them is
// not installed. Loaded once, never unloaded.
const TAtkLibrary* LoadAtkLibrary();
