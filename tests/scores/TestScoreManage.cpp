#include "Dialogs.h"
#include "DriverHelper.h"
#include "ScoreChart.h"
#include "ScoreGrid.h"
#include "ScoreRecords.h"
#include "ScoreWindows.h"
#include "SqlText.h"
#include "SqliteHelper.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "TfrmScoreManage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

TEST(ScoreRecords, ListStatementFollowsTheFilters)
{
    struct Case
    {
        TScoreFilter filter;
        const char* text;
    };
    const char* head = " select *, b.id as bID \r\n from  vb_StatCar a, tb_score b \r\n where   a.id = b.Car    \r\n";
    const Case cases[] = {
        {{}, " order by b.CreateTime desc \r\n"},
        {{QStringLiteral("【客车】"), false, {}, {}}, " and a.Title ='【客车】'\r\n order by b.CreateTime desc \r\n"},
        // A title is only ever pasted in quoted.
        {{QStringLiteral("a' or '1'='1"), false, {}, {}},
         " and a.Title ='a'' or ''1''=''1'\r\n order by b.CreateTime desc \r\n"},
        {{QString(), true, QDate(2018, 7, 3), QDate(2018, 7, 4)},
         " and  ( b.CreateTime between '2018-07-03 00:00:00' and '2018-07-04 23:59:59' ) \r\n"
         " order by b.CreateTime desc \r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlText(ScoreListStatement(c.filter)).toStdString(), std::string(head) + c.text);
    EXPECT_EQ(SqlText(DeleteScoreStatement(42)), QStringLiteral(" delete from tb_score \r\n where id =42\r\n"));
}

TEST(ScoreRecords, PassMarkAndSummary)
{
    EXPECT_TRUE(IsPassed("90"));
    EXPECT_TRUE(IsPassed("100"));
    EXPECT_FALSE(IsPassed("89"));
    EXPECT_FALSE(IsPassed(""));
    std::vector<TScoreRecord> records(3);
    records[0].score = "95";
    records[1].score = "89";
    records[2].score = "89";
    const TScoreSummary s = SummariseScores(records);
    EXPECT_EQ(s.total, 3);
    EXPECT_EQ(s.passed, 1);
    EXPECT_EQ(s.failed, 2);
    EXPECT_EQ(s.passPercent, QStringLiteral("33.33%"));
    EXPECT_EQ(SummariseScores({}).passPercent, QStringLiteral("0.00%"));

    std::vector<TScoreRecord> seven(7);
    const int scores[] = {100, 90, 80, 70, 60, 0, 0}; // newest first
    for (int i = 0; i < 7; ++i)
        seven[size_t(i)].score = QString::number(scores[i]);
    EXPECT_EQ(RecentAverage(seven).used, 5);
    EXPECT_DOUBLE_EQ(RecentAverage(seven).average, 80.0);
    EXPECT_EQ(RecentAverage({}).used, 0);
}

TEST(ScoreRecords, CsvFieldsAreQuotedOnlyWhenNeeded)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "\"\""},
        {"考试科目", "考试科目"},
        {"95.00%", "95.00%"},
        {"小车,客车", "\"小车,客车\""},
        {"说\"好\"", "\"说\"\"好\"\"\""},
        {"两\n行", "\"两\n行\""},
        {"回\r车", "\"回\r车\""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CsvField(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

namespace {

struct SavedFile
{
    QByteArray bytes;
    QString text() const { return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes); }
};

SavedFile readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return {f.readAll()};
}

const char* kCsvHeading = "\"\",考试科目,考试分数,回答正确数,回答错误数,正确率,考试时间";

class ScoreManage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.buildFixtureBank();
        FPreviousSave = SetSaveFileDialogHandler([this](const TSaveFileRequest& request) -> std::optional<QString> {
            requests << request;
            return answer;
        });
    }
    void TearDown() override
    {
        window.reset();
        SetSaveFileDialogHandler(FPreviousSave);
    }

    static void addScore(int car, int score, const char* time, int right = -1)
    {
        const int r = right < 0 ? score : right;
        ASSERT_TRUE(ExecInsert(
            SqlText({QStringLiteral(" insert into tb_score(Car, Score, RightCount, WrongCount, RightPercent, CreateTime ) "),
                     QStringLiteral(" values(%1,%2,%3,%4,%5,%6)")
                         .arg(car)
                         .arg(score)
                         .arg(r)
                         .arg(100 - r)
                         .arg(QuotedStr(QString::number(r, 'f', 2) + "%"), QuotedStr(QLatin1String(time)))}),
            kDatabaseFile));
    }
    static void setBankTitle(int bank, const QString& title)
    {
        ASSERT_TRUE(ExecUpdate(SqlText({" update tb_bank set Title = " + QuotedStr(title) + " where id = " +
                                        QString::number(bank)}),
                               kDatabaseFile));
    }
    static int storedScores()
    {
        return QueryTable(SqlText({" select count(*) as n from tb_score "}), kDatabaseFile)
            ->fieldAsString("n")
            .toInt();
    }

    TfrmScoreManage& open()
    {
        if (!window)
            window = std::make_unique<TfrmScoreManage>(nullptr);
        window->ShowManager();
        return *window;
    }
    template <typename T> T* child(const char* name) { return window->findChild<T*>(QLatin1String(name)); }
    QString label(const char* name) { return child<QLabel>(name)->text(); }
    QStringList counts() { return {label("lblTotal"), label("lblPass"), label("lblFail"), label("lblPassPercent")}; }
    TScoreGridModel& grid() { return *window->gridModel(); }
    QStringList column(int col)
    {
        QStringList cells;
        for (int row = 1; row < grid().gridRowCount(); ++row)
            cells << grid().cell(col, row);
        return cells;
    }
    QList<bool> ticks()
    {
        QList<bool> all;
        for (int row = 0; row < grid().gridRowCount(); ++row)
            all << grid().isChecked(row);
        return all;
    }
    void trigger(const char* action) { child<QAction>(action)->trigger(); }
    void setDateFilter(bool on, QDate begin, QDate end)
    {
        child<QDateEdit>("edtBeginDate")->setDate(begin);
        child<QDateEdit>("edtEndDate")->setDate(end);
        if (child<QCheckBox>("chkCreateTime")->isChecked() != on)
            QTest::mouseClick(child<QCheckBox>("chkCreateTime"), Qt::LeftButton);
    }

    TempAppFolder folder;
    BoxRecorder boxes;
    std::unique_ptr<TfrmScoreManage> window;
    QList<TSaveFileRequest> requests;
    std::optional<QString> answer;

private:
    SaveFileDialogHandler FPreviousSave;
};

} // namespace

