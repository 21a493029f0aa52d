#pragma once
// The simulated exam: admission card, exam, submission and result.

class TfrmMain;

// Registers these windows with the practice window's menu, each created on first use.
void RegisterExamWindows(TfrmMain& main);
