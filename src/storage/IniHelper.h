#pragma once
// Settings file access. Every call opens the file afresh; reads never report, writes replace the file
// atomically and keep its other sections, keys and comments untouched.

#include <QString>

inline const QString kConfigFile = QStringLiteral("Data\\Config.ini");

// Path rule: exactly "Data\Config.ini" is taken in the application folder, anything else as given.
QString IniPathFor(const QString& fileName);
extern QString IniFilePath; // the path the last settings call computed

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& fileName = kConfigFile);
int ReadIniInteger(const QString& section, const QString& key, int defaultValue,
                   const QString& fileName = kConfigFile);
bool ReadIniBool(const QString& section, const QString& key, bool defaultValue,
                 const QString& fileName = kConfigFile);
bool WriteIniString(const QString& section, const QString& key, const QString& value,
                    const QString& fileName = kConfigFile);
bool WriteIniInteger(const QString& section, const QString& key, int value, const QString& fileName = kConfigFile);
bool WriteIniBool(const QString& section, const QString& key, bool value, const QString& fileName = kConfigFile);

// Decimal or "0x" hexadecimal text as an integer; false for anything else.
bool ParseIniInteger(const QString& text, int& value);

// Tells the user, once, that a settings write of this run failed (called when the program closes); true when
// there was something to tell. Settings writes themselves never report.
bool ReportUnsavedSettings();
