#include "PracticeDialogs.h"

#include "Banks.h"
#include "BaseHelper.h"
#include "DriverHelper.h"
#include "PracticeStatements.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TfrmMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QPushButton* button(QWidget* owner, const char* name, const char* caption, int width, int height)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), owner);
    b->setObjectName(QLatin1String(name));
    b->setFixedSize(width, height);
    return b;
}

// The two order buttons, centred in a row, each entered through the handler guard.
template <typename Owner> QHBoxLayout* orderRow(Owner* owner, int height)
{
    auto* row = new QHBoxLayout;
    QPushButton* order = button(owner, "btnOrder", "顺序练习", 120, height);
    QPushButton* random = button(owner, "btnRandom", "随机练习", 120, height);
    ConnectGuarded(order, &QPushButton::clicked, owner, [owner] { owner->btnOrderClick(); });
    ConnectGuarded(random, &QPushButton::clicked, owner, [owner] { owner->btnRandomClick(); });
    row->addStretch();
    row->addWidget(order);
    row->addSpacing(20);
    row->addWidget(random);
    row->addStretch();
    return row;
}

QString timeOfDay()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

QFont tahoma15()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(15);
    return f;
}

// Runs a reset over every table of the current bank's reset set; failures are shown by the update itself.
template <typename F> void forResetSet(F reset)
{
    if (const TBankInfo* bank = BankInfo(int(CurrentBank().number)))
        for (const QString& table : bank->resetTables)
            reset(table);
}

} // namespace

void RegisterPracticeDialogs(TfrmMain& main)
{
    // Each dialog is made on first use, owned by the practice window, and shown again afterwards.
    auto opener = [&main](auto make) {
        return [&main, make, dialog = static_cast<TfrmBase*>(nullptr)]() mutable {
            if (!dialog)
                dialog = make(main);
            dialog->showModeless();
        };
    };
    main.RegisterOpener(QStringLiteral("题库选择"), opener([](TfrmMain& m) { return new TfrmCar(m); }));
    main.RegisterOpener(QStringLiteral("章节练习"), opener([](TfrmMain& m) { return new TfrmChapter(m); }));
    main.RegisterOpener(QStringLiteral("专项练习"), opener([](TfrmMain& m) { return new TfrmSpecial(m); }));
    main.RegisterOpener(QStringLiteral("错题练习"), opener([](TfrmMain& m) { return new TfrmWrong(m); }));
    main.RegisterOpener(QStringLiteral("未做习题"), opener([](TfrmMain& m) { return new TfrmUndo(m); }));
}

// ---- bank selection -----------------------------------------------------------------------------------------

