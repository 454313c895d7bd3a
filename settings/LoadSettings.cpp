#include "settings/LoadSettings.h"

#include "app/ConverterState.h"
#include "app/Unit1.h"
#include "settings/ConfigBlock.h"

void LoadSettings() {
    for (int slot = 0; slot < 5; ++slot) {
        ConverterState.WorkingSettings[slot] = ConfigBlockByte(kFirstSettingOffset + slot);
    }
    bool monospaced = SettingOn(ConverterState.WorkingSettings[MonospacedFont]);
    Form1->SetBoxFontName(monospaced ? "Courier New" : "MS Sans Serif");
    Form1->Edit2->Repaint();
}
