// ATK's key event listeners: atk-bridge adds one when it starts, which asks
// the registry (and so every technology listening for keys) about each key
// and says whether one of them took it.
#include "vcl/atk/KeyListeners.h"
#include "vcl/atk/Node.h"

#include <algorithm>
#include <vector>

namespace {

struct TListener {
    guint Id;
    AtkKeySnoopFunc Function;
    gpointer Data;
};

std::vector<TListener> listeners;
guint lastId = 0;

guint AddKeyListener(AtkKeySnoopFunc function, gpointer data) {
    if (!function) {
        return 0;
    }
    listeners.push_back({++lastId, function, data});
    return lastId;
}

void RemoveKeyListener(guint id) {
    listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                   [id](const TListener& l) { return l.Id == id; }),
                    listeners.end());
}

} // namespace

void InitKeyListeners(_AtkUtilClass* util) {
    util->add_key_event_listener = AddKeyListener;
    util->remove_key_event_listener = RemoveKeyListener;
}

namespace AtkAdapter {

bool KeyTaken(const TAccessibleKey& key) {
    if (listeners.empty()) {
        return false;
    }
    AtkKeyEventStruct event{};
    event.type = key.Pressed ? ATK_KEY_EVENT_PRESS : ATK_KEY_EVENT_RELEASE;
    event.state = key.State;
    event.keyval = key.Keysym;
    event.length = key.TextLength;
    std::string text = key.Text;
    event.string = text.data();
    event.keycode = static_cast<guint16>(key.Keycode);
    event.timestamp = key.Time;
    // A listener may add or remove listeners while it runs (the bridge
    // waits for the registry's answer and serves requests meanwhile).
    std::vector<TListener> now = listeners;
    for (const TListener& listener : now) {
        if (listener.Function(&event, listener.Data)) {
            return true;
        }
    }
    return false;
}

} // namespace AtkAdapter
