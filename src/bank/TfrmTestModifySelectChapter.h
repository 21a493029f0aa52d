#pragma once
// The chapter dialog of the edit window: subject 1 or 4, then one chapter of its catalogue.

#include "TfrmBase.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;
class QVBoxLayout;
class TfrmTestModify;

class TfrmTestModifySelectChapter : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmTestModifySelectChapter(TfrmTestModify& modify);

    void FormShow() override;
    void rbKm1Click();
    void rbKm4Click();
    void btnOKClick();

    // The chapter items as listed, and the choice of one (from 1).
    QStringList items() const;
    void selectItem(int position);

private:
    void fillChapters(QRadioButton* subject);

    TfrmTestModify& FModify;
    QRadioButton* rbKm1;
    QRadioButton* rbKm4;
    QGroupBox* rgp;
    QVBoxLayout* FItems;
    QButtonGroup* FGroup;
};
