// The bevel: a pane with its lines drawn over its colour.
#include "vcl/win32/LinedPane.h"

namespace Native {

TNativeBevel* CreateBevel() {
    return new TWin32LinedPane<TNativeBevel>(WS_VISIBLE, 0);
}

} // namespace Native
