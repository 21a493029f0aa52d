#include "TfrmExam.h"

#include "AnswerRules.h"
#include "Banks.h"
#include "BaseHelper.h"
#include "Chrome.h"
#include "DriverHelper.h"
#include "ExamPictures.h"
#include "ExamScoring.h"
#include "QuestionList.h"
#include "Settings.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TStringGrid.h"
#include "TfrmBigPic.h"
#include "TfrmMain.h"
#include "TfrmScore.h"
#include "TfrmSubmit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

constexpr int kPanelWidth = 1000;
constexpr int kPanelHeight = 700;

QGroupBox* groupBox(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    // Captions in small bold red; the children set their own fonts and colours.
    box->setStyleSheet(QStringLiteral("QGroupBox#%1 { font: bold 11px 'Tahoma'; color: red; margin-top: 7px;"
                                      " border: 1px solid #9aa9b0; border-radius: 3px; }"
                                      "QGroupBox#%1::title { subcontrol-origin: margin; left: 8px; padding: 0 2px; }")
                           .arg(QLatin1String(name)));
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QFont& font, const QPoint& at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setFont(font);
    l->move(at);
    l->adjustSize();
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& place, const QFont& font)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setFont(font);
    // Reached with Tab, so the paper can be handed in from the keyboard; a mouse click leaves the focus where
    // it was. The answer keys reach the window first whatever has the focus.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// A label whose text a screen reader hears after a caption ("剩余时间 44:59").
void setSpokenText(QLabel* label, const QString& caption, const QString& text)
{
    label->setText(text);
    label->setAccessibleName(text.isEmpty() ? caption : caption + QLatin1Char(' ') + text);
}

} // namespace

TfrmExam::TfrmExam(TfrmMain& main, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowMaximizeButtonHint),
      FMain(main)
{
    setObjectName(QStringLiteral("frmExam"));
    setWindowTitle(QStringLiteral("驾驶理论考试系统"));
    buildControls();
    resize(999, 708);
    tmTimeout = new QTimer(this);
    tmTimeout->setObjectName(QStringLiteral("tmTimeout"));
    tmTimeout->setInterval(1000);
    ConnectGuarded(tmTimeout, &QTimer::timeout, this, [this] { tmTimeoutTimer(); });
    qApp->installEventFilter(this);
}

TfrmExam::~TfrmExam()
{
    qApp->removeEventFilter(this);
}

