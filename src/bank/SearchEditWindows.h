#pragma once
// Bank maintenance: search, view and question edit.

class TfrmMain;

// Registers these windows with the practice window's menu, each created on first use.
void RegisterSearchEditWindows(TfrmMain& main);
