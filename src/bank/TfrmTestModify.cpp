#include "TfrmTestModify.h"

#include "Banks.h"
#include "BaseHelper.h"
#include "Dialogs.h"
#include "DriverHelper.h"
#include "ModifyStatements.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TestPictureBox.h"
#include "TfrmTestModifySelectChapter.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPlainTextEdit* memo(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setFont(TahomaFont(19));
    QPalette p = m->palette();
    p.setColor(QPalette::Text, Qt::black);
    m->setPalette(p);
    return m;
}

QGroupBox* wrapped(QWidget* parent, const char* name, const char* caption, QWidget* inside)
{
    auto* g = new QGroupBox(QString::fromUtf8(caption), parent);
    g->setObjectName(QLatin1String(name));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(6, 4, 6, 6);
    l->addWidget(inside);
    return g;
}

const char* const kTopicCaptions[18] = {"A.文字题",   "B.图片题", "C.单选题", "D.多选题", "E.判断题", "F.选对的题",
                                        "G.选错的题", "H.手势题", "I.信号灯", "J.罚款题", "K.距离题", "L.速度题",
                                        "M.记分题",   "N.时间题", "O.标志题", "P.酒驾题", "Q.动画题", "R.灯光题"};

// A plain file name, with a picture's extension, inside the picture folder: only such a file is handed to the
// desktop, so a crafted name can never open something else.
bool IsOpenablePicture(const QString& folder, const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.startsWith(QLatin1Char('.')))
        return false;
    const QFileInfo file(folder + name);
    const QString suffix = file.suffix().toLower();
    return file.isFile() &&
           (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") || suffix == QLatin1String("gif"));
}

} // namespace

