#pragma once
// The software-information window: the program's display name and the exam room and desk names.

#include "TfrmSettingsBase.h"

class QLabel;
class QLineEdit;

class TfrmSoftInfo : public TfrmSettingsBase
{
    Q_OBJECT
public:
    explicit TfrmSoftInfo(QWidget* owner);

    void FormShow() override;
    void edtSoftNameChange();
    void edtExamRoomChange();
    void edtExamNOChange();

private:
    QLabel* lblSoftName;
    QLineEdit* edtSoftName;
    QLabel* lbl1;
    QLineEdit* edtExamRoom;
    QLabel* lbl2;
    QLineEdit* edtExamNO;
};
