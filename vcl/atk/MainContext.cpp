// GLib's default main context, iterated from the program's own loop: the
// bridge's D-Bus traffic and timers run there, never on a timer of ours.
#include "vcl/atk/Adapter.h"
#include "vcl/atk/Node.h"

#include <poll.h>

namespace AtkAdapter {

void Iterate(std::vector<TWatch>& watches, int& timeoutMs) {
    static_assert(sizeof(GPollFD) == sizeof(pollfd), "GLib's poll records are the system's");
    const TAtkLibrary& atk = Atk();
    GMainContext* context = atk.g_main_context_default();
    static std::vector<GPollFD> fds(8);
    gint count = 0;
    gint timeout = -1;
    // What becomes ready while dispatching is dispatched too, a few rounds
    // at most; whatever is still ready then is come back to at once.
    constexpr int kRounds = 8;
    int round = 0;
    for (; round < kRounds; ++round) {
        gint priority = 0;
        atk.g_main_context_prepare(context, &priority);
        while ((count = atk.g_main_context_query(context, priority, &timeout, fds.data(),
                                                 static_cast<gint>(fds.size()))) >
               static_cast<gint>(fds.size())) {
            fds.resize(static_cast<std::size_t>(count));
        }
        poll(reinterpret_cast<pollfd*>(fds.data()), static_cast<nfds_t>(count), 0);
        if (!atk.g_main_context_check(context, priority, fds.data(), count)) {
            break;
        }
        atk.g_main_context_dispatch(context);
    }
    watches.clear();
    for (gint i = 0; i < count; ++i) {
        const GPollFD& fd = fds[static_cast<std::size_t>(i)];
        watches.push_back({fd.fd, (fd.events & (G_IO_IN | G_IO_HUP | G_IO_ERR)) != 0,
                           (fd.events & G_IO_OUT) != 0});
    }
    timeoutMs = round == kRounds ? 0 : timeout;
}

} // namespace AtkAdapter
