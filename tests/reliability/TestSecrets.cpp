// The database key stays secret: no message, error text, log line or export the program makes shows it, in
// either form the program handles (the passphrase and the raw page key derived from it), and the program
// never writes it to the settings file.

#include "DriverHelper.h"
#include "IniHelper.h"
#include "ScoreRecords.h"
#include "SettingsWindows.h"
#include "Settings.h"
#include "SqliteEngine.h"
#include "SqliteHelper.h"
#include "TestSupport.h"
#include "TfrmMain.h"
#include "TfrmCustom.h"
#include "TfrmSoftInfo.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPasswordDigestor>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QStringList gLog;

void keepLog(QtMsgType, const QMessageLogContext&, const QString& text)
{
    gLog << text;
}

// Everything said while it lives: message boxes and log lines; the test adds error texts and exports.
class Said
{
public:
    Said() { FPrevious = qInstallMessageHandler(keepLog); }
    ~Said() { qInstallMessageHandler(FPrevious); }
    QStringList texts() const
    {
        QStringList all = gLog + extra;
        for (const BoxRequest& box : boxes.boxes)
            all << box.caption + QLatin1Char('\n') + box.text;
        return all;
    }
    BoxRecorder boxes;
    QStringList extra;

private:
    QtMessageHandler FPrevious;
};

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The key as text and as the engine receives it for this file: the derived page key in hexadecimal.
QStringList keyForms(const QString& passphrase, const QString& bank)
{
    const QByteArray salt = fileBytes(bank).left(16);
    const QByteArray raw =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha1, passphrase.toLatin1(), salt, 64000, 32);
    return {passphrase, QString::fromLatin1(raw.toHex()), QString::fromLatin1(raw.toHex()).toUpper(),
            QString::fromLatin1(passphrase.toLatin1().toHex())};
}

void expectNoKey(const QStringList& texts, const QStringList& forms)
{
    ASSERT_FALSE(texts.isEmpty());
    for (const QString& text : texts)
        for (const QString& form : forms)
            EXPECT_FALSE(text.contains(form, Qt::CaseInsensitive))
                << "the key " << form.toStdString() << " in: " << text.toStdString();
}