void TfrmExam::buildControls()
{
    pnlContainer = new QWidget(this);
    pnlContainer->setObjectName(QStringLiteral("pnlContainer"));
    pnlContainer->setGeometry(0, 0, kPanelWidth, kPanelHeight);
    // The exam hall keeps its light face in every skin, so its text stays dark (the skin's may be white).
    pnlContainer->setStyleSheet(QStringLiteral("QLabel { color: black; }"));

    grpExamRoom = groupBox(pnlContainer, "grpExamRoom", Settings().ExamRoom, {4, 2, 127, 71});
    lblExamNO = new QLabel(grpExamRoom);
    lblExamNO->setObjectName(QStringLiteral("lblExamNO"));
    lblExamNO->setFont(ExamFont(16, true));
    lblExamNO->setAlignment(Qt::AlignCenter);
    lblExamNO->setGeometry(2, 14, 123, 55);

    grp6 = groupBox(pnlContainer, "grp6", QStringLiteral("考生信息"), {4, 85, 127, 284});
    img1 = PictureLabel(grp6, "img1", QStringLiteral("photo"), {15, 30, 98, 120}, QStringLiteral("考生照片"));
    const QFont small = ExamFont(12);
    lbl3 = label(grp6, "lbl3",
                 QStringLiteral("考生姓名：\n性      别：× ×\n考试科目：× × ×\n考试车型：× ×\n考试原因：× × ×"), small,
                 {14, 184});
    // The name follows the first line's caption exactly.
    lblRealName = label(grp6, "lblRealName", QStringLiteral("青禾软件"), small,
                        {14 + lbl3->fontMetrics().horizontalAdvance(QStringLiteral("考生姓名：")), 184});

    grpQuestion = groupBox(pnlContainer, "grpQuestion", QStringLiteral("考试题目"), {135, 1, 859, 368});
    lblQuestion = new QLabel(grpQuestion);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setFont(ExamFont(23));
    lblQuestion->setWordWrap(true);
    lblQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text fills the box above the answer row, clear of the buttons.
    lblQuestion->setGeometry(8, 18, 843, 292);
    imgTest = new QLabel(grpQuestion);
    imgTest->setObjectName(QStringLiteral("imgTest"));
    imgTest->setGeometry(621, 68, 236, 197);
    imgTest->setScaledContents(true);
    imgTest->setCursor(Qt::PointingHandCursor);
    imgTest->setAccessibleName(QStringLiteral("试题图片，单击查看原图"));
    imgTest->setToolTip(QStringLiteral("单击查看图片原图"));
    imgTest->installEventFilter(this);
    imgTest->hide();

    const QFont caption17 = ExamFont(17, true);
    lblUserAnswerCaption =
        label(grpQuestion, "lblUserAnswerCaption", QStringLiteral("您的答案："), caption17, {8, 336});
    lblUserAnswer = label(grpQuestion, "lblUserAnswer", QString(), ExamFont(20, true), {105, 333});
    lblUserAnswer->resize(200, 28);
    PinTextColour(lblUserAnswer, Qt::red);
    setSpokenText(lblUserAnswer, QStringLiteral("您的答案"), QString());
    lbl1 = label(grpQuestion, "lbl1", QStringLiteral("选择："), caption17, {324, 336});
    const QFont answer20 = ExamFont(20, true);
    btnA = button(grpQuestion, "btnA", QStringLiteral("A"), {378, 319, 55, 40}, answer20);
    btnB = button(grpQuestion, "btnB", QStringLiteral("B"), {439, 319, 55, 40}, answer20);
    btnC = button(grpQuestion, "btnC", QStringLiteral("C"), {500, 319, 55, 40}, answer20);
    btnD = button(grpQuestion, "btnD", QStringLiteral("D"), {561, 319, 55, 40}, answer20);
    btnRight = button(grpQuestion, "btnRight", QStringLiteral("√"), {378, 319, 55, 40}, answer20);
    btnWrong = button(grpQuestion, "btnWrong", QStringLiteral("X"), {439, 319, 55, 40}, answer20);
    btnRight->setAccessibleName(QStringLiteral("对"));
    btnWrong->setAccessibleName(QStringLiteral("错"));
    btnSelectedOK =
        button(grpQuestion, "btnSelectedOK", QStringLiteral("选好了"), {621, 319, 64, 40}, ExamFont(14, true));
    for (QPushButton* b : {btnA, btnB, btnC, btnD, btnRight, btnWrong, btnSelectedOK}) {
        b->hide();
        MarkAnswerButton(b); // blue like the practice window's, the skins' answer colour on their faces
    }

    grp2 = groupBox(pnlContainer, "grp2", QStringLiteral("剩余时间"), {4, 378, 127, 56});
    lblTimeout = new QLabel(grp2);
    lblTimeout->setObjectName(QStringLiteral("lblTimeout"));
    lblTimeout->setFont(ExamFont(24, true));
    lblTimeout->setAlignment(Qt::AlignCenter);
    lblTimeout->setGeometry(2, 13, 123, 41);
    PinTextColour(lblTimeout, Qt::red);
    setSpokenText(lblTimeout, QStringLiteral("剩余时间"), kExamTime);

    grp3 = groupBox(pnlContainer, "grp3", QStringLiteral("提示信息"), {135, 378, 306, 56});
    lblMsg = label(grp3, "lblMsg", QString(), ExamFont(12), {12, 24});
    lblMsg->resize(290, 20);
    lblMsg->setAccessibleName(QStringLiteral("提示信息"));
    lblAnswerCaption = label(grp3, "lblAnswerCaption", QStringLiteral("正确答案："), caption17, {9, 21});
    lblAnswer = label(grp3, "lblAnswer", QString(), caption17, {106, 21});
    lblAnswer->resize(190, 24);
    PinTextColour(lblAnswer, QColor(0, 128, 0));
    setSpokenText(lblAnswer, QStringLiteral("正确答案"), QString());
    lblAnswerCaption->hide();
    lblAnswer->hide();

    btnPre = button(pnlContainer, "btnPre", QStringLiteral("上一题"), {514, 388, 88, 45}, caption17);
    btnNext = button(pnlContainer, "btnNext", QStringLiteral("下一题"), {609, 388, 88, 45}, caption17);
    btnSubmit = button(pnlContainer, "btnSubmit", QStringLiteral("交卷"), {703, 388, 88, 45}, caption17);
    lblScore = label(pnlContainer, "lblScore", QStringLiteral("得分：0分"), ExamFont(27, true), {822, 394});
    lblScore->resize(176, 36);
    PinTextColour(lblScore, Qt::red);
    lblScore->hide();

    grp1 = groupBox(pnlContainer, "grp1", QStringLiteral("答题信息"), {4, 440, 990, 253});
    sgShow = new TStringGrid(grp1, kListColumns, 1);
    sgShow->setObjectName(QStringLiteral("sgShow"));
    sgShow->setAccessibleName(QStringLiteral("答题信息"));
    sgShow->setGeometry(6, 16, 978, 231);
    sgShow->setFont(ExamFont(15));
    sgShow->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgShow->horizontalHeader()->setDefaultSectionSize(45);
    sgShow->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    sgShow->verticalHeader()->setDefaultSectionSize(45);
    sgShow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgShow->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgShow->setShowGrid(true);
    sgShow->setStyleSheet(QStringLiteral("QTableView#sgShow { background: white; color: black; }"));
    sgHide = new TStringGrid(this, kListColumns, 1);
    sgHide->setObjectName(QStringLiteral("sgHide"));
    sgHide->setAccessibleName(QStringLiteral("试卷"));
    sgHide->hide();
    sgShow->setItemDelegate(new TQuestionCellDelegate(*sgHide, sgShow));

    ConnectListSelection(*sgShow, *sgHide, this, [this](int col, int row) { sgHideSelectCell(col, row); });

    const QList<std::pair<QPushButton*, QString>> answers = {
        {btnA, QStringLiteral("A")},          {btnB, QStringLiteral("B")},      {btnC, QStringLiteral("C")},
        {btnD, QStringLiteral("D")},          {btnRight, QStringLiteral("对")}, {btnWrong, QStringLiteral("错")},
        {btnSelectedOK, QStringLiteral("OK")}};
    for (const auto& [b, value] : answers)
        ConnectGuarded(b, &QPushButton::clicked, this, [this, value = value] { CheckAnswer(value); });
    ConnectGuarded(btnPre, &QPushButton::clicked, this, [this] { btnPreClick(); });
    ConnectGuarded(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    ConnectGuarded(btnSubmit, &QPushButton::clicked, this, [this] { btnSubmitClick(); });
}

// ---- the window ----------------------------------------------------------------------------------------------

void TfrmExam::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) // not when the window only comes back from being minimised
        Guarded([this] { FormShow(); });
}

