// Whether an assistive technology wants the accessible tree: asked of the
// session bus off the program's thread, so nothing of it holds up a window.
#pragma once

namespace BusWatcher {

// Starts watching; returns a file descriptor that gets a byte once an
// assistive technology wants the tree (at once when AT_SPI_BUS_ADDRESS is
// set), and another whenever one wants it on a new accessibility bus (its
// launcher or the session bus started again); or -1 when none ever can: no
// session bus address (none is ever launched), or NO_AT_BRIDGE=1.
// The watcher follows the bus's changes, so one started later is caught.
int Start();

} // namespace BusWatcher