TfrmCar::TfrmCar(TfrmMain& main) : TfrmBase(&main), FMain(main)
{
    setObjectName(QStringLiteral("frmCar"));
    setWindowTitle(QStringLiteral("题库选择"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 12);
    rg1 = new QGroupBox(QStringLiteral("题库选择"), this);
    rg1->setObjectName(QStringLiteral("rg1"));
    rg1->setMinimumSize(474, 267);
    FItems = new QVBoxLayout(rg1);
    FGroup = new QButtonGroup(this);
    layout->addWidget(rg1);
    layout->addSpacing(20);
    layout->addLayout(orderRow(this, 32));
}

void TfrmCar::FormShow()
{
    auto rows = QueryTable(SqlText({QStringLiteral(" select *          "), QStringLiteral(" from   vb_StatCar "),
                                    QStringLiteral(" order  by id asc  ")}),
                           kDatabaseFile);
    for (QAbstractButton* b : FGroup->buttons()) {
        FGroup->removeButton(b);
        delete b;
    }
    int position = 0;
    for (; !rows->eof(); rows->next(), ++position) {
        auto* item = new QRadioButton(rows->fieldAsString(QStringLiteral("Title")) + QStringLiteral("：") +
                                          rows->fieldAsString(QStringLiteral("Total")) + QStringLiteral(" 题"),
                                      rg1);
        item->setObjectName(QStringLiteral("rg1Item%1").arg(position + 1));
        item->setFont(rg1->font()); // made under a skin's style sheet, it would not take the dialog's font
        FGroup->addButton(item, position);
        FItems->addWidget(item);
    }
    if (QAbstractButton* current = FGroup->button(int(CurrentBank().number) - 1))
        current->setChecked(true);
}

void TfrmCar::start(bool sequential)
{
    const int position = FGroup->checkedId();
    if (position < 0)
        return; // nothing to choose from
    SwitchBank(unsigned(position + 1));
    IsSequentialPractice = sequential;
    FMain.StartPractice(BankStatement(CurrentBank().practiceView, sequential), PracticeSuffix(QString(), sequential));
    close();
}

void TfrmCar::btnOrderClick()
{
    start(true);
}

void TfrmCar::btnRandomClick()
{
    start(false);
}

// ---- chapters and topics ------------------------------------------------------------------------------------

TfrmCheckListPractice::TfrmCheckListPractice(TfrmMain& main, const QString& caption, bool topics)
    : TfrmBase(&main), FMain(main), FTopics(topics)
{
    setWindowTitle(caption);
    setFont(tahoma15());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 12);
    lst1 = new QListWidget(this);
    lst1->setObjectName(QStringLiteral("lst1"));
    lst1->setFixedSize(474, topics ? 274 : 284);
    if (topics) {
        // Three columns of topics.
        lst1->setFlow(QListView::LeftToRight);
        lst1->setWrapping(true);
        lst1->setResizeMode(QListView::Adjust);
        lst1->setGridSize(QSize(148, 44));
        lst1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    layout->addWidget(lst1);
    layout->addSpacing(16);
    layout->addLayout(orderRow(this, 40));
}

void TfrmCheckListPractice::FormShow()
{
    const TCurrentBank& bank = CurrentBank();
    QStringList lines = {QStringLiteral(" select * "),
                         QStringLiteral(" from ") + CheckedName(FTopics ? bank.specialView : bank.chapterView)};
    if (!FTopics)
        lines << QStringLiteral(" order by id asc ");
    auto rows = QueryTable(SqlText(lines), kDatabaseFile);
    lst1->clear(); // every showing starts with nothing ticked
    for (; !rows->eof(); rows->next()) {
        auto* item = new QListWidgetItem(rows->fieldAsString(QStringLiteral("Title")) + QStringLiteral("（") +
                                             rows->fieldAsString(QStringLiteral("Total")) + QStringLiteral("）"),
                                         lst1);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
        item->setSizeHint(QSize(FTopics ? 144 : 440, FTopics ? 44 : 40));
    }
    if (FTopics)
        fitTopicColumns();
}

void TfrmCheckListPractice::fitTopicColumns()
{
    // Three columns wide enough for the longest title and its count (a large bank's counts run to four
    // digits): the list, and the dialog with it, grow rather than cut an item short.
    const QFontMetrics metrics(lst1->font());
    int widest = 0;
    for (int i = 0; i < lst1->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(lst1->item(i)->text()));
    const int indicator = lst1->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, lst1);
    const int column = qMax(148, widest + indicator + 24);
    for (int i = 0; i < lst1->count(); ++i)
        lst1->item(i)->setSizeHint(QSize(column - 4, 44));
    lst1->setGridSize(QSize(column, 44));
    const int chrome = 2 * lst1->frameWidth() + lst1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lst1);
    lst1->setFixedWidth(qMax(474, 3 * column + chrome + 6)); // three columns even while a scroll bar shows
    if (layout())
        layout()->activate();
    setFixedSize(sizeHint());
}

void TfrmCheckListPractice::start(bool sequential)
{
    const QString view = CurrentBank().practiceView;
    if (FTopics) {
        QList<QChar> codes;
        for (int i = 0; i < lst1->count(); ++i)
            if (lst1->item(i)->checkState() == Qt::Checked && !lst1->item(i)->text().isEmpty())
                codes << lst1->item(i)->text().at(0);
        FMain.StartPractice(SpecialStatement(view, codes, sequential),
                            PracticeSuffix(QStringLiteral("专项练习"), sequential));
    } else {
        QList<int> positions;
        for (int i = 0; i < lst1->count(); ++i)
            if (lst1->item(i)->checkState() == Qt::Checked)
                positions << i + 1;
        FMain.StartPractice(ChapterStatement(view, positions, sequential),
                            PracticeSuffix(QStringLiteral("章节练习"), sequential));
    }
    close();
}

TfrmChapter::TfrmChapter(TfrmMain& main) : TfrmCheckListPractice(main, QStringLiteral("章节练习"), false)
{
    setObjectName(QStringLiteral("frmChapter"));
}

TfrmSpecial::TfrmSpecial(TfrmMain& main) : TfrmCheckListPractice(main, QStringLiteral("专项练习"), true)
{
    setObjectName(QStringLiteral("frmSpecial"));
}

// ---- the wrong-question book --------------------------------------------------------------------------------

