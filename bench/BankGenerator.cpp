#include "BankGenerator.h"

#include "Banks.h"
#include "Settings.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Pieces of the bank's language. None holds 红 or 灯, so 红灯 appears exactly where it is put.
const QStringList kWords = {
    QStringLiteral("机动车"),   QStringLiteral("驾驶人"),   QStringLiteral("在道路上"), QStringLiteral("行驶时"),
    QStringLiteral("应当"),     QStringLiteral("减速慢行"), QStringLiteral("遇到"),     QStringLiteral("行人"),
    QStringLiteral("通过路口"), QStringLiteral("让行"),     QStringLiteral("前方"),     QStringLiteral("注意"),
    QStringLiteral("安全距离"), QStringLiteral("高速公路"), QStringLiteral("夜间"),     QStringLiteral("会车"),
    QStringLiteral("变更车道"), QStringLiteral("交通标志"), QStringLiteral("超车"),     QStringLiteral("停车"),
    QStringLiteral("雨天"),     QStringLiteral("路面湿滑"), QStringLiteral("转弯"),     QStringLiteral("掉头"),
    QStringLiteral("非机动车"), QStringLiteral("人行横道"), QStringLiteral("交警"),     QStringLiteral("手势"),
    QStringLiteral("罚款"),     QStringLiteral("记分"),     QStringLiteral("驾驶证"),   QStringLiteral("行驶证"),
    QStringLiteral("不得"),     QStringLiteral("可以"),     QStringLiteral("必须"),     QStringLiteral("按照"),
    QStringLiteral("规定"),     QStringLiteral("速度"),     QStringLiteral("公里"),     QStringLiteral("米"),
    QStringLiteral("，"),       QStringLiteral("、"),       QStringLiteral("的"),       QStringLiteral("时"),
    QStringLiteral("隧道"),     QStringLiteral("桥梁"),     QStringLiteral("铁路道口"), QStringLiteral("学校"),
    QStringLiteral("饮酒后"),   QStringLiteral("疲劳驾驶"), QStringLiteral("安全带"),   QStringLiteral("事故"),
};

const QString kRedLight = QStringLiteral("红灯");

class TTextMaker
{
public:
    explicit TTextMaker(quint32 seed) : FRandom(seed) {}

    int between(int low, int high) { return FRandom.bounded(low, high + 1); }
    bool chance(int oneIn) { return FRandom.bounded(oneIn) == 0; }

    // A text of min to max characters, ending in end; with withRedLight, 红灯 somewhere inside.
    QString text(int min, int max, const QString& end, bool withRedLight)
    {
        const int length = between(min, max);
        QString s;
        while (s.size() < length)
            s += kWords[FRandom.bounded(int(kWords.size()))];
        s.truncate(length - end.size());
        s += end;
        if (withRedLight) {
            const int at = between(0, int(s.size()) - kRedLight.size());
            s.replace(at, kRedLight.size(), kRedLight);
        }
        return s;
    }

private:
    QRandomGenerator FRandom;
};

// Topic codes besides the kind and picture letters; Q (animated) stays out: no GIF is named.
const QString kExtraTopics = QStringLiteral("FGHIJKLMNOPR");

void fillQuestion(TQuestion& q, int number, TTextMaker& make)
{
    const bool picture = make.chance(5);
    QString topics = q.SpecialID; // the kind from GenerateQuestions: AE, AC or AD
    topics.replace(QLatin1Char('A'), picture ? QLatin1Char('B') : QLatin1Char('A'));
    for (int n = make.between(0, 2); n > 0; --n) {
        const QChar extra = kExtraTopics[make.between(0, int(kExtraTopics.size()) - 1)];
        if (!topics.contains(extra))
            topics += extra;
    }
    std::sort(topics.begin(), topics.end());
    q.SpecialID = topics;
    if (picture)
        q.PicName = QStringLiteral("%1_%2.jpg").arg(q.table.mid(3, 3)).arg(number, 6, 10, QLatin1Char('0'));
    q.Question = make.text(20, 80, QStringLiteral("？"), make.chance(20));
    if (!q.OptionA.isEmpty()) {
        for (QString* option : {&q.OptionA, &q.OptionB, &q.OptionC, &q.OptionD})
            *option = make.text(4, 30, QString(), make.chance(30));
    }
    q.Analysis = make.text(60, 200, QStringLiteral("。"), false);
}

