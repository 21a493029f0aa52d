// A second copy of the program's storage, run as its own process by the storage tests:
//
//   storage_writer answers FOLDER COUNT TABLE   COUNT wrong answers on ids 1..3, each after the display's read
//   storage_writer hold FOLDER MS               holds BEGIN EXCLUSIVE for MS milliseconds on its own connection
//   storage_writer crash FOLDER TABLE ID        dies between the two writes of a wrong answer
//
// Every message box it would show is printed to stderr instead; the exit code is 0 only when none was.

#include "BaseHelper.h"
#include "DriverHelper.h"
#include "SqlText.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace {

int gBoxes = 0;

// A learner's copy of the program: between two answers there is at least the time to read the question,
// here a few milliseconds, so that the other copy finds the file free now and then, as it always does in use.
int answers(int count, const QString& table)
{
    for (int i = 0; i < count; ++i) {
        QThread::usleep(2000 + QRandomGenerator::global()->bounded(6000));
        const QString id = QString::number(i % 3 + 1);
        QueryTable(SqlText({QStringLiteral(" select * "), QStringLiteral(" from ") + table,
                            QStringLiteral(" where id = ") + id}),
                   kDatabaseFile);
        if (!RecordWrongAnswer(id, table))
            std::fprintf(stderr, "answer %d not recorded\n", i);
    }
    return 0;
}

int hold(int ms)
{
    TSqliteDatabase db(GetAppFilePath(kDatabaseFile), DatabaseKey(), TSqliteDatabase::OpenMode::Existing);
    db.execScript(QStringLiteral("BEGIN EXCLUSIVE"));
    std::printf("held\n");
    std::fflush(stdout);
    QThread::msleep(ulong(ms));
    db.execScript(QStringLiteral("COMMIT"));
    std::printf("released\n");
    return 0;
}

int crash(const QString& table, const QString& id)
{
    SetWrongAnswerFault([] { ::_exit(3); });
    RecordWrongAnswer(id, table);
    return 1; // not reached when the fault runs
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3)
        return 2;
    SetAppFolder(args[1]);
    SetBoxHandler([](const BoxRequest& box) {
        ++gBoxes;
        std::fprintf(stderr, "box: %s\n", qPrintable(QString(box.text).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
        return QMessageBox::Ok;
    });
    if (!LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll")))
        return 2;
    int rc = 2;
    try {
        if (args[0] == QLatin1String("answers") && args.size() == 4)
            rc = answers(args[2].toInt(), args[3]);
        else if (args[0] == QLatin1String("hold"))
            rc = hold(args[2].toInt());
        else if (args[0] == QLatin1String("crash") && args.size() == 4)
            rc = crash(args[2], args[3]);
    } catch (const SqliteError& e) {
        std::fprintf(stderr, "error: %s\n", qPrintable(e.message()));
        return 1;
    }
    return gBoxes == 0 ? rc : 1;
}
