#include "AuthoringWindows.h"

#include "TfrmMain.h"

void RegisterAuthoringWindows(TfrmMain& main)
{
    (void)main;
}
