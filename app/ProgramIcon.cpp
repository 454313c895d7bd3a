#include "app/ProgramIcon.h"

// The artwork is kept as XPM text, which any text or image editor can change.
#include "app/NumoraIcon.xpm"

TPicture ProgramIcon() {
    return PictureFromXpm(NumoraIcon);
}
