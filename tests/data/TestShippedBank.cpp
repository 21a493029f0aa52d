#include "Banks.h"
#include "BankSource.h"
#include "SqliteHelper.h"
#include "TestSupport.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

const QString kDb = QStringLiteral("Data\\Data.dll");

QString kindOf(const QString& special)
{
    return special.contains('E') ? "E" : special.contains('D') ? "D" : "C";
}

// The bank as the program ships it, built into a temporary data folder once for these tests.
class ShippedBank : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new TempAppFolder;
        const TBankSource source = ReadBankSource(QStringLiteral(QINGHE_SOURCE_DIR "/data"));
        ASSERT_TRUE(source.errors.isEmpty()) << source.errors.join('\n').toStdString();
        folder->buildBank(source.questions);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static TempAppFolder* folder;
    BoxRecorder boxes;
};

TempAppFolder* ShippedBank::folder = nullptr;

} // namespace

TEST_F(ShippedBank, EveryExamViewDrawsAFullPaperThatChanges)
{
    for (const TBankInfo& bank : BankCatalogue()) {
        QStringList previous;
        for (int draw = 0; draw < 2; ++draw) {
            auto paper = QueryTable(QStringLiteral(" select * \r\n from %1\r\n").arg(bank.examView), kDb);
            QString kinds;
            QStringList keys;
            for (; !paper->eof(); paper->next()) {
                const QString table = CheckedName(paper->fieldAsString("TableName"));
                const QString id = paper->fieldAsString("id");
                keys << table + ':' + id;
                kinds += kindOf(QueryTable(QStringLiteral("select SpecialID from %1 where id = %2").arg(table, id), kDb)
                                    ->fieldAsString("SpecialID"));
            }
            const QString expected = bank.subject == 1 ? QString(40, 'E') + QString(60, 'C')
                                                       : QString(20, 'E') + QString(20, 'C') + QString(10, 'D');
            EXPECT_EQ(kinds, expected) << bank.examView.toStdString();
            EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size()) << bank.examView.toStdString();
            if (draw == 1) {
                EXPECT_NE(keys, previous) << bank.examView.toStdString();
            }
            previous = keys;
        }
    }
}

TEST_F(ShippedBank, EveryChapterAndTopicHasQuestionsWhereItMakesSense)
{
    for (const TBankInfo& bank : BankCatalogue()) {
        auto chapters = QueryTable(QStringLiteral("select * from %1 order by id asc").arg(bank.chapterView), kDb);
        ASSERT_GT(chapters->rowCount(), 0);
        for (; !chapters->eof(); chapters->next())
            EXPECT_GT(chapters->fieldAsString("Total").toInt(), 0)
                << bank.chapterView.toStdString() << " " << chapters->fieldAsString("Title").toStdString();

        // Subject 1 has no multiple choice; every other topic is present in every bank.
        QSet<QChar> absent;
        auto topics = QueryTable(QStringLiteral("select * from %1").arg(bank.specialView), kDb);
        for (; !topics->eof(); topics->next())
            if (topics->fieldAsString("Total").toInt() == 0)
                absent.insert(topics->fieldAsString("Title").at(0));
        const QSet<QChar> allowed = bank.subject == 1 ? QSet<QChar>{'D'} : QSet<QChar>{};
        EXPECT_EQ(absent, allowed) << bank.specialView.toStdString();
    }
    EXPECT_TRUE(boxes.boxes.isEmpty());
}
