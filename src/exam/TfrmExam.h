#pragma once
// The exam window: one paper at a time, one question on view, answers by button or fixed key, each answer
// marked at once in the answer grid, and a 45-minute clock that hands the paper in by itself.

#include <QWidget>

class QGroupBox;
class QLabel;
class QMovie;
class QPushButton;
class QTimer;
class TStringGrid;
class TfrmBigPic;
class TfrmMain;
class TfrmScore;
class TfrmSubmit;

class TfrmExam : public QWidget
{
    Q_OBJECT
public:
    TfrmExam(TfrmMain& main, QWidget* owner);
    ~TfrmExam() override;

    // Builds the paper from a statement yielding id and TableName (empty: the whole bank in chapter order),
    // then selects and shows question 1.
    void setStringGridContent(const QString& statement);
    // Scores the paper, records it once, and shows the result.
    void SubmitPaper();
    // Starts the paper on view: clock at 45:00 and running, score hidden, hand-in button ready. Runs whenever
    // the window becomes visible, and again when a new paper is loaded into a window already on view.
    void FormShow();

    // Handlers, callable directly.
    void tmTimeoutTimer();
    void btnNextClick();
    void btnPreClick();
    void btnSubmitClick();
    void imgTestClick();
    void sgHideSelectCell(int col, int row);
    // Records an answer value: "A" to "D", "对", "错", or "OK" to confirm a multiple choice.
    void CheckAnswer(const QString& value);
    // The fixed keys: Left, Right and the answer letters in either case. Returns whether the key was taken.
    bool FormKeyPress(int key, Qt::KeyboardModifiers modifiers);

    int testCount() const { return FTestCount; }
    int index() const { return FIndex; }
    bool submitted() const { return FSubmitted; }
    TfrmSubmit* submitWindow() const { return frmSubmit; }
    TfrmScore* scoreWindow() const { return frmScore; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void GetCellText(int col, int row);
    void MoveFocus(int k);
    void ShowTest();
    void showPicture(const QString& picName);
    void FormResize();
    void setClock(const QString& text);

    TfrmMain& FMain;
    QWidget* pnlContainer;
    QGroupBox* grpExamRoom;
    QLabel* lblExamNO;
    QGroupBox* grp6;
    QLabel* img1;
    QLabel* lbl3;
    QLabel* lblRealName;
    QGroupBox* grpQuestion;
    QLabel* lblQuestion;
    QLabel* imgTest;
    QLabel* lblUserAnswerCaption;
    QLabel* lblUserAnswer;
    QLabel* lbl1;
    QPushButton* btnA;
    QPushButton* btnB;
    QPushButton* btnC;
    QPushButton* btnD;
    QPushButton* btnRight;
    QPushButton* btnWrong;
    QPushButton* btnSelectedOK;
    QGroupBox* grp2;
    QLabel* lblTimeout;
    QGroupBox* grp3;
    QLabel* lblMsg;
    QLabel* lblAnswerCaption;
    QLabel* lblAnswer;
    QPushButton* btnPre;
    QPushButton* btnNext;
    QPushButton* btnSubmit;
    QLabel* lblScore;
    QGroupBox* grp1;
    TStringGrid* sgShow;
    TStringGrid* sgHide;
    QTimer* tmTimeout;
    TfrmBigPic* frmBigPic = nullptr;
    TfrmSubmit* frmSubmit = nullptr;
    TfrmScore* frmScore = nullptr;
    QMovie* FMovie = nullptr;
    QString FMoviePath;

    int FTestCount = 0;
    QString FCellText;
    int FIndex = 0;
    QString FTestID;
    QString FUserAnswer;
    QString FUserScore;
    QString FSpecialID;
    QString FAnswer;
    int FTestType = 0;
    // The question table of the entry read last. The exam keeps its own, so that the practice window's
    // current question (and the table its next answer is recorded in) is never changed behind its back.
    QString FTableName;
    // Set when the paper has been scored; a paper is recorded once whatever submits it.
    bool FSubmitted = false;
};
