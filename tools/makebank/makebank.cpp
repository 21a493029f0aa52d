// Builds the keyed question bank Data/Data.dll and the picture folders from the sources in data/.
//
//   makebank --data DIR --out DATA_FOLDER [--if-absent | --replace] [--key KEY] [--check]
//
// An existing bank holds a learner's progress and scores: it is never overwritten silently. --if-absent
// keeps it; --replace first keeps a dated copy beside it.

#include "BankMeasures.h"
#include "BankSource.h"
#include "IniHelper.h"
#include "Settings.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "makebank: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen"); // fonts for the pictures, no window needed
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"data", "Folder of the bank sources.", "dir"});
    parser.addOption({"out", "Data folder to write (Data.dll, Pic1, Pic4).", "dir"});
    parser.addOption({"if-absent", "Keep an existing bank; only add missing pictures."});
    parser.addOption({"replace", "Replace an existing bank after keeping a dated copy."});
    parser.addOption({"key", "Database key (default: DatabaseKey of the data folder's Config.ini).", "key"});
    parser.addOption({"check", "Only check the sources, and print how guessable each bank is."});
    parser.addOption({"engine", "Engine library copied into the data folder as vossa.dll when it has none.", "file"});
    parser.process(app);

    const QString dataDir = parser.value("data");
    const QString outDir = parser.value("out");
    if (dataDir.isEmpty() || (outDir.isEmpty() && !parser.isSet("check")))
        return fail(QStringLiteral("--data and --out are required"));

    const TBankSource source = ReadBankSource(dataDir);
    const QString pictureDir = QDir(dataDir).filePath(QStringLiteral("pictures"));
    const QStringList problems = CheckBank(source, pictureDir);
    for (const QString& p : problems)
        std::fprintf(stderr, "makebank: %s\n", qPrintable(p));
    if (!problems.isEmpty())
        return fail(QStringLiteral("%1 problem(s) in the bank sources").arg(problems.size()));
    if (parser.isSet("check")) {
        const QList<TBankMeasure> measures = MeasureBanks(source);
        std::printf("%s", qPrintable(MeasureTable(measures)));
        const QStringList broken = MeasureProblems(measures);
        for (const QString& p : broken)
            std::fprintf(stderr, "makebank: %s\n", qPrintable(p));
        if (!broken.isEmpty())
            return fail(QStringLiteral("%1 guessability limit(s) broken").arg(broken.size()));
        std::printf("makebank: %lld questions checked\n", static_cast<long long>(source.questions.size()));
        return 0;
    }

    QDir().mkpath(outDir);
    const QString dbPath = QDir(outDir).filePath(QStringLiteral("Data.dll"));
    const bool exists = QFileInfo(dbPath).size() > 0;
    const bool replace = parser.isSet("replace");
    const QStringList picProblems = WritePictures(source, pictureDir, outDir, replace || !exists);
    for (const QString& p : picProblems)
        std::fprintf(stderr, "makebank: %s\n", qPrintable(p));

    if (exists && parser.isSet("if-absent")) {
        std::printf("makebank: keeping the existing bank %s\n", qPrintable(dbPath));
        return picProblems.isEmpty() ? 0 : 1;
    }
    if (exists && !replace)
        return fail(QStringLiteral("%1 exists; use --replace to rebuild it (a dated copy is kept)").arg(dbPath));

    // The engine is the one the program loads, so the file is exactly what it will open.
    const QString engineFile = QDir(outDir).filePath(QStringLiteral("vossa.dll"));
    if (!QFileInfo::exists(engineFile) && parser.isSet("engine") && !QFile::copy(parser.value("engine"), engineFile))
        return fail(QStringLiteral("cannot copy the engine %1 to %2").arg(parser.value("engine"), engineFile));
    if (!QFileInfo::exists(engineFile))
        return fail(QStringLiteral("%1 is missing: copy the SQLCipher library there or pass --engine "
                                   "/usr/lib/x86_64-linux-gnu/libsqlcipher.so.0")
                        .arg(engineFile));
    SetAppFolder(QFileInfo(QDir(outDir).absolutePath()).absolutePath());
    bool loaded = false;
    try {
        loaded = LoadSQLiteEngine(QFileInfo(QDir(outDir).absolutePath()).fileName() + QStringLiteral("\\vossa.dll"));
    } catch (const engine::MissingEntryPoint& e) {
        return fail(QString::fromUtf8(e.what()));
    }
    if (!loaded)
        return fail(QStringLiteral("cannot load the database engine"));

    QString key = parser.value("key");
    if (key.isEmpty())
        key = ReadIniString(kMainSection, QStringLiteral("DatabaseKey"), QLatin1String(kDefaultDatabaseKey),
                            QDir(outDir).absoluteFilePath(QStringLiteral("Config.ini")));

    const QString building = dbPath + QStringLiteral(".new");
    QFile::remove(building);
    try {
        WriteBankDatabase(source, building, key);
    } catch (const SqliteError& e) {
        QFile::remove(building);
        return fail(QString(e.message()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
    if (exists) {
        const QString backup =
            dbPath + QDateTime::currentDateTime().toString(QStringLiteral(".yyyyMMdd-HHmmss")) + QStringLiteral(".bak");
        if (!QFile::copy(dbPath, backup))
            return fail(QStringLiteral("cannot keep a copy of the existing bank at %1").arg(backup));
        std::printf("makebank: the previous bank is kept as %s\n", qPrintable(backup));
        QFile::remove(dbPath);
    }
    if (!QFile::rename(building, dbPath))
        return fail(QStringLiteral("cannot move the new bank into place"));
    std::printf("makebank: wrote %s with %lld questions\n", qPrintable(dbPath),
                static_cast<long long>(source.questions.size()));
    return picProblems.isEmpty() ? 0 : 1;
}
