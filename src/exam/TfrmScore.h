#pragma once
// The result sheet shown when a paper is handed in: passed or failed, with the points.

#include <QDialog>

class QLabel;
class QPushButton;
class TfrmMain;

class TfrmScore : public QDialog
{
    Q_OBJECT
public:
    TfrmScore(TfrmMain& main, QWidget* owner);

    // Shows the sheet with the message (its carriage returns as line breaks), modeless and centred on the
    // practice window.
    void ShowResult(const QString& message);
    void btnCloseClick();

private:
    TfrmMain& FMain;
    QLabel* imgBG;
    QLabel* lblRealName;
    QLabel* lblMsg;
    QPushButton* btnClose;
};