void TfrmExam::FormShow()
{
    lblScore->hide();
    setClock(kExamTime);
    tmTimeout->start();
    btnSubmit->setText(QStringLiteral("交卷"));
    grpExamRoom->setTitle(Settings().ExamRoom);
    lblExamNO->setText(Settings().ExamNO);
    FSubmitted = false;
    if (frmScore)
        frmScore->hide(); // the last paper's result goes with it
}

void TfrmExam::closeEvent(QCloseEvent* event)
{
    // Closing abandons the paper: nothing is recorded.
    tmTimeout->stop();
    FMain.StopReading();
    QWidget::closeEvent(event);
}

void TfrmExam::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Guarded([this] { FormResize(); });
}

void TfrmExam::FormResize()
{
    // The panel stays centred; a window smaller than the panel keeps its top-left corner in view.
    const int left = int(std::ceil((width() - kPanelWidth) / 2.0));
    const int top = int(std::ceil((height() - kPanelHeight) / 2.0)) - 5;
    pnlContainer->move(qMax(0, left), qMax(0, top));
    // Equal columns across the grid; the last one takes the odd pixels so no strip is left over.
    const int width = sgShow->viewport()->width();
    const int column = qMax(20, width / kListColumns);
    for (int c = 0; c < kListColumns; ++c)
        sgShow->setColumnWidth(c, c + 1 < kListColumns ? column : qMax(column, width - column * (kListColumns - 1)));
}