void fail(const QString& text)
{
    std::fprintf(stderr, "bank generator: %s\n", qPrintable(text));
    std::exit(1);
}

} // namespace

TBankSource GenerateBankSource(const QString& dataDir, const TBankShape& shape)
{
    TBankSource source = ReadBankSource(dataDir);
    source.questions.clear();
    // Bank 1 is exactly shape.questions; the other tables share a tenth as many, at least 60 each so every
    // exam view can draw a full paper.
    const QStringList small = {QStringLiteral("tb_km1_chapter1"), QStringLiteral("tb_km1_chapter2"),
                               QStringLiteral("tb_km1_chapter3"), QStringLiteral("tb_km1_chapter4")};
    const int others = int(QuestionTables().size()) - int(small.size());
    const int perOther = std::max(60, shape.questions / 10 / others);
    TTextMaker make(shape.seed);
    int number = 0;
    for (const TQuestionTable& t : QuestionTables()) {
        const int index = int(small.indexOf(t.name));
        const int n = index >= 0 ? shape.questions / 4 + (index < shape.questions % 4) : perOther;
        QList<TQuestion> questions = GenerateQuestions(t.name, n);
        for (TQuestion& q : questions)
            fillQuestion(q, ++number, make);
        source.questions += questions;
    }
    return source;
}

void WriteGeneratedScores(const QString& path, const QString& key, int n, quint32 seed)
{
    QRandomGenerator random(seed);
    const QDateTime start(QDate(2024, 12, 1), QTime(0, 0));
    const qint64 span = start.secsTo(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    std::vector<qint64> offsets(size_t(std::max(0, n)));
    for (qint64& o : offsets)
        o = random.bounded(span);
    std::sort(offsets.begin(), offsets.end()); // ids follow time, as the exam writes them
    TSqliteDatabase db(path, key);
    db.execScript(QStringLiteral("BEGIN"));
    for (const qint64 offset : offsets) {
        const int car = random.bounded(1, 8);
        const int count = car >= 6 ? 50 : 100; // subject 4 papers hold 50 questions, 2 points each
        const int right = random.bounded(count * 6 / 10, count + 1);
        const int score = right * 100 / count;
        db.execOnce(QStringLiteral("INSERT INTO tb_score (Car, Score, RightCount, WrongCount, RightPercent, "
                                   "CreateTime) VALUES (?, ?, ?, ?, ?, ?)"),
                    {car, score, right, count - right,
                     QString::number(double(right) * 100.0 / count, 'f', 2) + QLatin1Char('%'),
                     start.addSecs(offset).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    }
    db.execScript(QStringLiteral("COMMIT"));
}

void WriteGeneratedBank(const QString& dataDir, const QString& path, const QString& key, const TBankShape& shape)
{
    WriteBankDatabase(GenerateBankSource(dataDir, shape), path, key);
    WriteGeneratedScores(path, key, shape.scores, shape.seed + 1);
}

void PrepareBankFolder(const QString& folder, const QString& engineFile, const TBankSource& source, int scores)
{
    const QString data = QDir(folder).filePath(QStringLiteral("Data"));
    QDir().mkpath(data);
    const QString engine = QDir(data).filePath(QStringLiteral("vossa.dll"));
    if (!QFileInfo::exists(engine) && !QFile::copy(engineFile, engine))
        fail(QStringLiteral("cannot copy the engine %1").arg(engineFile));
    SetAppFolder(folder);
    ResetDatabaseKeyCache();
    if (!LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll")))
        fail(QStringLiteral("cannot load the engine"));
    const QString bank = QDir(data).filePath(QStringLiteral("Data.dll"));
    QFile::remove(bank);
    try {
        WriteBankDatabase(source, bank, QLatin1String(kDefaultDatabaseKey));
        WriteGeneratedScores(bank, QLatin1String(kDefaultDatabaseKey), scores, 20);
    } catch (const SqliteError& e) {
        fail(e.message());
    }
}
