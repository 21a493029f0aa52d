#include "Banks.h"
#include "BankMeasures.h"
#include "BankSource.h"
#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString kData = QStringLiteral(QINGHE_SOURCE_DIR "/data");

} // namespace

TEST(BankSources, ShippedBankPassesTheCheckAndCoversEveryBank)
{
    const TBankSource source = ReadBankSource(kData);
    const QStringList problems = CheckBank(source, kData + "/pictures");
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    const QList<TBankMeasure> measures = MeasureBanks(source);
    EXPECT_TRUE(MeasureProblems(measures).isEmpty()) << MeasureTable(measures).toStdString()
                                                     << MeasureProblems(measures).join('\n').toStdString();

    QMap<QString, QSet<QString>> kinds; // table → kinds present
    int pictures = 0;
    int animated = 0;
    for (const TQuestion& q : source.questions) {
        kinds[q.table].insert(KindOfAnswer(q.Answer));
        pictures += q.PicName.endsWith(".jpg");
        animated += q.PicName.endsWith(".gif");
    }
    for (const TQuestionTable& t : QuestionTables()) {
        EXPECT_TRUE(kinds[t.name].contains("E")) << t.name.toStdString();
        EXPECT_TRUE(kinds[t.name].contains("C")) << t.name.toStdString();
        EXPECT_EQ(kinds[t.name].contains("D"), t.subject == 4) << t.name.toStdString();
    }
    EXPECT_GT(pictures, 0);
    EXPECT_GT(animated, 0);
}

TEST(BankSources, CheckCatchesBrokenQuestions)
{
    struct Case
    {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"SpecialID: AC\nQuestion: q\nOptionA: a\nOptionB: b\nOptionC: c\nOptionD: d\nAnswer: E\nAnalysis: x\n",
         "malformed answer"},
        {"SpecialID: AD\nQuestion: q\nOptionA: a\nOptionB: b\nOptionC: c\nOptionD: d\nAnswer: BA\nAnalysis: x\n",
         "malformed answer"},
        {"SpecialID: AC\nQuestion: q\nOptionA: a\nOptionB: b\nOptionC: c\nOptionD: d\nAnswer: AB\nAnalysis: x\n",
         "does not match"},
        {"SpecialID: AC\nQuestion: q\nOptionA: a\nOptionB: a\nOptionC: c\nOptionD: d\nAnswer: A\nAnalysis: x\n",
         "four distinct options"},
        {"SpecialID: AE\nQuestion: q\nAnswer: 对\nAnalysis:\n", "empty analysis"},
        {"SpecialID: BE\nQuestion: q\nAnswer: 对\nPicName: km1_nowhere.jpg\nAnalysis: x\n", "is missing"},
        {"SpecialID: AE\nQuestion: q\nAnswer: 对\nAnalysis: x\n---\nSpecialID: AE\nQuestion: q\nAnswer: 错\nAnalysis: y\n",
         "duplicate question"},
        {"SpecialID: AE\nQuestion: q\nAnswer: 对\nAnalysis: x\nRemark: ?\n", "unknown line"},
    };
    for (const Case& c : cases) {
        TBankSource source = SourceWith({});
        source.questions =
            ParseQuestions(QString::fromUtf8(c.text), "tb_km1_chapter1", "case.txt", source.errors);
        const QString problems = CheckBank(source, kData + "/pictures").join('\n');
        EXPECT_TRUE(problems.contains(QLatin1String(c.problem))) << c.text << "\n" << problems.toStdString();
    }
}

TEST(BankSources, GuessabilityMeasuresFindTheTells)
{
    auto single = [](const char* a, const char* b, const char* c, const char* d, const char* answer) {
        TQuestion q;
        q.table = "tb_km4_chapter8_motuo";
        q.Question = "问";
        q.OptionA = a, q.OptionB = b, q.OptionC = c, q.OptionD = d;
        q.Answer = answer;
        return q;
    };
    auto statement = [](const QString& text, const char* answer) {
        TQuestion q;
        q.table = "tb_km4_chapter8_motuo";
        q.Question = text;
        q.Answer = answer;
        return q;
    };
    TBankSource source;
    // Right option longest alone (twice) and longest but tied: two of three count.
    source.questions << single("很长的正确选项", "短", "短", "短", "A") << single("一样长", "一样长", "短", "短", "A")
                     << single("短", "长一些的", "短", "短", "B");
    // Twelve statements with 只要, eleven false: the cue predicts 92%; 12 of 20 statements true.
    for (int i = 0; i < 12; ++i)
        source.questions << statement(QStringLiteral("只要第%1条").arg(i), i == 0 ? "对" : "错");
    for (int i = 0; i < 8; ++i)
        source.questions << statement(QStringLiteral("第%1条").arg(i), "对");
    for (const char* answer : {"ABC", "ABC", "ABCD", "ABCD"})
        source.questions << single("甲", "乙", "丙", "丁", answer);

    const QList<TBankMeasure> measures = MeasureBanks(source);
    const TBankMeasure& m = measures[6];
    ASSERT_EQ(m.bank, 7);
    EXPECT_EQ(m.single, 3);
    EXPECT_EQ(m.singleLongest, 2);
    EXPECT_EQ(m.trueFalse, 20);
    EXPECT_EQ(m.trueAnswers, 9);
    EXPECT_EQ(m.worstCue.word, "只要");
    EXPECT_EQ(m.worstCue.statements, 12);
    EXPECT_EQ(m.worstCue.majority, 11);
    EXPECT_EQ(m.multiple, 4);
    EXPECT_EQ(m.topPattern, "ABC");
    EXPECT_EQ(m.abc, 2);

    const QString problems = MeasureProblems({m}).join('\n');
    for (const char* expected : {"single longest in 67%", "\"只要\" in 12", "answer ABC in 50%", "ABC in 50% of questions (at most 15%)",
                                 "2 right options in only 0%"})
        EXPECT_TRUE(problems.contains(QString::fromUtf8(expected))) << expected << "\n" << problems.toStdString();
    EXPECT_FALSE(problems.contains("true/false answers")) << "9 of 20 is within 45% to 55%";
}
