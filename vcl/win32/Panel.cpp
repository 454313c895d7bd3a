// The panel: a pane with its bevels' lines drawn over its colour, its
// children's windows inside it.
#include "vcl/win32/LinedPane.h"

namespace Native {

TNativePanel* CreatePanel() {
    return new TWin32LinedPane<TNativePanel>(WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0);
}

} // namespace Native
