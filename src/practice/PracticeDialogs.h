#pragma once
// The dialogs that choose what to practise: bank, chapters, topics, the wrong-question book and the
// questions not yet done. Each is created once, modeless, hidden on close.

#include "TfrmBase.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;
class TfrmMain;

// Registers the five dialogs with the practice window's menu, each created on first use.
void RegisterPracticeDialogs(TfrmMain& main);

class TfrmCar : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmCar(TfrmMain& main);
    void FormShow() override;
    void btnOrderClick();
    void btnRandomClick();

private:
    void start(bool sequential);
    TfrmMain& FMain;
    QGroupBox* rg1;
    QVBoxLayout* FItems;
    QButtonGroup* FGroup;
};

// Chapter and topic practice share their look: a check list and the two order buttons.
class TfrmCheckListPractice : public TfrmBase
{
    Q_OBJECT
public:
    TfrmCheckListPractice(TfrmMain& main, const QString& caption, bool topics);
    void FormShow() override;
    void btnOrderClick() { start(true); }
    void btnRandomClick() { start(false); }

private:
    void start(bool sequential);
    void fitTopicColumns();
    TfrmMain& FMain;
    bool FTopics;
    QListWidget* lst1;
};

class TfrmChapter : public TfrmCheckListPractice
{
    Q_OBJECT
public:
    explicit TfrmChapter(TfrmMain& main);
};

class TfrmSpecial : public TfrmCheckListPractice
{
    Q_OBJECT
public:
    explicit TfrmSpecial(TfrmMain& main);
};

class TfrmWrong : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmWrong(TfrmMain& main);
    void FormShow() override;
    void btnClearWrongTimesZeroClick();
    void btnClearClick();
    void btnOrderClick() { start(true); }
    void btnRandomClick() { start(false); }

private:
    void start(bool sequential);
    TfrmMain& FMain;
    QCheckBox* cbAutoSetIsWrongFalse;
    QLabel* lblMsg;
};

class TfrmUndo : public TfrmBase
{
    Q_OBJECT
public:
    explicit TfrmUndo(TfrmMain& main);
    void btnResetClick();
    void btnOrderClick() { start(true); }
    void btnRandomClick() { start(false); }

private:
    void start(bool sequential);
    TfrmMain& FMain;
};
