#pragma once
// The practice window: the program's main window. It shows one question of the current practice list at a
// time, judges answers, records them, and lists every question of the run in a grid of numbered cells.

#include <QMainWindow>

#include <functional>
#include <map>

class QGroupBox;
class QLabel;
class QMenu;
class QMovie;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QWidget;
class TStringGrid;
class IAnswerSoundPlayer;
class ISpeechVoice;
class QAction;
class QTimer;
class TfrmBigPic;

// The question font and colour as the settings cache holds them.
QFont CachedQuestionFont();
QColor CachedQuestionColour();

class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Builds the list from a statement yielding id and TableName (empty: the bank in sequential order), then
    // selects and shows a question.
    void setStringGridContent(const QString& statement);
    // Reads the entry of a hidden-grid cell into the fields and the current question table.
    void GetCellText(int col, int row);
    // Selects question k in both grids and reads its entry; the caller shows it.
    void MoveFocus(int k);
    // Writes the current bank's title and size into the title line.
    void ShowCartTitle();
    // Remembers the question reached while practising in sequential order.
    void SaveLastTestID();
    // Shows the question of the entry read last.
    void ShowTest();
    // Judges and records one answer value ("A" to "D", "对", "错", or "OK" to confirm a multiple choice).
    void CheckAnswer(const QString& value);
    // Moves to the next (wrapping) or previous question and shows it.
    void StepTest(bool forward);
    // Hands a practice run over to the window: bank title, the list from the statement lines, the mode suffix.
    void StartPractice(const QStringList& statementLines, const QString& suffix);

    void setSoundPlayer(IAnswerSoundPlayer* player) { FSoundPlayer = player; }
    void setVoice(ISpeechVoice* voice) { SpVoice = voice; }
    ISpeechVoice* voice() const { return SpVoice; } // the one speech voice, shared with the voice dialog

    // A window of another part of the program, opened by its menu caption ("题库选择", "全真模拟", ...).
    void RegisterOpener(const QString& caption, std::function<void()> open);

    // Speaks the text, cutting off whatever was being spoken; on failure reading aloud is switched off.
    void ReadTest(const QString& text);
    // Silences the voice at once, dropping whatever is queued.
    void StopReading();
    // Reading aloud switched off because the voice failed (the voice dialog follows it).
    std::function<void()> onReadingSwitchedOff;
    // The remove-when-right flag: a right answer also takes the question out of the wrong-question book.
    void setAutoSetIsWrongFalse(bool on) { FIsAutoSetIsWrongFalse = on; }
    bool autoSetIsWrongFalse() const { return FIsAutoSetIsWrongFalse; }

    // The main menu's command by caption ("顺序练习", "随机练习", ...).
    void MainMenuClick(const QString& caption);

    // Fields of the entry read last.
    int testCount() const { return FTestCount; }
    int index() const { return FIndex; }
    const QString& cellText() const { return FCellText; }
    int testType() const { return FTestType; }
    bool questionShown() const { return FQuestionShown; }

    // Handlers, callable directly.
    void FormShow();
    void btnABCDClick(const QString& caption);
    void btnSelectedOKClick();
    void btnPreClick();
    void btnNextClick();
    void btnSetWrongClick();
    void btnShowAnswerClick();
    void sgShowSelectCell(int col, int row);
    void sgHideSelectCell(int col, int row);
    // Fixed keys: letters in either case, Left and Right. Returns whether the key was taken. A repeated key
    // from holding it down answers nothing.
    bool FormKeyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false);
    void btnReadTestClick();
    void btnReadAnalysisClick();
    void btnListenTestClick();
    void tmrListenTestTimer();
    void LoadSettings();
    void CreateDesktopShortcut();
    void mniSkinClick();
    void QuestionFontClick();
    void btnFontSizeAddClick();
    void btnFontSizeReduceClick();
    void FormResize();
    void imgTestDblClick();
    void tmClearMemoryTimer();
    // The picture box's zone under a point: 0 inside (move), else the edge number (left 1, right 2, top 3,
    // top-left 4, top-right 5, bottom 6, bottom-left 7, bottom-right 8).
    static int PictureZone(int x, int y, int width, int height);
    int skinIndex() const { return FSkinIndex; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void buildMenu();
    void layoutAnswerArea();
    void layoutPicture();
    void setAnalysisShown(bool shown);
    void ApplyQuestionFont();
    void setQuestionColour(const QColor& wanted);
    void setQuestionHint(const QString& hint);
    void keepShownQuestionSelected();
    void SwitchReadingOff();
    void changeFontSize(int delta);
    void SetupVoice();
    void applySkin(int index);
    void speakShown();
    void MyMouseDown(QMouseEvent* event);
    void MyMouseMove(QMouseEvent* event);
    bool pictureEvent(QEvent* event);

    QLabel* lblCarTitle;
    QLabel* lblQuestion;
    QLabel* imgTest;
    QGroupBox* gbAnswerArea;
    QLabel* lbl1;
    QLabel* lbl2;
    QLabel* lblUserAnswer;
    QLabel* lblAnswer;
    QLabel* imgRight;
    QLabel* imgWrong;
    QWidget* GridPanel1;
    QWidget* GridPanel5;
    QWidget* GridPanelABCD;
    QWidget* GridPanelRightWrong;
    QWidget* GridPanel4;
    QPushButton* btnFontSizeReduce;
    QPushButton* btnFontSizeAdd;
    QPushButton* btnListenTest;
    QPushButton* btnSelectedOK;
    QPushButton* btnShowAnswer;
    QPushButton* btnReadAnalysis;
    QPushButton* btnReadTest;
    QPushButton* btnSetWrong;
    QPushButton* btnA;
    QPushButton* btnB;
    QPushButton* btnC;
    QPushButton* btnD;
    QPushButton* btnRight;
    QPushButton* btnWrong;
    QPushButton* btnPre;
    QPushButton* btnNext;
    QSplitter* spl1;
    QWidget* FListArea;
    TStringGrid* sgShow;
    QPlainTextEdit* memAnalysis;
    TStringGrid* sgHide;
    QAction* mniSkin = nullptr;
    QMenu* pmMenu = nullptr;
    QAction* mniTestUpgrade = nullptr;
    QAction* mniTestImport = nullptr;
    QTimer* tmrListenTest;
    QTimer* tmClearMemory;
    TfrmBigPic* frmBigPic = nullptr;
    QMovie* FMovie = nullptr;
    QString FMoviePath;
    std::map<QString, std::function<void()>> FOpeners;

    int FTestCount = 0;
    QString FCellText;
    int FIndex = 0;
    QString FTestID;
    QString FUserAnswer;
    QString FUserScore;
    QString FSpecialID;
    QString FAnswer;
    int FTestType = 0;
    bool FIsAutoSetIsWrongFalse = false;
    bool FShown = false;
    bool FQuestionShown = false; // the entry read last is the question on screen: answers may be taken
    bool FSettingsLoaded = false;
    int FShownIndex = 0; // the number and key of the question on screen
    QString FShownKey;
    QString FQuestionHint;
    QString FPictureNote;
    int FSkinIndex = 1;
    int FMemoryCountdown = 5;
    int FDragZone = -1;
    QPoint FDragStart;
    QRect FDragGeometry;
    IAnswerSoundPlayer* FSoundPlayer = nullptr;
    ISpeechVoice* SpVoice = nullptr;
};
