// The watcher asks org.a11y.Bus for its org.a11y.Status properties
// (IsEnabled, ScreenReaderEnabled) without starting it, then follows their
// changes and the bus name's owner, on a private connection of its own
// thread, for as long as the program runs: a launcher that comes back, or a
// session bus that comes back at the same address, brings a new
// accessibility bus the bridge must join again. libdbus is loaded by the
// watcher; the program does not link it.
#include "vcl/atk/BusWatcher.h"

#include <dbus/dbus.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

#define NUMORA_DBUS_FUNCTIONS(X)                                                                   \
    X(dbus_error_init)                                                                             \
    X(dbus_error_free)                                                                             \
    X(dbus_bus_get_private)                                                                        \
    X(dbus_connection_set_exit_on_disconnect)                                                      \
    X(dbus_bus_add_match)                                                                          \
    X(dbus_message_new_method_call)                                                                \
    X(dbus_message_append_args)                                                                    \
    X(dbus_message_set_auto_start)                                                                 \
    X(dbus_connection_send)                                                                        \
    X(dbus_connection_read_write)                                                                  \
    X(dbus_connection_pop_message)                                                                 \
    X(dbus_connection_close)                                                                       \
    X(dbus_connection_unref)                                                                       \
    X(dbus_message_unref)                                                                          \
    X(dbus_message_get_type)                                                                       \
    X(dbus_message_get_reply_serial)                                                               \
    X(dbus_message_get_sender)                                                                     \
    X(dbus_message_is_signal)                                                                      \
    X(dbus_message_iter_init)                                                                      \
    X(dbus_message_iter_next)                                                                      \
    X(dbus_message_iter_recurse)                                                                   \
    X(dbus_message_iter_get_arg_type)                                                              \
    X(dbus_message_iter_get_basic)

struct TDbus {
#define NUMORA_DBUS_POINTER(name) decltype(&::name) name = nullptr;
    NUMORA_DBUS_FUNCTIONS(NUMORA_DBUS_POINTER)
#undef NUMORA_DBUS_POINTER
};

bool Load(TDbus& dbus) {
    void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        return false;
    }
    bool found = true;
