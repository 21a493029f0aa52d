#pragma once
// The database engine, loaded at start-up from the data folder. Only the entry points the program
// uses are resolved; the five optional ones may stay null.

#include <QString>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

constexpr int SQLITE_OK = 0;
constexpr int SQLITE_BUSY = 5;
constexpr int SQLITE_LOCKED = 6;
constexpr int SQLITE_READONLY = 8;
constexpr int SQLITE_CORRUPT = 11;
constexpr int SQLITE_CANTOPEN = 14;
constexpr int SQLITE_NOTADB = 26;
constexpr int SQLITE_ROW = 100;
constexpr int SQLITE_DONE = 101;
constexpr int SQLITE_NULL = 5;
constexpr int SQLITE_OPEN_READWRITE = 0x00000002;
constexpr int SQLITE_OPEN_CREATE = 0x00000004;
using Destructor = void (*)(void*);
inline Destructor const SQLITE_TRANSIENT = reinterpret_cast<Destructor>(-1);

struct Api
{
    int (*open_v2)(const char*, sqlite3**, int, const char*) = nullptr;
    int (*close)(sqlite3*) = nullptr;
    int (*prepare_v2)(sqlite3*, const char*, int, sqlite3_stmt**, const char**) = nullptr;
    int (*step)(sqlite3_stmt*) = nullptr;
    int (*reset)(sqlite3_stmt*) = nullptr;
    int (*finalize)(sqlite3_stmt*) = nullptr;
    int (*bind_blob)(sqlite3_stmt*, int, const void*, int, Destructor) = nullptr;
    int (*bind_text)(sqlite3_stmt*, int, const char*, int, Destructor) = nullptr;
    int (*bind_int64)(sqlite3_stmt*, int, long long) = nullptr;
    int (*bind_null)(sqlite3_stmt*, int) = nullptr;
    int (*column_count)(sqlite3_stmt*) = nullptr;
    const char* (*column_name)(sqlite3_stmt*, int) = nullptr;
    int (*column_type)(sqlite3_stmt*, int) = nullptr;
    const unsigned char* (*column_text)(sqlite3_stmt*, int) = nullptr;
    int (*column_bytes)(sqlite3_stmt*, int) = nullptr;
    int (*errcode)(sqlite3*) = nullptr;
    const char* (*errmsg)(sqlite3*) = nullptr;
    int (*exec)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**) = nullptr;
    void (*free)(void*) = nullptr;
    int (*busy_timeout)(sqlite3*, int) = nullptr;
    int (*busy_handler)(sqlite3*, int (*)(void*, int), void*) = nullptr;
    int (*changes)(sqlite3*) = nullptr;
    const char* (*libversion)() = nullptr;
    // Optional: left null when the library lacks them.
    int (*table_column_metadata)(sqlite3*, const char*, const char*, const char*, const char**, const char**, int*,
                                 int*, int*) = nullptr;
    int (*enable_load_extension)(sqlite3*, int) = nullptr;
    int (*load_extension)(sqlite3*, const char*, const char*, char**) = nullptr;
    int (*key)(sqlite3*, const void*, int) = nullptr;
    int (*rekey)(sqlite3*, const void*, int) = nullptr;
};

// The loaded entry points; all null before a successful load.
const Api& api();
bool isLoaded();

// Thrown when an obligatory entry point is missing; start-up ends with its text.
class MissingEntryPoint : public std::runtime_error
{
public:
    explicit MissingEntryPoint(const QString& text) : std::runtime_error(text.toStdString()) {}
};

// The cipher version the loaded engine reports ("3.4.1", "4.6.1 community"); empty without one.
const QString& cipherVersion();
// Why the loaded engine cannot serve the keyed bank (Chinese, for the user); empty when it can.
const QString& refusal();

// Forgets the loaded library so that a test can load another one.
void unloadForTests();

} // namespace engine

// Loads the engine library given by its relative name ("Data\vossa.dll"). Returns false without a word when
// the file cannot be loaded; throws engine::MissingEntryPoint when an obligatory entry point is absent.
bool LoadSQLiteEngine(const QString& relativeName);
