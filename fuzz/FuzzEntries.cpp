#include "FuzzEntries.h"

#include "BankSource.h"
#include "IniHelper.h"
#include "QuestionList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// A broken invariant is a finding: abort so the fuzzer keeps the input.
void require(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The settings file: any content is read without harm, and a write keeps every line it does not touch.
void fuzzSettings(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Config.ini"));
    const QByteArray content = bytes(data, size);
    {
        QFile f(path);
        require(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    for (const char* key : {"CurrentCar", "QuestionFont", "SkinIndex", "DatabaseKey"}) {
        ReadIniString(QStringLiteral("Main"), QLatin1String(key), QStringLiteral("x"), path);
        ReadIniInteger(QStringLiteral("Main"), QLatin1String(key), 7, path);
        ReadIniBool(QStringLiteral("Main"), QLatin1String(key), true, path);
    }
    const QString value = QStringLiteral("值=1");
    if (!WriteIniString(QStringLiteral("Main"), QStringLiteral("FuzzKey"), value, path))
        return; // a read-only or unwritable file is reported, not a finding
    require(ReadIniString(QStringLiteral("Main"), QStringLiteral("FuzzKey"), QString(), path) == value);
    // Lines of the original that mention neither the key nor a section header survive byte for byte.
    QFile f(path);
    require(f.open(QIODevice::ReadOnly));
    const QByteArray after = f.readAll();
    for (const QByteArray& line : content.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.contains("FuzzKey") || trimmed.startsWith('[') || line.contains('\r'))
            continue;
        require(after.contains(line));
    }
}

// A list entry as stored in the hidden grid: parsing never fails, and a made entry reads back.
void fuzzListEntry(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(bytes(data, size));
    ParseEntry(text);
    EntryColour(text);
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() >= 2) {
        const QString id = parts[0].left(12);
        const QString table = parts[1].left(40);
        bool digits = !id.isEmpty();
        for (QChar c : id)
            digits = digits && c.isDigit();
        if (digits && !table.contains(QChar(u'》'))) {
            const TListEntry e = ParseEntry(MakeEntry(3, id, table));
            require(e.index == 3 && e.id == id && e.table == table);
        }
    }
}

// A question file of the bank sources: any text parses into questions or problems, never a crash.
void fuzzBankSource(const uint8_t* data, size_t size)
{
    QStringList errors;
    const QList<TQuestion> questions =
        ParseQuestions(QString::fromUtf8(bytes(data, size)), QStringLiteral("tb_km1_chapter1"),
                       QStringLiteral("fuzz.txt"), errors);
    for (const TQuestion& q : questions) {
        require(q.table == QLatin1String("tb_km1_chapter1"));
        KindOfAnswer(q.Answer);
    }
}

} // namespace

const std::map<QString, TFuzzEntry>& FuzzEntries()
{
    static const std::map<QString, TFuzzEntry> entries = {
        {QStringLiteral("settings"), fuzzSettings},
        {QStringLiteral("listentry"), fuzzListEntry},
        {QStringLiteral("banksource"), fuzzBankSource},
    };
    return entries;
}
