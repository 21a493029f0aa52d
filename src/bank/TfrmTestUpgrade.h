#pragma once
// The authoring window: questions harvested from a pasted question page into a work grid, corrected by hand
// and saved into a chapter table; a folder of pictures stored into a picture table.

#include "AuthoringWindows.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TStringGrid;

class TfrmTestUpgrade : public TfrmAuthoringBase
{
    Q_OBJECT
public:
    explicit TfrmTestUpgrade(QWidget* owner);

    void FormCreate();
    void btnAnalysisClick();
    void sButton2Click();
    void sgClick();
    void menuNLineClick();
    void menuFirstLineClick();
    void menuLastLineClick();
    void btnSaveKm1Click();
    void btnSaveKm4Click();
    void btnInportPicKm1Click();
    void btnInportPicKm4Click();

    // The chapter table the last save wrote to.
    const QString& tableName() const { return FTableName; }

private:
    void saveRows(int subject, QComboBox* chapters, QLineEdit* begin, QLineEdit* end);
    void storePictures(QLineEdit* folder, const QString& table);
    void selectRow(int row);

    QTabWidget* sPageControl1;
    QComboBox* cbKm1;
    QComboBox* cbKm4;
    QLineEdit* edtBeginKm1;
    QLineEdit* edtEndKm1;
    QLineEdit* edtBeginKm4;
    QLineEdit* edtEndKm4;
    QLineEdit* edtPicKm1;
    QLineEdit* edtPicKm4;
    QPushButton* btnMsg;
    QPlainTextEdit* memHtml;
    QPlainTextEdit* memView;
    TStringGrid* sg;
    QMenu* popGo;
    QString FTableName;
    bool FRunning = false;
};
