#pragma once
// Bank maintenance: authoring from page source and spreadsheet import.

#include <QDialog>

class TfrmMain;

// Registers these windows with the practice window's menu, each created on first use.
void RegisterAuthoringWindows(TfrmMain& main);

// The authoring windows: modeless, maximised, centred on the practice window, hidden (never destroyed) when
// closed or on Escape.
class TfrmAuthoringBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAuthoringBase(QWidget* owner);
    void showModeless();
};

// Marks one of a window's long loops as running. A press of any loop's button while one runs is ignored:
// the loops let pending events through, so such a press would otherwise start a second loop inside the first.
class TRunGuard
{
public:
    explicit TRunGuard(bool& running) : FRunning(running), FEntered(!running) { FRunning = true; }
    ~TRunGuard()
    {
        if (FEntered)
            FRunning = false;
    }
    TRunGuard(const TRunGuard&) = delete;
    TRunGuard& operator=(const TRunGuard&) = delete;
    bool entered() const { return FEntered; }

private:
    bool& FRunning;
    bool FEntered;
};