TfrmWrong::TfrmWrong(TfrmMain& main) : TfrmBase(&main), FMain(main)
{
    setObjectName(QStringLiteral("frmWrong"));
    setWindowTitle(QStringLiteral("错题练习"));
    setFont(tahoma15());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 12);
    auto* box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("sGroupBox1"));
    box->setMinimumSize(474, 223);
    auto* boxLayout = new QVBoxLayout(box);
    auto* sLabel1 = new QLabel(QStringLiteral("错题练习试题组成：\r\n\r\n1、练习中手工设置为错题的试题。\r\n\r\n"
                                              "2、软件自动记录练习中答错的试题。\r\n\r\n"
                                              "3、软件自动记录模拟考试中答错的试题。")
                                   .replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                               box);
    sLabel1->setObjectName(QStringLiteral("sLabel1"));
    boxLayout->addWidget(sLabel1);
    cbAutoSetIsWrongFalse = new QCheckBox(QStringLiteral("答对的试题从错题练习中自动去除"), box);
    cbAutoSetIsWrongFalse->setObjectName(QStringLiteral("cbAutoSetIsWrongFalse"));
    boxLayout->addWidget(cbAutoSetIsWrongFalse);
    layout->addWidget(box);
    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    layout->addWidget(lblMsg);
    layout->addSpacing(10);
    auto grid = [this](const char* n1, const char* c1, const char* n2, const char* c2) {
        auto* row = new QHBoxLayout;
        row->addStretch();
        QPushButton* a = button(this, n1, c1, 180, 40);
        QPushButton* b = button(this, n2, c2, 180, 40);
        row->addWidget(a);
        row->addSpacing(20);
        row->addWidget(b);
        row->addStretch();
        return std::tuple{row, a, b};
    };
    auto [resets, clearTimes, clearBook] =
        grid("btnClearWrongTimesZero", "清空做错累计次数", "btnClear", "清空错题库");
    auto [orders, order, random] = grid("btnOrder", "顺序练习", "btnRandom", "随机练习");
    layout->addLayout(resets);
    layout->addSpacing(5);
    layout->addLayout(orders);
    ConnectGuarded(clearTimes, &QPushButton::clicked, this, [this] { btnClearWrongTimesZeroClick(); });
    ConnectGuarded(clearBook, &QPushButton::clicked, this, [this] { btnClearClick(); });
    ConnectGuarded(order, &QPushButton::clicked, this, [this] { btnOrderClick(); });
    ConnectGuarded(random, &QPushButton::clicked, this, [this] { btnRandomClick(); });
}

void TfrmWrong::FormShow()
{
    auto row = QueryTable(SqlText({QStringLiteral(" select * "), QStringLiteral(" from  vb_StatWrong "),
                                   QStringLiteral(" where id = ") + QString::number(CurrentBank().number)}),
                          kDatabaseFile);
    lblMsg->setText(QStringLiteral("当前题库错题数量有：") + row->fieldAsString(QStringLiteral("Total")) +
                    QStringLiteral(" 题"));
}

void TfrmWrong::btnClearClick()
{
    forResetSet([](const QString& table) { ClearWrongBook(table); });
    setWindowTitle(QStringLiteral("错题练习 - 清空错题库成功 ") + timeOfDay());
    FormShow();
}

void TfrmWrong::btnClearWrongTimesZeroClick()
{
    forResetSet([](const QString& table) { ClearWrongTimes(table); });
    setWindowTitle(QStringLiteral("错题练习 - 清空做错累计次数成功 ") + timeOfDay());
}

void TfrmWrong::start(bool sequential)
{
    FMain.StartPractice(WrongStatement(CurrentBank().practiceView, sequential),
                        PracticeSuffix(QStringLiteral("错题练习"), sequential));
    // The box decides for every wrong-book run; an unticked start ends an earlier remove-when-right run.
    FMain.setAutoSetIsWrongFalse(cbAutoSetIsWrongFalse->isChecked());
    close();
}

// ---- questions not yet done ---------------------------------------------------------------------------------

TfrmUndo::TfrmUndo(TfrmMain& main) : TfrmBase(&main), FMain(main)
{
    setObjectName(QStringLiteral("frmUndo"));
    setWindowTitle(QStringLiteral("未做习题"));
    setFont(tahoma15());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 12);
    auto* grp1 = new QGroupBox(QStringLiteral("说明"), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    grp1->setMinimumSize(474, 255);
    auto* inner = new QVBoxLayout(grp1);
    inner->setContentsMargins(20, 20, 20, 20);
    auto* lbl1 = new QLabel(QStringLiteral("【未做习题】是指没有被做过的习题，\n\n  只要做过一次且回答正确则自动变为【已做习题】，"
                                           "\n\n  可以通过以下按钮将所有试题重置为【未做习题】。"),
                            grp1);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setAlignment(Qt::AlignCenter);
    lbl1->setWordWrap(true);
    inner->addWidget(lbl1);
    layout->addWidget(grp1);
    layout->addSpacing(10);
    auto* resetRow = new QHBoxLayout;
    QPushButton* reset = button(this, "btnReset", "重置所有试题为【未做习题】", 260, 40);
    resetRow->addStretch();
    resetRow->addWidget(reset);
    resetRow->addStretch();
    layout->addLayout(resetRow);
    layout->addSpacing(5);
    layout->addLayout(orderRow(this, 40));
    ConnectGuarded(reset, &QPushButton::clicked, this, [this] { btnResetClick(); });
}

void TfrmUndo::btnResetClick()
{
    forResetSet([](const QString& table) { ClearDid(table); });
    setWindowTitle(QStringLiteral("未做习题 - 重置成功 ") + timeOfDay());
}

void TfrmUndo::start(bool sequential)
{
    FMain.StartPractice(UndoStatement(CurrentBank().practiceView, sequential),
                        PracticeSuffix(QStringLiteral("未做习题"), sequential));
    close();
}