bool TfrmExam::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgTest && event->type() == QEvent::MouseButtonPress) {
        Guarded([this] { imgTestClick(); });
        return true;
    }
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // The window sees its keys before the focused control, but not under a modal window.
        auto* widget = static_cast<QWidget*>(watched);
        if ((widget == this || isAncestorOf(widget)) && !QApplication::activeModalWidget()) {
            auto* key = static_cast<QKeyEvent*>(event);
            bool taken = false;
            Guarded([&] { taken = FormKeyPress(key->key(), key->modifiers()); });
            if (taken)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmExam::setClock(const QString& text)
{
    setSpokenText(lblTimeout, QStringLiteral("剩余时间"), text);
}

// ---- the paper -----------------------------------------------------------------------------------------------

void TfrmExam::setStringGridContent(const QString& statement)
{
    QString s = statement;
    if (s.trimmed().isEmpty())
        s = QStringLiteral(" select id, TableName ") + QStringLiteral(" from ") +
            CheckedName(CurrentBank().practiceView) + QStringLiteral(" order by ChapterID asc, id asc ");
    auto rows = QueryTable(s, kDatabaseFile); // a failure leaves the old paper as it was
    FTestCount = rows->rowCount();
    FIndex = FillQuestionGrids(*sgShow, *sgHide, *rows);
    FCellText.clear();
    FormResize();
    MoveFocus(1);
    ShowTest();
}

void TfrmExam::GetCellText(int col, int row)
{
    FCellText = sgHide->Cells(col, row);
    if (FCellText.isEmpty())
        return;
    const TListEntry e = ParseEntry(FCellText);
    FIndex = e.index;
    FTestID = e.id;
    FUserAnswer = e.answer;
    FUserScore = e.state;
    FTableName = e.table;
}

void TfrmExam::MoveFocus(int k)
{
    SelectListCell(*sgShow, *sgHide, k);
    GetCellText(ListColumn(qMax(1, k)), ListRow(qMax(1, k)));
}

void TfrmExam::sgHideSelectCell(int col, int row)
{
    GetCellText(col, row);
    ShowTest();
}

void TfrmExam::ShowTest()
{
    if (FCellText.trimmed().isEmpty())
        return;
    bool isNumber = false;
    FTestID.toLongLong(&isNumber);
    if (!isNumber)
        return;
    auto q = QueryTable(SqlText({QStringLiteral(" select * "), QStringLiteral(" from ") + CheckedName(FTableName),
                                 QStringLiteral(" where id = ") + FTestID}),
                        kDatabaseFile);
    if (q->rowCount() == 0)
        return;

    lblUserAnswer->clear();
    for (QPushButton* b : {btnA, btnB, btnC, btnD, btnRight, btnWrong, btnSelectedOK})
        b->hide();

    auto field = [&](const char* name) { return q->fieldAsString(QLatin1String(name)); };
    FSpecialID = field("SpecialID");
    FAnswer = field("Answer");
    const QChar kind = QuestionKind(FSpecialID);
    QString text = QString::number(FIndex) + QStringLiteral(". ") + field("Question") + QStringLiteral("\n\n");
    if (kind != QLatin1Char('E'))
        text += QStringLiteral("A. ") + field("OptionA") + QLatin1Char('\n') + QStringLiteral("B. ") +
                field("OptionB") + QLatin1Char('\n') + QStringLiteral("C. ") + field("OptionC") + QLatin1Char('\n') +
                QStringLiteral("D. ") + field("OptionD");
    lblQuestion->setText(text);
    if (Settings().IsOpenRead)
        FMain.ReadTest(text);

    const bool open = FUserScore == QLatin1String("-1");
    switch (const int type = TestTypeOf(kind)) {
    case 1:
    case 2:
        FTestType = type;
        for (QPushButton* b : {btnA, btnB, btnC, btnD}) {
            b->show();
            b->setEnabled(open);
        }
        btnSelectedOK->setVisible(type == 2);
        lblMsg->setText(type == 1 ? QStringLiteral("单选题，请在备选答案中选择您认为正确的答案！")
                                  : QStringLiteral("多选题，请在备选答案中选择您认为正确的答案！"));
        break;
    case 3:
        FTestType = type;
        for (QPushButton* b : {btnRight, btnWrong}) {
            b->show();
            b->setEnabled(open);
        }
        lblMsg->setText(QStringLiteral("判断题，请判断对错！"));
        break;
    default:
        break; // no kind letter: no buttons, the keys keep the previous type
    }

    showPicture(field("PicName"));

    setSpokenText(lblAnswer, QStringLiteral("正确答案"), FAnswer);
    setSpokenText(lblUserAnswer, QStringLiteral("您的答案"), FUserAnswer);
    const bool answered = !FUserAnswer.isEmpty();
    lblMsg->setVisible(!answered);
    lblAnswerCaption->setVisible(answered);
    lblAnswer->setVisible(answered);
}

void TfrmExam::showPicture(const QString& picName)
{
    if (FMovie) {
        imgTest->setMovie(nullptr);
        delete FMovie;
        FMovie = nullptr;
    }
    FMoviePath.clear();
    imgTest->clear();
    const QString upper = picName.toUpper();
    const QString path = CurrentBank().picFolder + picName;
    bool shown = false;
    if (!picName.isEmpty() && upper.contains(QLatin1String("JPG")) && QFileInfo::exists(path)) {
        QPixmap pixmap;
        shown = pixmap.load(path, "JPEG");
        if (shown)
            imgTest->setPixmap(pixmap);
    } else if (!picName.isEmpty() && upper.contains(QLatin1String("GIF")) && QFileInfo::exists(path)) {
        FMovie = new QMovie(path, "GIF", this);
        shown = FMovie->isValid();
        if (shown) {
            imgTest->setMovie(FMovie);
            FMovie->start();
            FMoviePath = path;
        } else {
            delete FMovie; // an unreadable file: nothing for the full-size window to open either
            FMovie = nullptr;
        }
    }
    imgTest->setVisible(shown); // a missing or unreadable picture hides the box
    // The text keeps clear of the picture.
    lblQuestion->setContentsMargins(0, 0, shown ? lblQuestion->width() - (imgTest->x() - lblQuestion->x()) + 6 : 0, 0);
}

// ---- answering and moving -------------------------------------------------------------------------------------

void TfrmExam::CheckAnswer(const QString& value)
{
    if (FCellText.isEmpty())
        return; // no question on view (an empty paper)
    const QChar kind = QuestionKind(FSpecialID);
    const bool multiple = kind == QLatin1Char('D');
    lblUserAnswer->setText(multiple ? AssembleMultiple(lblUserAnswer->text(), value) : value);
    if (multiple && value != QLatin1String("OK"))
        return; // a multiple-choice answer is recorded only when confirmed

    const QString oldAnswer = QLatin1Char('[') + FUserAnswer + QLatin1Char(']');
    const QString oldState = QStringLiteral("【") + FUserScore + QStringLiteral("】");
    const QString newAnswer = QLatin1Char('[') + lblUserAnswer->text() + QLatin1Char(']');
    QString newState;
    if (lblUserAnswer->text() == lblAnswer->text()) {
        newState = QStringLiteral("【%1】").arg(RightStateForBank(CurrentBank().number));
        SetDid(FTestID, FTableName);
    } else {
        newState = QStringLiteral("【0】");
        RecordWrongAnswer(FTestID, FTableName);
    }
    setSpokenText(lblUserAnswer, QStringLiteral("您的答案"), lblUserAnswer->text());
    FCellText = ReplaceFirst(ReplaceFirst(FCellText, oldAnswer, newAnswer), oldState, newState);
    const QModelIndex cell = sgHide->currentIndex();
    sgHide->setCells(cell.column(), cell.row(), FCellText);

    if (Settings().AutoNext)
        btnNextClick();
    const QModelIndex now = sgHide->currentIndex();
    GetCellText(now.column(), now.row());
    sgShow->viewport()->update();
}

void TfrmExam::btnNextClick()
{
    if (FCellText.isEmpty()) {
        MoveFocus(1);
    } else {
        FIndex = FIndex < FTestCount ? FIndex + 1 : 1;
        MoveFocus(FIndex);
    }
    ShowTest();
}

void TfrmExam::btnPreClick()
{
    if (FCellText.isEmpty()) {
        MoveFocus(1);
    } else {
        FIndex = FIndex > 1 ? FIndex - 1 : 1;
        MoveFocus(FIndex);
    }
    ShowTest();
}

bool TfrmExam::FormKeyPress(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key == Qt::Key_Left) {
        btnPreClick();
        return true;
    }
    if (key == Qt::Key_Right) {
        btnNextClick();
        return true;
    }
    const QString value = ExamKeyValue(key, FTestType);
    if (value.isEmpty())
        return false;
    CheckAnswer(value); // whatever the buttons' state: the keys can change a recorded answer
    return true;
}

