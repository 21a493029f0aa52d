// Builds the keyed question bank Data/Data.dll and the picture folders from the sources in data/.
//
//   makebank --data DIR --out DATA_FOLDER [--if-absent | --replace] [--key KEY] [--check]
//
// An existing bank holds a learner's progress and scores: it is never overwritten silently. --if-absent
// keeps it; --replace first keeps a dated copy beside it. An empty file, or one that cannot be read as a
// bank under the key, is replaced in either mode (after a dated copy, when it holds anything).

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

#include <cerrno>
#include <cstdio>
#include <cstring>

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
    const QString engineFile = QDir(outDir).filePath(QStringLiteral("vossa.dll"));
    if (!QFileInfo::exists(engineFile) && parser.isSet("engine") && !QFile::copy(parser.value("engine"), engineFile))
        return fail(QStringLiteral("cannot copy the engine %1 to %2").arg(parser.value("engine"), engineFile));

    // The engine is the one the program loads, so the file is exactly what it will open.
    auto loadEngine = [&]() -> QString {
        if (!QFileInfo::exists(engineFile))
            return QStringLiteral("%1 is missing: copy the SQLCipher library there or pass --engine "
                                  "/usr/lib/x86_64-linux-gnu/libsqlcipher.so.0")
                .arg(engineFile);
        SetAppFolder(QFileInfo(QDir(outDir).absolutePath()).absolutePath());
        try {
            if (!LoadSQLiteEngine(QFileInfo(QDir(outDir).absolutePath()).fileName() + QStringLiteral("\\vossa.dll")))
                return QStringLiteral("cannot load the database engine");
        } catch (const engine::MissingEntryPoint& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    QString key = parser.value("key");
    if (key.isEmpty())
        key = ReadIniString(kMainSection, QStringLiteral("DatabaseKey"), QLatin1String(kDefaultDatabaseKey),
                            QDir(outDir).absoluteFilePath(QStringLiteral("Config.ini")));

    // An empty file is no bank (an older program made one when the bank was missing); a file that cannot be
    // read as a bank under the key holds nothing the program can use. Either is replaced, the second only
    // after a dated copy is kept.
    const bool present = QFileInfo(dbPath).size() > 0;
    bool readable = false;
    if (present) {
        const QString problem = loadEngine();
        if (!problem.isEmpty())
            return fail(problem);
        try {
            TSqliteDatabase db(dbPath, key, TSqliteDatabase::OpenMode::Existing);
            db.execScript(QStringLiteral("select count(*) from sqlite_master"));
            readable = true;
        } catch (const SqliteError& e) {
            std::printf("makebank: %s cannot be read as a bank (%s); it will be replaced\n", qPrintable(dbPath),
                        qPrintable(QString(e.message()).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        }
    }
    const bool replace = parser.isSet("replace");
    const QStringList picProblems = WritePictures(source, pictureDir, outDir, replace || !readable);
    for (const QString& p : picProblems)
        std::fprintf(stderr, "makebank: %s\n", qPrintable(p));

    if (readable && parser.isSet("if-absent")) {
        std::printf("makebank: keeping the existing bank %s\n", qPrintable(dbPath));
        return picProblems.isEmpty() ? 0 : 1;
    }
    if (readable && !replace)
        return fail(QStringLiteral("%1 exists; use --replace to rebuild it (a dated copy is kept)").arg(dbPath));
    if (const QString problem = loadEngine(); !problem.isEmpty())
        return fail(problem);

    const QString building = dbPath + QStringLiteral(".new");
    QFile::remove(building);
    try {
        WriteBankDatabase(source, building, key);
    } catch (const SqliteError& e) {
        QFile::remove(building);
        return fail(QString(e.message()).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
    if (present) {
        const QString backup =
            dbPath + QDateTime::currentDateTime().toString(QStringLiteral(".yyyyMMdd-HHmmss")) + QStringLiteral(".bak");
        if (!QFile::copy(dbPath, backup)) {
            QFile::remove(building);
            return fail(QStringLiteral("cannot keep a copy of the existing bank at %1").arg(backup));
        }
        std::printf("makebank: the previous bank is kept as %s\n", qPrintable(backup));
    }
    // rename(2) puts the new bank in place in one step, over whatever file is there: at no moment is there
    // no bank, or half of one.
    if (::rename(QFile::encodeName(building).constData(), QFile::encodeName(dbPath).constData()) != 0) {
        QFile::remove(building);
        return fail(QStringLiteral("cannot move the new bank into place: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    std::printf("makebank: wrote %s with %lld questions\n", qPrintable(dbPath),
                static_cast<long long>(source.questions.size()));
    return picProblems.isEmpty() ? 0 : 1;
}
