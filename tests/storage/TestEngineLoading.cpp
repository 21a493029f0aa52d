#include "SqliteEngine.h"
#include "SqliteHelper.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A folder whose Data/vossa.dll is the given library (or nothing), with no engine loaded yet.
class EngineFolder
{
public:
    explicit EngineFolder(const QString& library)
    {
        engine::unloadForTests();
        QDir().mkpath(dir.path() + "/Data");
        if (!library.isEmpty())
            QFile::copy(library, dir.path() + "/Data/vossa.dll");
        SetAppFolder(dir.path());
    }
    ~EngineFolder()
    {
        engine::unloadForTests();
        SetAppFolder(QString());
        LoadRealEngine();
    }
    QTemporaryDir dir;
};

} // namespace

TEST(EngineLoading, MissingFileFailsSilently)
{
    BoxRecorder boxes;
    EngineFolder folder{QString()};
    EXPECT_FALSE(LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll")));
    EXPECT_FALSE(engine::isLoaded());
    EXPECT_TRUE(boxes.boxes.isEmpty());
    // Every database access then fails with an error, not a crash.
    EXPECT_THROW(QueryTable(QStringLiteral("select 1"), QStringLiteral("Data\\Data.dll")), SqliteError);
}

TEST(EngineLoading, MissingObligatoryEntryPointNamesIt)
{
    EngineFolder folder{QStringLiteral(QINGHE_FAKE_ENGINE_FILE)};
    try {
        LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll"));
        FAIL();
    } catch (const engine::MissingEntryPoint& e) {
        EXPECT_STREQ(e.what(), "Cannot get procedure \"sqlite3_close\" address.");
    }
    EXPECT_FALSE(engine::isLoaded());
}

TEST(EngineLoading, RealEngineHasTheKeyAndLoadsOnce)
{
    EngineFolder folder{TestEngineFile()};
    ASSERT_TRUE(LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll")));
    EXPECT_NE(engine::api().key, nullptr);
    // SQLCipher 3, or 4 with its version-3 settings: either serves the bank.
    EXPECT_TRUE(engine::cipherVersion().startsWith("3.") || engine::cipherVersion().startsWith("4."))
        << engine::cipherVersion().toStdString();
    EXPECT_TRUE(engine::refusal().isEmpty());
    EXPECT_NE(engine::api().rekey, nullptr);
    EXPECT_TRUE(LoadSQLiteEngine(QStringLiteral("Data\\elsewhere.dll"))); // already loaded
}

TEST(EngineLoading, EngineWithoutKeyFunctionRefusesKeyedOpens)
{
    // Debian's plain SQLite library: a complete engine without the key function.
    const QString plain = QStringLiteral(QINGHE_PLAIN_SQLITE_FILE);
    ASSERT_FALSE(plain.isEmpty()) << "scripts/setup installs libsqlite3-0";
    EngineFolder folder{plain};
    ASSERT_TRUE(LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll")));
    EXPECT_EQ(engine::api().key, nullptr); // optional entry points stay unset
    try {
        QueryTable(QStringLiteral("select 1"), QStringLiteral("Data\\Data.dll"));
        FAIL();
    } catch (const SqliteError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("数据库引擎 Data/vossa.dll 不支持加密"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("\rLoaded SQLite library does not support database encryption")));
    }
}

#ifdef QINGHE_KEYED_PLAIN_ENGINE_FILE
TEST(EngineLoading, KeyFunctionWithoutSqlcipherIsRefusedByName)
{
    EngineFolder folder{QStringLiteral(QINGHE_KEYED_PLAIN_ENGINE_FILE)};
    ASSERT_TRUE(LoadSQLiteEngine(QStringLiteral("Data\\vossa.dll")));
    ASSERT_NE(engine::api().key, nullptr);
    EXPECT_TRUE(engine::cipherVersion().isEmpty());
    try {
        QueryTable(QStringLiteral("select 1"), QStringLiteral("Data\\Data.dll"));
        FAIL();
    } catch (const SqliteError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("数据库引擎 Data/vossa.dll 不是 SQLCipher，读不了加密的题库：请换回本软件自带的引擎文件。"));
    }
    EXPECT_FALSE(QFile::exists(folder.dir.path() + "/Data/Data.dll"));
}
#endif
