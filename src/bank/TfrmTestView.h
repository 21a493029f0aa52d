#pragma once
// The view window: one listed question in full (chapter, question, answer, options, analysis, picture), with
// previous and next stepping through the search window's result list.

#include "SearchEditWindows.h"

class QLabel;
class QPushButton;
class QScrollArea;
class TTestPictureBox;
class TfrmTestSearch;

class TfrmTestView : public TMaintenanceWindow
{
    Q_OBJECT
public:
    explicit TfrmTestView(TfrmTestSearch& search);

    // Fills the window with the question (its id and table as listed); does not show it.
    void ShowTestView(const QString& aTestID, const QString& aTableName);
    void btnPrevClick();
    void btnNextClick();
    void imgTestClick();

    void setTestCount(int count) { fTestCount = count; }
    void setCurrentRow(int row) { fCurrentRow = row; }
    int testCount() const { return fTestCount; }
    int currentRow() const { return fCurrentRow; }

private:
    TfrmTestSearch& FSearch;
    int fTestCount = 0;
    int fCurrentRow = 0;
    QLabel* lblMsg;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QScrollArea* sScrollBox1;
    QLabel* lblTest;
    TTestPictureBox* imgTest;
};