TfrmTestModify::TfrmTestModify(QWidget* owner) : TMaintenanceWindow(owner)
{
    setObjectName(QStringLiteral("frmTestModify"));
    setWindowTitle(QStringLiteral("修改试题"));
    setFont(TahomaFont(14));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);

    // Top strip: number, count, chapter, chapter button, automatic next.
    auto* grp4 = new QGroupBox(this);
    grp4->setObjectName(QStringLiteral("grp4"));
    auto* strip = new QHBoxLayout(grp4);
    strip->setContentsMargins(8, 4, 8, 4);
    strip->addWidget(new QLabel(QStringLiteral("题号:"), grp4));
    edtTestID = new QLineEdit(QStringLiteral("1"), grp4);
    edtTestID->setObjectName(QStringLiteral("edtTestID"));
    edtTestID->setAccessibleName(QStringLiteral("题号"));
    edtTestID->setAlignment(Qt::AlignCenter);
    edtTestID->setFont(TahomaFont(16, true));
    edtTestID->setFixedWidth(90);
    edtTestID->setEnabled(false);
    edtTestID->setAttribute(Qt::WA_InputMethodEnabled, false); // digits only, no composed input
    edtTestID->installEventFilter(this);
    strip->addWidget(edtTestID);
    strip->addWidget(new QLabel(QStringLiteral("/"), grp4));
    lblTotal = new QLabel(QStringLiteral("100"), grp4);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    strip->addWidget(lblTotal);
    strip->addSpacing(30);
    lblChapter = new QLabel(QStringLiteral("当前章节: （未选择）"), grp4);
    lblChapter->setObjectName(QStringLiteral("lblChapter"));
    strip->addWidget(lblChapter);
    strip->addSpacing(20);
    btnSelectChapter = new QPushButton(QStringLiteral("选择修改章节"), grp4);
    btnSelectChapter->setObjectName(QStringLiteral("btnSelectChapter"));
    btnSelectChapter->setAutoDefault(false);
    strip->addWidget(btnSelectChapter);
    strip->addSpacing(20);
    chkAutoNext = new QCheckBox(QStringLiteral("修改成功显示下一题"), grp4);
    chkAutoNext->setObjectName(QStringLiteral("chkAutoNext"));
    strip->addWidget(chkAutoNext);
    strip->addStretch();
    layout->addWidget(grp4);

    // Question and analysis, sized against each other by the splitter.
    mmoQuestion = memo(this, "mmoQuestion");
    mmoAnalysis = memo(this, "mmoAnalysis");
    auto* spltr1 = new QSplitter(Qt::Vertical, this);
    spltr1->setObjectName(QStringLiteral("spltr1"));
    spltr1->addWidget(wrapped(spltr1, "grp2", "试题提问", mmoQuestion));
    spltr1->addWidget(wrapped(spltr1, "grp3", "试题分析", mmoAnalysis));
    spltr1->setStretchFactor(0, 1);
    spltr1->setStretchFactor(1, 2);
    spltr1->setChildrenCollapsible(false);
    layout->addWidget(spltr1, 1);

    // Options with their right-answer boxes, then true and false.
    auto* gbOption = new QGroupBox(QStringLiteral("答案选项"), this);
    gbOption->setObjectName(QStringLiteral("gbOption"));
    auto* options = new QGridLayout(gbOption);
    options->setContentsMargins(8, 4, 8, 4);
    options->setVerticalSpacing(3);
    for (int i = 0; i < 4; ++i) {
        const QChar letter(u'A' + i);
        cbOption[i] = new QCheckBox(QString(letter), gbOption);
        cbOption[i]->setObjectName(QStringLiteral("cbOption") + letter);
        edOption[i] = new QLineEdit(gbOption);
        edOption[i]->setObjectName(QStringLiteral("edOption") + letter);
        edOption[i]->setAccessibleName(QStringLiteral("选项") + letter);
        options->addWidget(cbOption[i], i, 0);
        options->addWidget(edOption[i], i, 1);
    }
    auto* judge = new QHBoxLayout;
    rbtnRight = new QRadioButton(QStringLiteral("对"), gbOption);
    rbtnRight->setObjectName(QStringLiteral("rbtnRight"));
    rbtnWrong = new QRadioButton(QStringLiteral("错"), gbOption);
    rbtnWrong->setObjectName(QStringLiteral("rbtnWrong"));
    FRightWrong = new QButtonGroup(this);
    FRightWrong->addButton(rbtnRight);
    FRightWrong->addButton(rbtnWrong);
    judge->addWidget(rbtnRight);
    judge->addSpacing(30);
    judge->addWidget(rbtnWrong);
    judge->addStretch();
    options->addLayout(judge, 4, 0, 1, 2);
    layout->addWidget(gbOption);

    // Topics in five columns of four, read downwards, and the picture at their right.
    auto* bottom = new QHBoxLayout;
    auto* gbSpecial = new QGroupBox(QStringLiteral("专项分类"), this);
    gbSpecial->setObjectName(QStringLiteral("gbSpecial"));
    auto* topics = new QGridLayout(gbSpecial);
    topics->setContentsMargins(8, 4, 8, 4);
    for (int i = 0; i < 18; ++i) {
        const QChar letter(u'A' + i);
        cbSpecial[i] = new QCheckBox(QString::fromUtf8(kTopicCaptions[i]), gbSpecial);
        cbSpecial[i]->setObjectName(QStringLiteral("cbSpecial") + letter);
        QFont f = cbSpecial[i]->font();
        f.setBold(i <= 6 || letter == QLatin1Char('Q'));
        cbSpecial[i]->setFont(f);
        topics->addWidget(cbSpecial[i], i % 4, i / 4);
    }
    // The animation topic follows the picture file and is not the operator's to change.
    cbSpecial['Q' - 'A']->installEventFilter(this);
    cbSpecial['Q' - 'A']->setFocusPolicy(Qt::NoFocus);
    bottom->addWidget(gbSpecial, 1);
    auto* grp1 = new QGroupBox(QStringLiteral(" 单击查看大图，右键打开图片"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    auto* picture = new QVBoxLayout(grp1);
    picture->setContentsMargins(4, 2, 4, 4);
    imgTest = new TTestPictureBox(grp1, true);
    imgTest->setObjectName(QStringLiteral("imgTest"));
    imgTest->setFixedSize(200, 130);
    imgTest->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* pmShowPicPath = new QMenu(this);
    pmShowPicPath->setObjectName(QStringLiteral("pmShowPicPath"));
    QAction* mniShow = pmShowPicPath->addAction(QStringLiteral("打开图片"));
    mniShow->setObjectName(QStringLiteral("mniShow"));
    picture->addWidget(imgTest);
    bottom->addWidget(grp1);
    layout->addLayout(bottom);

    // Messages, save and move.
    grpMsg = new QGroupBox(QStringLiteral("操作提示: "), this);
    grpMsg->setObjectName(QStringLiteral("grpMsg"));
    auto* msg = new QHBoxLayout(grpMsg);
    msg->setContentsMargins(8, 6, 8, 6);
    btnModify = new QPushButton(QStringLiteral("修  改"), grpMsg);
    btnModify->setObjectName(QStringLiteral("btnModify"));
    btnModify->setFont(TahomaFont(20, true));
    btnModify->setMinimumSize(160, 44);
    btnModify->setDefault(true);
    btnModify->setEnabled(false);
    btnPrev = new QPushButton(QStringLiteral("上一题"), grpMsg);
    btnPrev->setObjectName(QStringLiteral("btnPrev"));
    btnPrev->setMinimumSize(100, 44);
    btnPrev->setAutoDefault(false);
    btnPrev->setEnabled(false);
    btnNext = new QPushButton(QStringLiteral("下一题"), grpMsg);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnNext->setMinimumSize(100, 44);
    btnNext->setAutoDefault(false);
    btnNext->setEnabled(false);
    msg->addStretch();
    msg->addWidget(btnModify);
    msg->addSpacing(40);
    msg->addWidget(btnPrev);
    msg->addWidget(btnNext);
    msg->addStretch();
    layout->addWidget(grpMsg);

    tmrCleanMsg = new QTimer(this);
    tmrCleanMsg->setObjectName(QStringLiteral("tmrCleanMsg"));
    tmrCleanMsg->setInterval(1000);

    ConnectGuarded(edtTestID, &QLineEdit::textChanged, this, [this] { edtTestIDChange(); });
    ConnectGuarded(btnSelectChapter, &QPushButton::clicked, this, [this] { btnSelectChapterClick(); });
    ConnectGuarded(btnModify, &QPushButton::clicked, this, [this] { btnModifyClick(); });
    ConnectGuarded(btnPrev, &QPushButton::clicked, this, [this] { btnPrevClick(); });
    ConnectGuarded(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    ConnectGuarded(tmrCleanMsg, &QTimer::timeout, this, [this] { tmrCleanMsgTimer(); });
    ConnectGuarded(imgTest, &TTestPictureBox::clicked, this, [this] { imgTestClick(); });
    ConnectGuarded(mniShow, &QAction::triggered, this, [this] { mniShowClick(); });
    ConnectGuarded(imgTest, &QWidget::customContextMenuRequested, this,
                   [this, pmShowPicPath](const QPoint& at) { pmShowPicPath->popup(imgTest->mapToGlobal(at)); });
    tmrCleanMsg->start();
    resize(1000, 700);
}

void TfrmTestModify::setMessage(const QString& text)
{
    grpMsg->setTitle(text);
}

void TfrmTestModify::setNumberText(const QString& text)
{
    edtTestID->setText(text); // runs edtTestIDChange, which shows the question
}

bool TfrmTestModify::eventFilter(QObject* watched, QEvent* event)
{
    // edtTestIDKeyPress: only digits and backspace; any other typed character is dropped.
    if (watched == edtTestID && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && text[0].isPrint() && !(text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')))
            return true;
    }
    // The animation topic box takes no clicks or keys.
    if (watched == cbSpecial['Q' - 'A'] &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::KeyPress))
        return true;
    return TMaintenanceWindow::eventFilter(watched, event);
}

void TfrmTestModify::edtTestIDChange()
{
    const QString text = edtTestID->text();
    if (ParseTestNumber(text) < 0) {
        // Only a paste can bring this here: refuse it and keep the number shown.
        const QSignalBlocker quiet(edtTestID);
        edtTestID->setText(FLastNumberText);
        ShowError(QStringLiteral("题号只能是数字：“%1”不是题号。").arg(text.left(40)));
        return;
    }
    FLastNumberText = text;
    ShowTest();
}

void TfrmTestModify::setNavigationFromNumber()
{
    const QString text = edtTestID->text();
    if (text == QLatin1String("1")) {
        btnPrev->setEnabled(false);
    } else if (text == lblTotal->text()) {
        btnNext->setEnabled(false);
    } else {
        btnPrev->setEnabled(true);
        btnNext->setEnabled(true);
    }
}

void TfrmTestModify::ShowTest()
{
    setNavigationFromNumber();
    const int number = ParseTestNumber(edtTestID->text());
    if (number <= 0 || FTableName.isEmpty())
        return;
    FTestID = number;
    auto row = QueryTable(SqlText(ModifyShowStatement(FTableName, FTestID)), kDatabaseFile);
    FMsgCountdown = 5;
    if (row->eof()) {
        setMessage(QStringLiteral("操作提示: 不存在该题：") + QString::number(FTestID));
        return; // the fields keep the previous question
    }
    const auto field = [&row](const char* name) { return row->fieldAsString(QLatin1String(name)); };
    const QString testId = field("TestID");
    if (edtTestID->text() != testId) {
        const QSignalBlocker quiet(edtTestID);
        edtTestID->setText(testId);
        FLastNumberText = testId;
        setNavigationFromNumber();
    }
    mmoQuestion->setPlainText(field("Question").trimmed());
    mmoQuestion->verticalScrollBar()->setValue(0);
    mmoAnalysis->setPlainText(field("Analysis").trimmed());
    mmoAnalysis->verticalScrollBar()->setValue(0);
    const char* const optionFields[4] = {"OptionA", "OptionB", "OptionC", "OptionD"};
    for (int i = 0; i < 4; ++i)
        edOption[i]->setText(field(optionFields[i]));

    const QString answer = field("Answer");
    for (int i = 0; i < 4; ++i)
        cbOption[i]->setChecked(answer.contains(QChar(u'A' + i)));
    FRightWrong->setExclusive(false); // lets both be unticked
    rbtnWrong->setChecked(answer.contains(QStringLiteral("错")));
    rbtnRight->setChecked(!rbtnWrong->isChecked() && answer.contains(QStringLiteral("对")));
    FRightWrong->setExclusive(true);

    FPicName = field("PicName");
    FPicName.remove(QLatin1Char(' '));
    // This window tests the extension as stored, in lower case only.
    const auto kind = FPicName.contains(QLatin1String("jpg"))   ? TTestPictureBox::Kind::Jpeg
                      : FPicName.contains(QLatin1String("gif")) ? TTestPictureBox::Kind::Gif
                                                                : TTestPictureBox::Kind::None;
    const QString problem = imgTest->loadPicture(FPicPath + FPicName, kind);

    const QString special = field("SpecialID");
    for (int i = 0; i < 18; ++i)
        cbSpecial[i]->setChecked(special.contains(QChar(u'A' + i)));
    if (!problem.isEmpty())
        ShowError(problem); // reported once everything else is in place
}

void TfrmTestModify::MyShowSpecialCounter()
{
    if (FViewTableName.isEmpty())
        return;
    auto rows = QueryTable(SqlText(ModifyTopicStatement(FViewTableName)), kDatabaseFile);
    for (int i = 0; i < 18 && !rows->eof(); ++i, rows->next())
        cbSpecial[i]->setText(rows->fieldAsString(QStringLiteral("Title")) + QStringLiteral("（") +
                              rows->fieldAsString(QStringLiteral("Total")) + QStringLiteral("题）"));
}

void TfrmTestModify::ModifyTest()
{
    if (FTableName.isEmpty())
        return;
    TModifiedQuestion q;
    for (QChar letter : kTopicWriteOrder) {
        const QCheckBox* box = cbSpecial[letter.unicode() - u'A'];
        if (box->isChecked())
            q.specialId += box->text().left(1);
    }
    const bool options[4] = {cbOption[0]->isChecked(), cbOption[1]->isChecked(), cbOption[2]->isChecked(),
                             cbOption[3]->isChecked()};
    q.answer = AnswerMarks(options, rbtnRight->isChecked(), rbtnWrong->isChecked());
    q.question = mmoQuestion->toPlainText();
    q.optionA = edOption[0]->text();
    q.optionB = edOption[1]->text();
    q.optionC = edOption[2]->text();
    q.optionD = edOption[3]->text();
    q.analysis = mmoAnalysis->toPlainText();
    q.id = ParseTestNumber(edtTestID->text());
    FMsgCountdown = 5;
    if (q.id <= 0) {
        setMessage(QStringLiteral("操作提示: 请先输入要修改的题号"));
        return;
    }
    // A number without a row would change nothing; say so instead of reporting success.
    if (QueryTable(SqlText(ModifyExistsStatement(FTableName, q.id)), kDatabaseFile)->eof()) {
        setMessage(QStringLiteral("操作提示: 不存在该题：") + QString::number(q.id));
        return;
    }
    if (!ExecUpdate(SqlText(ModifyStatement(FTableName, q)), kDatabaseFile))
        return; // the failure has been shown
    setMessage(QStringLiteral("操作提示:  修改成功（") + QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) +
               QStringLiteral("）!"));
    MyShowSpecialCounter();
    const QString number = edtTestID->text().trimmed();
    if (chkAutoNext->isChecked() && !number.isEmpty() && number != lblTotal->text()) {
        FTestID = q.id;
        setNumberText(QString::number(FTestID + 1));
    }
}

void TfrmTestModify::btnPrevClick()
{
    const int number = ParseTestNumber(edtTestID->text());
    if (number < 0)
        return;
    FTestID = number;
    if (FTestID > 1)
        setNumberText(QString::number(FTestID - 1));
}

void TfrmTestModify::btnNextClick()
{
    const int number = ParseTestNumber(edtTestID->text());
    if (number < 0)
        return;
    FTestID = number;
    if (FTestID < lblTotal->text().toInt())
        setNumberText(QString::number(FTestID + 1));
}

void TfrmTestModify::tmrCleanMsgTimer()
{
    if (--FMsgCountdown == 0)
        setMessage(QStringLiteral("操作提示: "));
}

void TfrmTestModify::mniShowClick()
{
    if (IsOpenablePicture(FPicPath, FPicName))
        OpenUrl(QUrl::fromLocalFile(FPicPath + FPicName));
}

void TfrmTestModify::imgTestClick()
{
    imgTest->showBigPicture(15, 40);
}

void TfrmTestModify::btnSelectChapterClick()
{
    if (!FSelectChapter)
        FSelectChapter = new TfrmTestModifySelectChapter(*this);
    FSelectChapter->showModeless();
}

void TfrmTestModify::ChapterChosen(const TQuestionTable& table, const QString& chapterName, const QString& total)
{
    FTableName = table.name;
    FViewTableName = table.specialView;
    FPicPath = GetAppFilePath(table.picFolder + QLatin1Char('\\'));
    lblChapter->setText(QStringLiteral("当前章节: ") + chapterName);
    lblTotal->setText(total);
    edtTestID->setEnabled(true);
    if (edtTestID->text() == QLatin1String("1"))
        ShowTest(); // the same text changes nothing, so show it here
    else
        setNumberText(QStringLiteral("1"));
    MyShowSpecialCounter();
    btnPrev->setEnabled(false);
    btnNext->setEnabled(true);
    btnModify->setEnabled(true);
    btnModify->setText(QStringLiteral("修  改"));
}
