#pragma once
// Settings dialogs: voice and sounds, habits, software information, shortcut keys.

class TfrmMain;

// Registers these windows with the practice window's menu, each created on first use.
void RegisterSettingsWindows(TfrmMain& main);
