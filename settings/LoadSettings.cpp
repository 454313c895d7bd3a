#include "settings/LoadSettings.h"

#include "app/ConverterState.h"
#include "app/Fonts.h"
#include "app/Unit1.h"
#include "settings/ConfigBlock.h"

void LoadSettings() {
    for (int slot = 0; slot < 5; ++slot) {
        ConverterState.WorkingSettings[slot] = ConfigBlockByte(kFirstSettingOffset + slot);
    }
    bool monospaced = SettingOn(ConverterState.WorkingSettings[MonospacedFont]);
    Form1->SetBoxFontName(monospaced ? kMonospacedFontName : kDialogFontName);
    Form1->Edit2->Repaint();
}
