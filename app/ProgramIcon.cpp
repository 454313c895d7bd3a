#include "app/ProgramIcon.h"

// The artwork is kept as XPM text, which any text or image editor can change.
#include "app/NumoraIcon.xpm"
#include "app/icons/NumoraIcon16.xpm"
#include "app/icons/NumoraIcon48.xpm"

TPicture ProgramIcon() {
    return PictureFromXpm(NumoraIcon);
}

std::vector<TPicture> ProgramIcons() {
    return {PictureFromXpm(NumoraIcon16), PictureFromXpm(NumoraIcon), PictureFromXpm(NumoraIcon48)};
}
