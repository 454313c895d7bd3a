// The bridge started again on a new accessibility bus.
#include "vcl/atk/Adapter.h"
#include "vcl/atk/Node.h"

namespace AtkAdapter {

void Restart() {
    const TAtkLibrary& atk = Atk();
    // The bridge keeps its connection however it ended, and joins a bus
    // only when it starts.
    atk.atk_bridge_adaptor_cleanup();
    // The bridge marks the objects it exported, and a new bridge would take
    // the marks for its own: each control gets a new object.
    ForgetFocusTold();
    DropAllObjects();
    atk.atk_bridge_adaptor_init(nullptr, nullptr);
}

} // namespace AtkAdapter
