#pragma once
// Bank maintenance: authoring from page source and spreadsheet import.

class TfrmMain;

// Registers these windows with the practice window's menu, each created on first use.
void RegisterAuthoringWindows(TfrmMain& main);
