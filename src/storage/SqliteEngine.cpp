#include "SqliteEngine.h"

#include "SqliteHelper.h"

#include <dlfcn.h>


namespace engine {
namespace {

Api gApi;
void* gHandle = nullptr;
QString gCipherVersion;
QString gRefusal;

template <typename F> void resolve(void* handle, F& slot, const char* name, bool obligatory)
{
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot && obligatory)
        throw MissingEntryPoint(QStringLiteral("Cannot get procedure \"%1\" address.").arg(QLatin1String(name)));
}

// The cipher behind sqlite3_key decides whether our files can be read at all: SQLCipher 3 reads them as
// they are, SQLCipher 4 with its version-3 settings (set on every open). Anything else is refused here
// with a clear message rather than failing later with "file is not a database".
void checkCipher()
{
    const Api& a = gApi;
    if (!a.key)
        return; // no key function at all: every keyed open says so in the wrapper's words
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (a.open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        a.prepare_v2(db, "PRAGMA cipher_version", -1, &stmt, nullptr) == SQLITE_OK && stmt &&
        a.step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(a.column_text(stmt, 0));
        gCipherVersion = text ? QString::fromUtf8(text).trimmed() : QString();
    }
    if (stmt)
        a.finalize(stmt);
    if (db)
        a.close(db);
    const int major = gCipherVersion.section(QLatin1Char('.'), 0, 0).toInt();
    if (gCipherVersion.isEmpty())
        gRefusal = QStringLiteral("数据库引擎 Data/vossa.dll 不是 SQLCipher，读不了加密的题库：请换回本软件自带的引擎文件。");
    else if (major != 3 && major != 4)
        gRefusal = QStringLiteral("数据库引擎 Data/vossa.dll 是 SQLCipher %1，本软件只能使用 SQLCipher 3 或 4："
                                  "请换回本软件自带的引擎文件。")
                       .arg(gCipherVersion);
}

} // namespace

const Api& api()
{
    return gApi;
}

const QString& cipherVersion()
{
    return gCipherVersion;
}

const QString& refusal()
{
    return gRefusal;
}

bool isLoaded()
{
    return gHandle != nullptr;
}

void unloadForTests()
{
    if (gHandle)
        dlclose(gHandle);
    gHandle = nullptr;
    gApi = Api();
    gCipherVersion.clear();
    gRefusal.clear();
}

} // namespace engine

bool LoadSQLiteEngine(const QString& relativeName)
{
    using namespace engine;
    if (gHandle)
        return true;

    int flags = RTLD_NOW | RTLD_LOCAL;
#ifndef QINGHE_NO_DEEPBIND
    // Without DEEPBIND the engine's internal calls can bind to another SQLite already in the process.
    flags |= RTLD_DEEPBIND;
#endif
    const QByteArray path = GetAppFilePath(relativeName).toUtf8();
    void* handle = dlopen(path.constData(), flags);
    if (!handle)
        return false;

    Api a;
    try {
        resolve(handle, a.open_v2, "sqlite3_open_v2", true);
        resolve(handle, a.close, "sqlite3_close", true);
        resolve(handle, a.prepare_v2, "sqlite3_prepare_v2", true);
        resolve(handle, a.step, "sqlite3_step", true);
        resolve(handle, a.reset, "sqlite3_reset", true);
        resolve(handle, a.finalize, "sqlite3_finalize", true);
        resolve(handle, a.bind_blob, "sqlite3_bind_blob", true);
        resolve(handle, a.bind_text, "sqlite3_bind_text", true);
        resolve(handle, a.bind_int64, "sqlite3_bind_int64", true);
        resolve(handle, a.bind_null, "sqlite3_bind_null", true);
        resolve(handle, a.column_count, "sqlite3_column_count", true);
        resolve(handle, a.column_name, "sqlite3_column_name", true);
        resolve(handle, a.column_type, "sqlite3_column_type", true);
        resolve(handle, a.column_text, "sqlite3_column_text", true);
        resolve(handle, a.column_bytes, "sqlite3_column_bytes", true);
        resolve(handle, a.errcode, "sqlite3_errcode", true);
        resolve(handle, a.errmsg, "sqlite3_errmsg", true);
        resolve(handle, a.exec, "sqlite3_exec", true);
        resolve(handle, a.free, "sqlite3_free", true);
        resolve(handle, a.busy_timeout, "sqlite3_busy_timeout", true);
        resolve(handle, a.busy_handler, "sqlite3_busy_handler", true);
        resolve(handle, a.changes, "sqlite3_changes", true);
        resolve(handle, a.libversion, "sqlite3_libversion", true);
        resolve(handle, a.table_column_metadata, "sqlite3_table_column_metadata", false);
        resolve(handle, a.enable_load_extension, "sqlite3_enable_load_extension", false);
        resolve(handle, a.load_extension, "sqlite3_load_extension", false);
        resolve(handle, a.key, "sqlite3_key", false);
        resolve(handle, a.rekey, "sqlite3_rekey", false);
    } catch (...) {
        dlclose(handle);
        throw;
    }
    gApi = a;
    gHandle = handle;
    checkCipher();
    return true;
}
