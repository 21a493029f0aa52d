#pragma once
// The answering-habits window: what happens after a right or a wrong answer.

#include "TfrmSettingsBase.h"

class QCheckBox;

class TfrmCustom : public TfrmSettingsBase
{
    Q_OBJECT
public:
    explicit TfrmCustom(QWidget* owner);

    void FormShow() override;
    void chkAutoNextClick();
    void chkAutoAnalysisClick();
    void chkAutoAnswerClick();

private:
    QCheckBox* chkAutoNext;
    QCheckBox* chkAutoAnalysis;
    QCheckBox* chkAutoAnswer;
};