QString caught(const std::function<void()>& run)
{
    try {
        run();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

TEST(Secrets, NoMessageLogOrExportShowsTheKey)
{
    // The built-in key, and one of the user's own in the settings file.
    for (const QString& key : {QString::fromLatin1(kDefaultDatabaseKey), QStringLiteral("Zq7Pw3Ks")}) {
        SCOPED_TRACE(key.toStdString());
        TempAppFolder folder;
        folder.buildBank(TempAppFolder::FixtureQuestions(), key);
        const QStringList settings = {QStringLiteral("CurrentCar=1"), QStringLiteral("DatabaseKey=") + key};
        folder.writeSettings(settings);
        const QString bank = folder.dataPath("Data.dll");
        const QStringList forms = keyForms(key, bank);
        Said said;

        // Working statements that fail, and one that fails between the two writes of a wrong answer.
        ExecUpdate(QStringLiteral("update no_such_table set isDid = 1"), kDatabaseFile);
        said.extra << caught([] { QueryTable(QStringLiteral("select nothing from tb_km1_chapter1"), kDatabaseFile); });
        SetWrongAnswerFault([] { throw SqliteError(QStringLiteral("injected fault")); });
        RecordWrongAnswer(QStringLiteral("1"), QStringLiteral("tb_km1_chapter1"));
        SetWrongAnswerFault({});
        SetDid(QStringLiteral("1"), QStringLiteral("no_such_table"));

        // Scores and their exports, and an export that cannot be written.
        ExecInsert(QStringLiteral("insert into tb_score(Car, Score, RightCount, WrongCount, RightPercent, CreateTime) "
                                  "values(1, 92, 92, 8, '92.00%', '2018-07-03 10:00:00')"),
                   kDatabaseFile);
        const QList<QStringList> rows = ExportRows(LoadScores(TScoreFilter()));
        said.extra << QString::fromUtf8(ScoresCsv(rows)) << QString::fromUtf8(ScoresHtml(rows, QStringLiteral("成绩")));
        said.extra << caught([&] { WriteExportFile(bank + QStringLiteral("/scores.csv"), "x"); });

        // The practice window on a bank it cannot read: under another key, damaged, missing, empty.
        const QByteArray good = fileBytes(bank);
        QByteArray damaged = good;
        for (int i = 4096; i < damaged.size(); ++i)
            damaged[i] = char(i * 7);
        const QList<QByteArray> files = {good, damaged, QByteArray(), QByteArray("missing")};
        for (const QByteArray& content : files) {
            CloseDatabases();
            if (content == "missing") {
                QFile::remove(bank);
            } else {
                QFile f(bank);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(content);
            }
            // The first round under another key than the file's.
            folder.writeSettings({QStringLiteral("CurrentCar=1"),
                                  QStringLiteral("DatabaseKey=") + (content == good ? QStringLiteral("Other123") : key)});
            ResetDatabaseKeyCache();
            TfrmMain window;
            window.show();
            QCoreApplication::processEvents();
            said.extra << caught([] { QueryTable(QStringLiteral("select * from vb_StatCar"), kDatabaseFile); });
            // A second copy of the program reports on its error stream.
            QProcess writer;
            writer.start(QStringLiteral(QINGHE_CRASH_WRITER), {folder.path(), QStringLiteral("s"), QStringLiteral("once")});
            ASSERT_TRUE(writer.waitForFinished(60000));
            said.extra << QString::fromUtf8(writer.readAllStandardError() + writer.readAllStandardOutput());
        }

        // An engine that cannot take the key.
        engine::unloadForTests();
        QFile::remove(folder.dataPath("vossa.dll"));
        QFile::copy(QStringLiteral(QINGHE_PLAIN_SQLITE_FILE), folder.dataPath("vossa.dll"));
        ASSERT_TRUE(LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll")));
        said.extra << caught([] { QueryTable(QStringLiteral("select 1"), kDatabaseFile); });
        engine::unloadForTests();
        LoadRealEngine();
        SetAppFolder(folder.path());

        // Something of each kind was said, and none of it holds the key.
        EXPECT_GE(said.boxes.boxes.size(), 6);
        EXPECT_GE(said.extra.size(), 10);
        expectNoKey(said.texts(), forms);
    }
}

TEST(Secrets, ASessionOfSettingsChangesNeverWritesTheKey)
{
    for (const bool ownKey : {false, true}) {
        TempAppFolder folder;
        const QString key = ownKey ? QStringLiteral("Zq7Pw3Ks") : QString::fromLatin1(kDefaultDatabaseKey);
        folder.buildBank(TempAppFolder::FixtureQuestions(), key);
        QStringList lines = {QStringLiteral("CurrentCar=1")};
        if (ownKey)
            lines << QStringLiteral("DatabaseKey=") + key;
        folder.writeSettings(lines);
        BoxRecorder boxes;
        {
            TfrmMain window;
            RegisterSettingsWindows(window);
            window.show();
            QTest::keyClick(&window, Qt::Key_A); // an answer, and the position it leaves
            QTest::keyClick(&window, Qt::Key_Right);
            window.MainMenuClick(QStringLiteral("答题习惯"));
            auto* habits = window.findChild<TfrmCustom*>();
            ASSERT_NE(habits, nullptr);
            for (auto* box : habits->findChildren<QCheckBox*>())
                box->click();
            window.MainMenuClick(QStringLiteral("软件信息"));
            auto* info = window.findChild<TfrmSoftInfo*>();
            ASSERT_NE(info, nullptr);
            for (auto* edit : info->findChildren<QLineEdit*>())
                QTest::keyClicks(edit, "X");
            window.close();
        }
        ReportUnsavedSettings();
        const QString ini = QString::fromUtf8(fileBytes(folder.dataPath("Config.ini")));
        EXPECT_TRUE(ini.contains(QStringLiteral("ExamRoom="))) << "the session changed nothing";
        EXPECT_EQ(ini.count(QStringLiteral("DatabaseKey"), Qt::CaseInsensitive), ownKey ? 1 : 0) << ini.toStdString();
        EXPECT_EQ(ini.count(key), ownKey ? 1 : 0) << ini.toStdString();
        EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.lastText().toStdString();
    }
}
