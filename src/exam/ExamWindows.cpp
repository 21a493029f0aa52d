#include "ExamWindows.h"

#include "TfrmMain.h"

void RegisterExamWindows(TfrmMain& main)
{
    (void)main;
}