void TfrmExam::imgTestClick()
{
    if (!frmBigPic)
        frmBigPic = new TfrmBigPic(this);
    if (!FMovie && imgTest->pixmap().isNull())
        return;
    frmBigPic->showPicture(FMovie ? QPixmap() : imgTest->pixmap(), FMoviePath);
}

// ---- the clock and handing in -----------------------------------------------------------------------------------

void TfrmExam::tmTimeoutTimer()
{
    setClock(CountDown(lblTimeout->text()));
    if (lblTimeout->text() != QLatin1String("00:00"))
        return;
    SubmitPaper();
    tmTimeout->stop();
    ShowTip(QStringLiteral("考试时间结束，已自动交卷"));
}

void TfrmExam::btnSubmitClick()
{
    if (btnSubmit->text() == QStringLiteral("重新考试")) {
        close();
        return;
    }
    if (!frmSubmit)
        frmSubmit = new TfrmSubmit(FMain, *this);
    frmSubmit->ShowModal();
}

void TfrmExam::SubmitPaper()
{
    // The hand-in question may still be open when the clock hands the paper in: it has nothing left to ask.
    if (frmSubmit && frmSubmit->isVisible())
        frmSubmit->close();
    if (FSubmitted)
        return; // recorded already; answering on changes the question tables only
    FSubmitted = true;
    if (Settings().IsOpenRead)
        FMain.StopReading();

    // Read every entry into a list of its own; the selected question's fields stay as they are. No events run
    // during the walk, so the clock cannot hand the paper in a second time half-way.
    QStringList entries;
    for (int col = 0; col < sgHide->ColCount(); ++col)
        for (int row = 0; row < sgHide->RowCount(); ++row)
            entries << sgHide->Cells(col, row);
    const TPaperScore score = ScorePaper(entries);
    lblScore->setText(QStringLiteral("得分：") + QString::number(score.score) + QStringLiteral("分"));
    lblScore->show();

    const QString percent = RightPercentText(score.right, FTestCount);
    try {
        ExecInsert(ScoreInsertStatement(CurrentBank().number, score, percent, QDateTime::currentDateTime()),
                   kDatabaseFile);
    } catch (const SqliteError& e) {
        ShowPlainMessage(e.message()); // the paper still counts as handed in, and the result is shown
    }

    if (!frmScore)
        frmScore = new TfrmScore(FMain, this);
    frmScore->ShowResult(ScoreMessage(score.score));
    tmTimeout->stop();
    btnSubmit->setText(QStringLiteral("重新考试"));
}
