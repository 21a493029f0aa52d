#pragma once
// The score manager: the recorded exam results, filtered by subject and date, counted, ticked and deleted,
// exported as HTML or CSV, and drawn over time against the pass mark.

#include "TfrmBase.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QMenu;
class QPushButton;
class QTableView;
class TScoreChart;
class TScoreGridModel;

class TfrmScoreManage : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmScoreManage(QWidget* owner);

    // Shows the window without blocking, at its design size, centred on its owner.
    void ShowManager();
    void FormShow() override { Reload(); }

    // Handlers, as the window's controls call them.
    void cbbKmChange() { Reload(); }
    void chkCreateTimeClick();
    void sg1CheckBoxChange(int row);
    void mniSelectAllClick();
    void mniSelectInvertClick();
    void mniDeleteClick();
    void btnExportHTMLClick();
    void btnExportCSVClick();

    // Lists the records of the current filters; a failing query leaves the list as it was.
    void Reload();

    TScoreGridModel* gridModel() const { return FModel; }

private:
    void FormCreate();
    QLabel* addLabel(const char* name, const QString& text);

    QLabel* lblTotalCaption;
    QLabel* lblTotal;
    QLabel* lbl4;
    QLabel* lblPass;
    QLabel* lbl6;
    QLabel* lblFail;
    QLabel* lbl8;
    QLabel* lblPassPercent;
    QLabel* lbl2;
    QComboBox* cbbKm;
    QCheckBox* chkCreateTime;
    QDateEdit* edtBeginDate;
    QLabel* lbl5;
    QDateEdit* edtEndDate;
    QPushButton* btnExportCSV;
    QPushButton* btnExportHTML;
    QTableView* sg1;
    QMenu* pmDelete;
    QLabel* lblRecentAverage;
    TScoreChart* chtScores;
    TScoreGridModel* FModel;
};
