#pragma once
// The import window: questions from a workbook sheet into the temporary question tables, and the pictures
// those questions name into the picture tables.

#include "AuthoringWindows.h"

#include <QStringList>

class QLabel;
class QLineEdit;

// Statement lines of the spreadsheet import.
QStringList ImportQuestionLines(const QString& table, const QStringList& cells);
QStringList ImportPictureNamesLines(const QString& pictureTable, const QString& tempTable);

// The ten columns taken from a sheet, in statement order.
const QStringList& ImportColumns();

class TfrmTestImport : public TfrmAuthoringBase
{
    Q_OBJECT
public:
    explicit TfrmTestImport(QWidget* owner);

    void btnStopClick() { FStop = true; }
    void btnViewClick();
    void btnImport1Click();
    void btnImport4Click();
    void btnImportPic1Click();
    void btnImportPic4Click();
    void btnImportAllClick();

    // The routines; false when one ended on a failure it has reported.
    bool ImportQuestions(const QString& table);
    bool ImportPictures(const QString& tempTable, const QString& pictureTable, const QString& folderName);

private:
    // Runs the routines in order unless one of the window's loops is already running.
    void run(const QList<std::function<bool()>>& routines);
    void setCounters(int total, int success);

    QLabel* lbl1;
    QLabel* lblTotal;
    QLabel* lblSuccess;
    QLabel* lblLess;
    QLineEdit* edtExcel;
    QString FDialogFileName;
    bool FStop = false;
    bool FRunning = false;
};
