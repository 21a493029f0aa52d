#include "SearchEditWindows.h"

#include "TfrmMain.h"

void RegisterSearchEditWindows(TfrmMain& main)
{
    (void)main;
}
