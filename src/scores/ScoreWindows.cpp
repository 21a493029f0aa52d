#include "ScoreWindows.h"

#include "TfrmMain.h"

void RegisterScoreWindows(TfrmMain& main)
{
    (void)main;
}
