#pragma once
// The admission card: the exam hall and desk, a sample candidate, and "确 定" that draws the current bank's
// paper into the exam window and shows it.

#include "TfrmBase.h"

class QLabel;
class QPushButton;
class TfrmExam;
class TfrmMain;

class TfrmNotice : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmNotice(TfrmMain& main);

    void FormShow() override;
    // Draws a fresh paper of the current bank and starts it in the exam window (made on first use).
    void btnStartClick();
    TfrmExam* examWindow() const { return frmExam; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TfrmMain& FMain;
    QWidget* pnlContainer;
    QLabel* img1;
    QLabel* lblTitle;
    QLabel* lblIDNumber;
    QLabel* lblRealName;
    QPushButton* btnStart;
    QLabel* lbl1;
    TfrmExam* frmExam = nullptr;
};