#define NUMORA_DBUS_FIND(name)                                                                     \
    dbus.name = reinterpret_cast<decltype(dbus.name)>(dlsym(library, #name));                      \
    found = found && dbus.name;
    NUMORA_DBUS_FUNCTIONS(NUMORA_DBUS_FIND)
#undef NUMORA_DBUS_FIND
    return found;
}

constexpr const char* kBus = "org.a11y.Bus";
constexpr const char* kPath = "/org/a11y/bus";
constexpr const char* kStatus = "org.a11y.Status";

// Asks for the status properties, never starting the bus for it.
dbus_uint32_t AskStatus(const TDbus& dbus, DBusConnection* connection) {
    DBusMessage* call = dbus.dbus_message_new_method_call(
        kBus, kPath, "org.freedesktop.DBus.Properties", "GetAll");
    if (!call) {
        return 0;
    }
    dbus.dbus_message_append_args(call, DBUS_TYPE_STRING, &kStatus, DBUS_TYPE_INVALID);
    dbus.dbus_message_set_auto_start(call, FALSE);
    dbus_uint32_t serial = 0;
    dbus.dbus_connection_send(connection, call, &serial);
    dbus.dbus_message_unref(call);
    return serial;
}

// Whether an a{sv} of status properties says a technology wants the tree.
bool Wanted(const TDbus& dbus, DBusMessageIter* properties) {
    if (dbus.dbus_message_iter_get_arg_type(properties) != DBUS_TYPE_ARRAY) {
        return false;
    }
    DBusMessageIter entry;
    for (dbus.dbus_message_iter_recurse(properties, &entry);
         dbus.dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_DICT_ENTRY;
         dbus.dbus_message_iter_next(&entry)) {
        DBusMessageIter field;
        dbus.dbus_message_iter_recurse(&entry, &field);
        if (dbus.dbus_message_iter_get_arg_type(&field) != DBUS_TYPE_STRING) {
            continue;
        }
        const char* name = nullptr;
        dbus.dbus_message_iter_get_basic(&field, &name);
        if (std::strcmp(name, "IsEnabled") != 0 && std::strcmp(name, "ScreenReaderEnabled") != 0) {
            continue;
        }
        DBusMessageIter value;
        dbus.dbus_message_iter_next(&field);
        dbus.dbus_message_iter_recurse(&field, &value);
        if (dbus.dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_BOOLEAN) {
            dbus_bool_t on = FALSE;
            dbus.dbus_message_iter_get_basic(&value, &on);
            if (on) {
                return true;
            }
        }
    }
    return false;
}

// What one message says: the launcher that wants the tree (its unique
// name), else nullptr. A new owner of the bus's name is asked again.
const char* Answer(const TDbus& dbus, DBusConnection* connection, DBusMessage* message,
                   dbus_uint32_t& asked) {
    DBusMessageIter arguments;
    bool hasArguments = dbus.dbus_message_iter_init(message, &arguments);
    if (dbus.dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_RETURN &&
        dbus.dbus_message_get_reply_serial(message) == asked) {
        return hasArguments && Wanted(dbus, &arguments) ? dbus.dbus_message_get_sender(message)
                                                        : nullptr;
    }
    if (dbus.dbus_message_is_signal(message, "org.freedesktop.DBus.Properties",
                                    "PropertiesChanged")) {
        // (interface, changed properties, invalidated names)
        return hasArguments && dbus.dbus_message_iter_next(&arguments) &&
                       Wanted(dbus, &arguments)
                   ? dbus.dbus_message_get_sender(message)
                   : nullptr;
    }
    if (dbus.dbus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged")) {
        // (name, old owner, new owner): the bus came up.
        const char* owner = "";
        if (hasArguments && dbus.dbus_message_iter_next(&arguments) &&
            dbus.dbus_message_iter_next(&arguments) &&
            dbus.dbus_message_iter_get_arg_type(&arguments) == DBUS_TYPE_STRING) {
            dbus.dbus_message_iter_get_basic(&arguments, &owner);
        }
        if (*owner) {
            asked = AskStatus(dbus, connection);
        }
    }
    return nullptr;
}

// Follows one connection to the session bus until it ends; a byte on wanted
// for each launcher that wants the tree. false when wanted is closed.
bool Follow(const TDbus& dbus, DBusConnection* connection, int wanted) {
    dbus.dbus_connection_set_exit_on_disconnect(connection, FALSE);
    // Without an error to fill, adding a match does not wait for the bus.
    dbus.dbus_bus_add_match(connection,
                            "type='signal',interface='org.freedesktop.DBus.Properties',"
                            "member='PropertiesChanged',path='/org/a11y/bus',"
                            "arg0='org.a11y.Status'",
                            nullptr);
    dbus.dbus_bus_add_match(connection,
                            "type='signal',sender='org.freedesktop.DBus',"
                            "member='NameOwnerChanged',arg0='org.a11y.Bus'",
                            nullptr);
    dbus_uint32_t asked = AskStatus(dbus, connection);
    // The launcher told of last: its own status changes are the same bus.
    std::string told;
    while (dbus.dbus_connection_read_write(connection, -1)) {
        while (DBusMessage* message = dbus.dbus_connection_pop_message(connection)) {
            const char* launcher = Answer(dbus, connection, message, asked);
            bool tell = launcher && told != launcher;
            if (tell) {
                told = launcher;
            }
            dbus.dbus_message_unref(message);
            const char yes = 1;
            // Not a signal to the program when it has stopped reading.
            if (tell && send(wanted, &yes, 1, MSG_NOSIGNAL) != 1) {
                return false;
            }
        }
    }
    return true;
}

void Watch(int wanted) {
    TDbus dbus;
    if (!Load(dbus)) {
        close(wanted);
        return;
    }
    // A session bus that ends may come back at the same address: looked for
    // again, less often the longer it stays away.
    constexpr auto kFirstRetry = std::chrono::milliseconds(100);
    constexpr auto kLastRetry = std::chrono::milliseconds(2000);
    auto retry = kFirstRetry;
    for (;;) {
        DBusError error;
        dbus.dbus_error_init(&error);
        DBusConnection* connection = dbus.dbus_bus_get_private(DBUS_BUS_SESSION, &error);
        dbus.dbus_error_free(&error);
        if (connection) {
            retry = kFirstRetry;
            bool going = Follow(dbus, connection, wanted);
            dbus.dbus_connection_close(connection);
            dbus.dbus_connection_unref(connection);
            if (!going) {
                break;
            }
        }
        // The wait is on the program's end of the pair: a program that has
        // closed it (it ends) ends the watch at once, not after the wait.
        pollfd programEnd{wanted, POLLIN, 0};
        const int ready = poll(&programEnd, 1, static_cast<int>(retry.count()));
        if (ready > 0 || (ready < 0 && errno != EINTR)) {
            break;
        }
        retry = std::min(retry * 2, kLastRetry);
    }
    close(wanted);
}

} // namespace

namespace BusWatcher {

int Start() {
    // The switch GTK programs honour too: the bridge stays off.
    if (const char* off = std::getenv("NO_AT_BRIDGE"); off && std::strcmp(off, "1") == 0) {
        return -1;
    }
    const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* accessibility = std::getenv("AT_SPI_BUS_ADDRESS");
    bool told = accessibility && *accessibility;
    if (!told && !(session && *session)) {
        return -1;
    }
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        return -1;
    }
    if (told) {
        const char yes = 1;
        [[maybe_unused]] ssize_t written = write(ends[1], &yes, 1);
        close(ends[1]);
    } else {
        std::thread(Watch, ends[1]).detach();
    }
    return ends[0];
}

} // namespace BusWatcher
