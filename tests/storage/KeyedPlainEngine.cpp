// Plain SQLite with a key function that does nothing: an engine that offers sqlite3_key without being
// SQLCipher, which the program must refuse by name rather than fail on later.
extern "C" int sqlite3_key(void*, const void*, int)
{
    return 0;
}