TEST_F(ScoreManage, IsBuiltWithItsControlsAndOpensFromTheMenu)
{
    TfrmMain main;
    RegisterScoreWindows(main);
    main.show();
    main.findChild<QAction*>("mniScore")->trigger(); // the main menu
    main.findChild<QAction*>("mniN14")->trigger();   // the context menu
    const QList<TfrmScoreManage*> all = main.findChildren<TfrmScoreManage*>();
    ASSERT_EQ(all.size(), 1);
    TfrmScoreManage* w = all.first();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("全真模拟成绩"));
    const std::pair<const char*, const char*> captions[] = {
        {"lblTotalCaption", "考试次数："}, {"lbl4", "合格次数："}, {"lbl6", "不合格次数："},
        {"lbl8", "合    格   率："},       {"lbl2", "考试科目："}, {"lbl5", "至"},
    };
    for (const auto& [name, text] : captions)
        EXPECT_EQ(w->findChild<QLabel*>(name)->text(), QString::fromUtf8(text)) << name;
    EXPECT_EQ(w->findChild<QCheckBox*>("chkCreateTime")->text(), QStringLiteral("考试时间："));
    EXPECT_FALSE(w->findChild<QCheckBox*>("chkCreateTime")->isChecked());
    EXPECT_EQ(w->findChild<QPushButton*>("btnExportCSV")->text(), QStringLiteral("导出到 CSV"));
    EXPECT_EQ(w->findChild<QPushButton*>("btnExportHTML")->text(), QStringLiteral("导出到 HTML"));
    EXPECT_EQ(w->findChild<QAction*>("mniSelectAll")->text(), QStringLiteral("全选"));
    EXPECT_EQ(w->findChild<QAction*>("mniSelectInvert")->text(), QStringLiteral("反选"));
    EXPECT_EQ(w->findChild<QAction*>("mniDelete")->text(), QStringLiteral("删除所选成绩"));
    for (const char* name : {"edtBeginDate", "edtEndDate"}) {
        EXPECT_EQ(w->findChild<QDateEdit*>(name)->date(), QDate::currentDate());
        EXPECT_FALSE(w->findChild<QDateEdit*>(name)->isEnabled());
    }

    auto* km = w->findChild<QComboBox*>("cbbKm");
    QStringList items;
    for (int i = 0; i < km->count(); ++i)
        items << km->itemText(i);
    EXPECT_EQ(items, QStringList({"全部科目"}) + LoadSubjectTitles());
    EXPECT_EQ(items.size(), 8);
    EXPECT_EQ(km->currentIndex(), 0);

    auto* sg1 = w->findChild<QTableView*>("sg1");
    EXPECT_TRUE(sg1->isColumnHidden(1));
    EXPECT_EQ(sg1->columnWidth(2), 400);
    EXPECT_EQ(sg1->model()->columnCount(), 8);
    QStringList headings;
    for (int col = 0; col < 8; ++col)
        headings << sg1->model()->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(headings, QStringList({"", "ID", "考试科目", "考试分数", "回答正确数", "回答错误数", "正确率", "考试时间"}));

    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ScoreManage, NoRecordsCountsZeroAndExportsTheHeadingOnly)
{
    open();
    EXPECT_EQ(counts(), QStringList({"0", "0", "0", "0.00%"}));
    EXPECT_EQ(grid().gridRowCount(), 1);
    EXPECT_FALSE(grid().headingHasCheckBox());

    answer = folder.path() + "empty.csv";
    QTest::mouseClick(child<QPushButton>("btnExportCSV"), Qt::LeftButton);
    const SavedFile csv = readFile(*answer);
    EXPECT_TRUE(csv.bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(csv.text(), QString::fromUtf8(kCsvHeading) + "\r\n");
    EXPECT_EQ(boxes.lastText(), QStringLiteral("导出到 CSV 成功！"));

    answer = folder.path() + "empty.html";
    QTest::mouseClick(child<QPushButton>("btnExportHTML"), Qt::LeftButton);
    const QString html = readFile(*answer).text();
    EXPECT_EQ(html.count("<tr>"), 1);
    EXPECT_EQ(html.count("<table"), 1);
    EXPECT_TRUE(html.contains("<th align=\"center\">考试科目</th>"));
    EXPECT_FALSE(html.contains(">ID<"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("导出到 HTML 成功！"));
}

TEST_F(ScoreManage, CountsPassesAtNinetyAndDropsScoresOfUnknownBanks)
{
    addScore(1, 90, "2018-07-03 10:00:00");
    addScore(6, 89, "2018-07-04 09:00:00");
    addScore(99, 100, "2018-07-05 09:00:00"); // no catalogue row: never listed, counted or exported
    addScore(2, 100, "2018-07-02 08:30:00");
    open();
    EXPECT_EQ(counts(), QStringList({"3", "2", "1", "66.67%"}));
    EXPECT_EQ(column(7), QStringList({"2018-07-04 09:00:00", "2018-07-03 10:00:00", "2018-07-02 08:30:00"}));
    EXPECT_EQ(column(3), QStringList({"89", "90", "100"}));
    EXPECT_EQ(column(6), QStringList({"89.00%", "90.00%", "100.00%"}));
    EXPECT_EQ(column(2).first(), LoadSubjectTitles().at(5));
    EXPECT_EQ(grid().cell(0, 1), QString());
    EXPECT_TRUE(grid().headingHasCheckBox());

    // The chart follows the list, oldest first, with the pass line at 90 and the recent average.
    auto* chart = window->findChild<TScoreChart*>();
    ASSERT_EQ(chart->scoreSeries()->count(), 3);
    EXPECT_EQ(chart->scoreSeries()->at(0).y(), 100);
    EXPECT_EQ(chart->scoreSeries()->at(2).y(), 89);
    for (const QPointF& p : chart->passLine()->points())
        EXPECT_EQ(p.y(), 90);
    EXPECT_TRUE(label("lblRecentAverage").contains("93.0"));

    answer = folder.path() + "scores.csv";
    QTest::mouseClick(child<QPushButton>("btnExportCSV"), Qt::LeftButton);
    const QStringList lines = readFile(*answer).text().split("\r\n");
    ASSERT_EQ(lines.size(), 5); // heading, three records, the empty rest after the last line break
    EXPECT_EQ(lines[0], QString::fromUtf8(kCsvHeading));
    EXPECT_EQ(lines[1], "\"\"," + LoadSubjectTitles().at(5) + ",89,89,11,89.00%,2018-07-04 09:00:00");
}

TEST_F(ScoreManage, FiltersBySubjectAndWholeDays)
{
    addScore(1, 95, "2018-07-02 23:59:59");
    addScore(1, 91, "2018-07-03 00:00:00");
    addScore(2, 80, "2018-07-03 12:00:00");
    addScore(1, 70, "2018-07-03 23:59:59");
    addScore(1, 60, "2018-07-04 00:00:00");
    open();
    EXPECT_EQ(label("lblTotal"), "5");

    auto* km = child<QComboBox>("cbbKm");
    km->setCurrentIndex(2); // bank 2
    EXPECT_EQ(column(3), QStringList({"80"}));
    km->setCurrentIndex(1);
    EXPECT_EQ(column(3), QStringList({"60", "70", "91", "95"}));
    km->setCurrentIndex(0);

    setDateFilter(true, QDate(2018, 7, 3), QDate(2018, 7, 3));
    EXPECT_TRUE(child<QDateEdit>("edtBeginDate")->isEnabled());
    EXPECT_EQ(column(7), QStringList({"2018-07-03 23:59:59", "2018-07-03 12:00:00", "2018-07-03 00:00:00"}));
    EXPECT_EQ(counts(), QStringList({"3", "1", "2", "33.33%"}));

    km->setCurrentIndex(1); // both filters at once
    EXPECT_EQ(column(3), QStringList({"70", "91"}));
    km->setCurrentIndex(0);

    child<QDateEdit>("edtBeginDate")->setDate(QDate(2018, 7, 4)); // after the end date: nothing
    EXPECT_EQ(counts(), QStringList({"0", "0", "0", "0.00%"}));
    EXPECT_EQ(grid().gridRowCount(), 1);

    QTest::mouseClick(child<QCheckBox>("chkCreateTime"), Qt::LeftButton); // off again: every record
    EXPECT_FALSE(child<QDateEdit>("edtEndDate")->isEnabled());
    EXPECT_EQ(label("lblTotal"), "5");
}

TEST_F(ScoreManage, ReloadsOnEveryShowingAndUnticks)
{
    addScore(1, 95, "2018-07-02 10:00:00");
    open();
    trigger("mniSelectAll");
    window->close();
    addScore(1, 85, "2018-07-03 10:00:00");
    open();
    EXPECT_EQ(label("lblTotal"), "2");
    EXPECT_EQ(ticks(), QList<bool>({false, false, false}));
}

TEST_F(ScoreManage, TicksSelectsAllAndInverts)
{
    for (int i = 0; i < 3; ++i)
        addScore(1, 90 + i, qPrintable(QStringLiteral("2018-07-0%1 10:00:00").arg(i + 1)));
    open();
    EXPECT_EQ(ticks(), QList<bool>({false, false, false, false}));

    // The heading box carries its state to every row, whichever way it is clicked.
    auto* header = child<QTableView>("sg1")->horizontalHeader();
    const QPoint headingBox(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headingBox);
    EXPECT_EQ(ticks(), QList<bool>({true, true, true, true}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headingBox);
    EXPECT_EQ(ticks(), QList<bool>({false, false, false, false}));

    // A record row's box changes only itself.
    window->gridModel()->setData(window->gridModel()->index(1, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(ticks(), QList<bool>({false, false, true, false}));

    trigger("mniSelectInvert"); // one was ticked: the heading box ends unticked
    EXPECT_EQ(ticks(), QList<bool>({false, true, false, true}));
    trigger("mniSelectAll");
    EXPECT_EQ(ticks(), QList<bool>({true, true, true, true}));
    trigger("mniSelectInvert");
    EXPECT_EQ(ticks(), QList<bool>({false, false, false, false}));
    trigger("mniSelectInvert"); // none was ticked: now all are, the heading box too
    EXPECT_EQ(ticks(), QList<bool>({true, true, true, true}));
}

TEST_F(ScoreManage, DeletesOnlyTickedRowsAfterConfirmation)
{
    for (int i = 0; i < 4; ++i)
        addScore(1, 80 + i, qPrintable(QStringLiteral("2018-07-0%1 10:00:00").arg(i + 1)));
    open();

    boxes.answers = {QMessageBox::Yes};
    trigger("mniDelete"); // nothing ticked: nothing deleted, the list reloaded
    ASSERT_EQ(boxes.boxes.size(), 1);
    EXPECT_EQ(boxes.boxes[0].kind, BoxKind::Confirm);
    EXPECT_EQ(boxes.boxes[0].text, QStringLiteral("删除后无法恢复，是否继续删除？"));
    EXPECT_EQ(storedScores(), 4);
    EXPECT_EQ(label("lblTotal"), "4");

    grid().setChecked(1, true); // 83
    grid().setChecked(3, true); // 81
    boxes.answers = {QMessageBox::No};
    trigger("mniDelete");
    EXPECT_EQ(storedScores(), 4);
    EXPECT_EQ(ticks(), QList<bool>({false, true, false, true, false}));

    boxes.answers = {QMessageBox::Yes};
    trigger("mniDelete");
    EXPECT_EQ(storedScores(), 2);
    EXPECT_EQ(column(3), QStringList({"82", "80"}));
    EXPECT_EQ(ticks(), QList<bool>({false, false, false}));
}

TEST_F(ScoreManage, ExportsQuoteAndEscapeTitles)
{
    setBankTitle(1, QStringLiteral("小车,\"甲\"<b>&类"));
    addScore(1, 92, "2018-07-03 10:00:00");
    open();

    answer = folder.path() + "out"; // no extension given: the default one is added
    QTest::mouseClick(child<QPushButton>("btnExportCSV"), Qt::LeftButton);
    ASSERT_EQ(requests.size(), 1);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy年MM月dd日"));
    EXPECT_EQ(requests[0].proposedName, QStringLiteral("全真模拟成绩(") + today + ")");
    EXPECT_EQ(requests[0].defaultSuffix, "csv");
    EXPECT_EQ(requests[0].filter, QStringLiteral("CSV文件 (*.csv)"));
    const QStringList lines = readFile(folder.path() + "out.csv").text().split("\r\n");
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("\"\",\"小车,\"\"甲\"\"<b>&类\",92,92,8,92.00%,2018-07-03 10:00:00"));

    answer = folder.path() + "out.html";
    QTest::mouseClick(child<QPushButton>("btnExportHTML"), Qt::LeftButton);
    EXPECT_EQ(requests.last().defaultSuffix, "html");
    EXPECT_EQ(requests.last().filter, QStringLiteral("HTML文件 (*.html)"));
    const QString html = readFile(*answer).text();
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains(QStringLiteral("<td align=\"center\">小车,&quot;甲&quot;&lt;b&gt;&amp;类</td>")));
    EXPECT_FALSE(html.contains("<b>"));
    EXPECT_EQ(html.count("<tr>"), 2);
    EXPECT_EQ(html.count("<td"), 7); // the check-box column empty, the hidden id left out
    EXPECT_EQ(boxes.lastText(), QStringLiteral("导出到 HTML 成功！"));

    // Cancelled: nothing written, nothing said.
    const int shown = int(boxes.boxes.size());
    answer.reset();
    QTest::mouseClick(child<QPushButton>("btnExportCSV"), Qt::LeftButton);
    EXPECT_EQ(boxes.boxes.size(), shown);
}

TEST_F(ScoreManage, WriteErrorIsShownWithoutSuccess)
{
    addScore(1, 92, "2018-07-03 10:00:00");
    open();
    QFile blocker(folder.path() + "notAFolder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    for (const char* button : {"btnExportCSV", "btnExportHTML"}) {
        boxes.boxes.clear();
        answer = folder.path() + "notAFolder/scores.out";
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
        ASSERT_EQ(boxes.boxes.size(), 1) << button;
        EXPECT_EQ(boxes.boxes[0].kind, BoxKind::Failure);
        EXPECT_TRUE(boxes.boxes[0].text.contains(QStringLiteral("无法写入文件"))) << boxes.lastText().toStdString();
    }
    EXPECT_FALSE(QFile::exists(*answer));
}

TEST_F(ScoreManage, AFailingQueryLeavesTheListAsItWas)
{
    addScore(1, 92, "2018-07-03 10:00:00");
    open();
    ASSERT_TRUE(ExecStatement(SqlText({" drop table tb_score "}), kDatabaseFile));
    window->close();
    open();
    ASSERT_FALSE(boxes.boxes.isEmpty());
    EXPECT_EQ(boxes.boxes.last().kind, BoxKind::Failure);
    EXPECT_EQ(label("lblTotal"), "1");
    EXPECT_EQ(grid().gridRowCount(), 2);
}

// A dozen results over two weeks, the way a learner's history looks; QINGHE_SHOTS_DIR keeps a picture.
TEST_F(ScoreManage, ADozenResultsWithTheChart)
{
    const int scores[] = {72, 78, 81, 85, 88, 84, 91, 89, 93, 95, 92, 96};
    for (int i = 0; i < 12; ++i)
        addScore(1 + (i % 3 == 2 ? 5 : 0), scores[i],
                 qPrintable(QDateTime(QDate(2018, 6, 20).addDays(i), QTime(9 + i % 8, 15 + i, 7))
                                .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    open();
    EXPECT_EQ(counts(), QStringList({"12", "5", "7", "41.67%"}));
    EXPECT_EQ(label("lblRecentAverage"), QStringLiteral("最近五次平均分：93.0 分，已达到合格线 90 分"));
    grid().setChecked(2, true);
    const QString shots = qEnvironmentVariable("QINGHE_SHOTS_DIR");
    if (!shots.isEmpty()) {
        EXPECT_TRUE(window->grab().save(shots + "/score-manager.png"));
    }
}
