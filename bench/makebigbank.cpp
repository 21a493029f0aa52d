// Writes a synthetic keyed bank for measuring the program on banks far larger than the shipped one.
//
//   makebigbank --questions N --out DATA_FOLDER [--scores 10000] [--seed 19] [--engine FILE] [--replace]
//
// DATA_FOLDER receives Data.dll (and vossa.dll from --engine when it has none), ready for the program's
// Data folder. An existing Data.dll is replaced only with --replace: it may hold a learner's progress.

#include "BankGenerator.h"
#include "Settings.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "makebigbank: %s\n", qPrintable(text));
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"questions", "Questions of bank 1 (the other tables get a tenth as many again).", "n"});
    parser.addOption({"scores", "Score rows.", "n", "10000"});
    parser.addOption({"seed", "Seed of the generator.", "n", "19"});
    parser.addOption({"out", "Data folder to write Data.dll into.", "dir"});
    parser.addOption(
        {"data", "Folder of the bank sources (schema, titles).", "dir", QStringLiteral(QINGHE_SOURCE_DIR "/data")});
    parser.addOption({"engine", "Engine library copied into the folder as vossa.dll when it has none.", "file",
                      QStringLiteral(QINGHE_ENGINE_FILE)});
    parser.addOption({"replace", "Replace an existing Data.dll."});
    parser.process(app);

    bool ok = false;
    TBankShape shape;
    shape.questions = parser.value("questions").toInt(&ok);
    if (!ok || shape.questions < 4)
        return fail(QStringLiteral("--questions needs a number of at least 4"));
    shape.scores = parser.value("scores").toInt(&ok);
    if (!ok || shape.scores < 0)
        return fail(QStringLiteral("--scores needs a number"));
    shape.seed = parser.value("seed").toUInt(&ok);
    const QString outDir = parser.value("out");
    if (outDir.isEmpty())
        return fail(QStringLiteral("--out is required"));

    QDir().mkpath(outDir);
    const QString dbPath = QDir(outDir).absoluteFilePath(QStringLiteral("Data.dll"));
    if (QFileInfo::exists(dbPath) && !parser.isSet("replace"))
        return fail(QStringLiteral("%1 exists; use --replace to overwrite it").arg(dbPath));
    const QString engineFile = QDir(outDir).filePath(QStringLiteral("vossa.dll"));
    if (!QFileInfo::exists(engineFile) && !QFile::copy(parser.value("engine"), engineFile))
        return fail(QStringLiteral("cannot copy the engine %1").arg(parser.value("engine")));
    const QFileInfo out(QDir(outDir).absolutePath());
    SetAppFolder(out.absolutePath());
    if (!LoadSQLiteEngine(out.fileName() + QStringLiteral("\\vossa.dll")))
        return fail(QStringLiteral("cannot load the database engine"));

    const QString building = dbPath + QStringLiteral(".new");
    QFile::remove(building);
    try {
        WriteGeneratedBank(parser.value("data"), building, QLatin1String(kDefaultDatabaseKey), shape);
    } catch (const SqliteError& e) {
        QFile::remove(building);
        return fail(e.message());
    }
    QFile::remove(dbPath);
    if (!QFile::rename(building, dbPath))
        return fail(QStringLiteral("cannot move the new bank into place"));
    std::printf("makebigbank: wrote %s: %d questions in bank 1, %d score rows\n", qPrintable(dbPath), shape.questions,
                shape.scores);
    return 0;
}
