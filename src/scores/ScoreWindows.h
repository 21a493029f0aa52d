#pragma once
// The score manager.

class TfrmMain;

// Registers these windows with the practice window's menu, each created on first use.
void RegisterScoreWindows(TfrmMain& main);
