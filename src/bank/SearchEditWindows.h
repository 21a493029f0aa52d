#pragma once
// Bank maintenance: search, view and question edit.

#include <QDialog>
#include <QFont>

class TfrmMain;
class TfrmBigPic;

// Registers these windows with the practice window's menu, each created on first use.
void RegisterSearchEditWindows(TfrmMain& main);

// The maintenance windows: sizeable, modeless, centred on their owner when shown, closed (hidden) by Escape,
// their showing refresh entered through the handler guard.
class TMaintenanceWindow : public QDialog
{
    Q_OBJECT
public:
    explicit TMaintenanceWindow(QWidget* owner);
    // Shows the window without blocking, centred on its owner (maximised when asked).
    void showModeless(bool maximised = false);
    virtual void FormShow() {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

// The windows' Tahoma font at a pixel size.
QFont TahomaFont(int pixels, bool bold = false);

// The full-size picture window shared by the maintenance windows, created on first use.
TfrmBigPic& MaintenanceBigPic(QWidget* owner);
