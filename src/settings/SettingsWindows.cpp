#include "SettingsWindows.h"

#include "TfrmMain.h"

void RegisterSettingsWindows(TfrmMain& main)
{
    (void)main;
}
