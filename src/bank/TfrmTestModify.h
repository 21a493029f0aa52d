#pragma once
// The question edit window: one question of a chosen chapter table by its number, written back by "修  改".

#include "SearchEditWindows.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class TTestPictureBox;
class TfrmTestModifySelectChapter;
struct TQuestionTable;

class TfrmTestModify : public TMaintenanceWindow
{
    Q_OBJECT
public:
    explicit TfrmTestModify(QWidget* owner);

    // Shows the question whose number is in the number edit.
    void ShowTest();
    // Writes the shown question back.
    void ModifyTest();
    // Captions the topic boxes with the chapter's topic counts.
    void MyShowSpecialCounter();
    // The chapter dialog's choice: the table to edit, the chapter's name and question count.
    void ChapterChosen(const TQuestionTable& table, const QString& chapterName, const QString& total);

    void btnSelectChapterClick();
    void btnModifyClick() { ModifyTest(); }
    void btnPrevClick();
    void btnNextClick();
    void edtTestIDChange();
    void tmrCleanMsgTimer();
    void mniShowClick();
    void imgTestClick();

    const QString& tableName() const { return FTableName; }
    const QString& viewTableName() const { return FViewTableName; }
    const QString& picPath() const { return FPicPath; }
    TfrmTestModifySelectChapter* chapterDialog() const { return FSelectChapter; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setMessage(const QString& text);
    void setNavigationFromNumber();
    void setNumberText(const QString& text);

    QString FTableName;
    QString FViewTableName;
    QString FPicPath;
    int FTestID = 0;
    QString FPicName;
    QString FLastNumberText = QStringLiteral("1"); // restored when a pasted text is not a number
    int FMsgCountdown = 5;                         // the message timer's tag

    QLineEdit* edtTestID;
    QLabel* lblTotal;
    QLabel* lblChapter;
    QPushButton* btnSelectChapter;
    QCheckBox* chkAutoNext;
    QPlainTextEdit* mmoQuestion;
    QPlainTextEdit* mmoAnalysis;
    QCheckBox* cbOption[4];
    QLineEdit* edOption[4];
    QButtonGroup* FRightWrong;
    QRadioButton* rbtnRight;
    QRadioButton* rbtnWrong;
    QCheckBox* cbSpecial[18]; // A to R
    TTestPictureBox* imgTest;
    QGroupBox* grpMsg;
    QPushButton* btnModify;
    QPushButton* btnPrev;
    QPushButton* btnNext;
    QTimer* tmrCleanMsg;
    TfrmTestModifySelectChapter* FSelectChapter = nullptr;
};
