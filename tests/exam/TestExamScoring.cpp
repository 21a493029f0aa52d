#include "ExamScoring.h"
#include "QuestionList.h"

#include <gtest/gtest.h>

namespace {

// A paper of n entries: the first `right` answered rightly with the given state, the next `wrong` wrongly,
// the rest unanswered; followed by the empty cells of its last grid row.
QStringList paper(int n, int right, int wrong, int rightState)
{
    QStringList entries;
    for (int k = 1; k <= n; ++k) {
        QString e = MakeEntry(k, QString::number(1000 + k), QStringLiteral("tb_km1_chapter1"));
        if (k <= right)
            e.replace(QStringLiteral("[]【-1】"), QStringLiteral("[A]【%1】").arg(rightState));
        else if (k <= right + wrong)
            e.replace(QStringLiteral("[]【-1】"), QStringLiteral("[B]【0】"));
        entries << e;
    }
    while (entries.size() % kListColumns)
        entries << QString();
    return entries;
}

} // namespace

TEST(ExamScoring, PapersScoreRecordAndJudge)
{
    struct Case
    {
        const char* what;
        unsigned bank;
        int n, right, wrong;
        int score, rightCount, wrongCount;
        const char* percent;
        bool pass;
    };
    const Case cases[] = {
        {"subject 1, 95 of 100", 1, 100, 95, 3, 95, 95, 5, "95.00%", true},
        {"subject 4, 44 of 50", 6, 50, 44, 6, 88, 44, 6, "88.00%", false},
        {"exactly the pass mark", 1, 100, 90, 10, 90, 90, 10, "90.00%", true},
        {"one below", 7, 50, 44, 0, 88, 44, 6, "88.00%", false},
        {"nothing answered", 1, 100, 0, 0, 0, 0, 100, "0.00%", false},
        {"two of three", 3, 3, 2, 1, 2, 2, 1, "66.67%", false},
        {"an empty paper", 1, 0, 0, 0, 0, 0, 0, "0.00%", false},
    };
    for (const Case& c : cases) {
        const TPaperScore s = ScorePaper(paper(c.n, c.right, c.wrong, RightStateForBank(c.bank)));
        EXPECT_EQ(s.score, c.score) << c.what;
        EXPECT_EQ(s.right, c.rightCount) << c.what;
        EXPECT_EQ(s.wrong, c.wrongCount) << c.what;
        EXPECT_EQ(RightPercentText(s.right, c.n), QLatin1String(c.percent)) << c.what;
        const QString message = ScoreMessage(s.score);
        EXPECT_EQ(message.startsWith(QStringLiteral("恭喜您，本次考试得")), c.pass) << c.what;
        EXPECT_TRUE(message.contains(QStringLiteral("得%1分，\r").arg(c.score))) << c.what;
    }
    EXPECT_EQ(ScoreMessage(90), QStringLiteral("恭喜您，本次考试得90分，\r通过了！请再接再厉！"));
    EXPECT_EQ(ScoreMessage(89), QStringLiteral("很遗憾，本次考试得89分，\r祝您下次考试成功！"));
}

TEST(ExamScoring, RightStatesFollowTheSubject)
{
    for (unsigned bank = 1; bank <= 5; ++bank)
        EXPECT_EQ(RightStateForBank(bank), 1) << bank;
    EXPECT_EQ(RightStateForBank(6), 2);
    EXPECT_EQ(RightStateForBank(7), 2);
}

TEST(ExamScoring, TheStatementQuotesTextsAndWritesNumbersBare)
{
    const TPaperScore s{88, 44, 6};
    const QDateTime at(QDate(2026, 3, 7), QTime(9, 5, 2));
    EXPECT_EQ(ScoreInsertStatement(6, s, QStringLiteral("88.00%"), at),
              QStringLiteral(" insert into tb_score(Car, Score, RightCount, WrongCount, RightPercent, CreateTime ) \r\n"
                             " values(6,88,44,6,'88.00%','2026-03-07 09:05:02')\r\n"));
    // A quote in a text value stays inside its literal.
    EXPECT_TRUE(ScoreInsertStatement(1, s, QStringLiteral("1'2"), at).contains(QStringLiteral(",'1''2',")));
}

TEST(ExamScoring, ClockCountsDownToZeroAndStops)
{
    const std::pair<const char*, const char*> ticks[] = {
        {"45:00", "44:59"}, {"10:00", "09:59"}, {"00:10", "00:09"}, {"00:01", "00:00"}, {"00:00", "00:00"}};
    for (const auto& [before, after] : ticks)
        EXPECT_EQ(CountDown(QLatin1String(before)), QLatin1String(after)) << before;
}

TEST(ExamScoring, FixedKeysByQuestionType)
{
    struct Case
    {
        int key;
        const char* single;
        const char* multiple;
        const char* trueFalse;
    };
    const Case cases[] = {
        {Qt::Key_A, "A", "A", "对"}, {Qt::Key_B, "B", "B", "错"}, {Qt::Key_C, "C", "C", ""},
        {Qt::Key_D, "D", "D", ""},   {Qt::Key_O, "", "OK", ""},   {Qt::Key_E, "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExamKeyValue(c.key, 1), QString::fromUtf8(c.single)) << c.key;
        EXPECT_EQ(ExamKeyValue(c.key, 2), QString::fromUtf8(c.multiple)) << c.key;
        EXPECT_EQ(ExamKeyValue(c.key, 3), QString::fromUtf8(c.trueFalse)) << c.key;
        EXPECT_EQ(ExamKeyValue(c.key, 0), QString()) << c.key; // no question yet
    }
}
