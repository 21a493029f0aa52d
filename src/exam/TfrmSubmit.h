#pragma once
// The hand-in question: "确认提交" scores the paper, "继续考试" goes back to it. The only modal exam window.

#include <QDialog>

class QLabel;
class QPushButton;
class TfrmExam;
class TfrmMain;

class TfrmSubmit : public QDialog
{
    Q_OBJECT
public:
    TfrmSubmit(TfrmMain& main, TfrmExam& exam);

    // Shows the question modally, centred on the practice window.
    void ShowModal();
    void btnSubmitClick();
    void btnGOONClick();

private:
    TfrmMain& FMain;
    TfrmExam& FExam;
    QLabel* Image1;
    QPushButton* btnSubmit;
    QPushButton* btnGOON;
};
