// The answering and score writes survive the process being killed at any moment: the file stays sound and
// every write the process had seen return is there.

#include "DriverHelper.h"
#include "SqliteHelper.h"
#include "TestSupport.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

QString field(const QString& sql, const char* column)
{
    return QueryTable(sql, kDatabaseFile)->fieldAsString(QLatin1String(column));
}

struct Acknowledged
{
    std::map<QString, int> wrong; // id -> acknowledged wrong answers
    std::set<QString> did;
    std::set<QString> scores;
};

// Takes the whole lines of the child's output; a line cut by the kill is not an acknowledgement.
void takeLines(const QByteArray& output, Acknowledged& ack)
{
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2 || !output.contains(line + '\n'))
            continue;
        const QString value = QString::fromUtf8(parts[1]);
        if (parts[0] == "did")
            ack.did.insert(value);
        else if (parts[0] == "wrong")
            ++ack.wrong[value];
        else if (parts[0] == "score")
            ack.scores.insert(value);
    }
}

// Whether a rollback journal begins with the engine's journal header, that is, holds a transaction to undo.
bool isHotJournal(const QString& path)
{
    QFile f(path);
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    return f.open(QIODevice::ReadOnly) && f.read(8) == magic;
}

} // namespace

TEST(CrashSafety, KilledAtRandomMomentsTheBankKeepsEveryAcknowledgedWrite)
{
    TempAppFolder folder;
    folder.buildFixtureBank();
    BoxRecorder boxes;
    const QString journal = folder.dataPath("Data.dll-journal");
    auto* random = QRandomGenerator::global();

    constexpr int kRounds = 40;
    Acknowledged ack;
    int extraWrong = 0; // committed wrong answers the child died before acknowledging
    int extraScores = 0;
    int journalsLeft = 0;
    int hotJournals = 0;
    int journalsKept = 0;
    int rounds = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < kRounds; ++round, ++rounds) {
        CloseDatabases(); // the child alone on the file while it runs
        QProcess child;
        child.start(QStringLiteral(QINGHE_CRASH_WRITER), {folder.path(), QStringLiteral("r%1").arg(round)});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Most kills land among the writes; every eighth one while the program is still opening the bank.
        if (round % 8 == 7) {
            QThread::msleep(random->bounded(60));
        } else {
            while (!child.canReadLine())
                ASSERT_TRUE(child.waitForReadyRead(10000)) << child.readAllStandardError().toStdString();
            QThread::msleep(random->bounded(5, 250));
        }
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(10000));
        const QByteArray errors = child.readAllStandardError();
        EXPECT_TRUE(errors.isEmpty()) << round << errors.toStdString();
        takeLines(child.readAllStandardOutput(), ack);

        // A journal the kill left with a transaction in it is rolled back and removed by the next connection to
        // read the file. One left before its header was written holds nothing to roll back: the engine leaves it
        // and the next write transaction takes it over.
        if (QFileInfo::exists(journal)) {
            ++journalsLeft;
            hotJournals += isHotJournal(journal);
        }
        ASSERT_EQ(field("pragma integrity_check", "integrity_check"), "ok") << round;
        if (QFileInfo::exists(journal)) {
            ++journalsKept;
            EXPECT_FALSE(isHotJournal(journal)) << round;
        }

        // Every acknowledged write is there; at most the one write in flight at the kill went in unacknowledged.
        int wrongNow = 0;
        int acknowledgedWrong = 0;
        for (const char* id : {"1", "2", "3"}) {
            const int stored = field(QStringLiteral("select WrongTimes from tb_km1_chapter1 where id = ") + id,
                                     "WrongTimes").toInt();
            EXPECT_GE(stored, ack.wrong[QLatin1String(id)]) << round << " id " << id;
            wrongNow += stored;
            acknowledgedWrong += ack.wrong[QLatin1String(id)];
            if (ack.wrong[QLatin1String(id)] > 0) {
                EXPECT_EQ(field(QStringLiteral("select isWrong from tb_km1_chapter1 where id = ") + id, "isWrong"),
                          "1");
            }
        }
        const int extraWrongNow = wrongNow - acknowledgedWrong;
        EXPECT_GE(extraWrongNow, extraWrong) << round;
        EXPECT_LE(extraWrongNow, extraWrong + 1) << round;
        extraWrong = extraWrongNow;
        for (const QString& id : ack.did)
            EXPECT_EQ(field(QStringLiteral("select isDid from tb_km1_chapter1 where id = ") + id, "isDid"), "1");

        auto rows = QueryTable(QStringLiteral("select RightPercent from tb_score"), kDatabaseFile);
        std::set<QString> stored;
        for (; !rows->eof(); rows->next())
            stored.insert(rows->fieldAsString(QStringLiteral("RightPercent")));
        for (const QString& marker : ack.scores)
            EXPECT_TRUE(stored.count(marker)) << "score " << marker.toStdString() << " lost";
        const int extraScoresNow = int(stored.size() - ack.scores.size());
        EXPECT_GE(extraScoresNow, extraScores) << round;
        EXPECT_LE(extraScoresNow, extraScores + 1) << round;
        extraScores = extraScoresNow;
        if (::testing::Test::HasFailure())
            break;
    }
    // A journal still there does not stand in the way of the program's next write.
    EXPECT_TRUE(SetDid(QStringLiteral("1"), QStringLiteral("tb_km1_chapter1")));
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(field("pragma integrity_check", "integrity_check"), "ok");
    EXPECT_TRUE(boxes.boxes.isEmpty());
    // On a busy machine a round may end before its first score; over all rounds many must have come.
    EXPECT_GE(ack.scores.size(), size_t(kRounds / 4)) << "the kills came too early to test anything";
    std::printf("%d kills in %lld ms: %zu scores, %d wrong answers acknowledged; %d journals left (%d with a "
                "transaction to roll back, %d without one kept by the engine), %d wrong and %d scores committed "
                "unacknowledged\n",
                rounds, clock.elapsed(), ack.scores.size(), ack.wrong["1"] + ack.wrong["2"] + ack.wrong["3"],
                journalsLeft, hotJournals, journalsKept, extraWrong, extraScores);
}
