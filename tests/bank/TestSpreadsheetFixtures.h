#pragma once
// Workbook and page fixtures of the bank maintenance tests.

#include <QString>
#include <QVariantList>

#include <utility>
#include <vector>

// Writes an .xlsx workbook with one sheet: strings, numbers, and null values left as empty cells. In
// constant-memory mode the strings are stored inline in the sheet rather than in the shared-string table.
using TSheetRows = std::vector<QVariantList>;
void WriteXlsx(const QString& path, const std::vector<std::pair<QString, TSheetRows>>& sheets,
               bool inlineStrings = false);
inline void WriteXlsx(const QString& path, const QString& sheet, const TSheetRows& rows, bool inlineStrings = false)
{
    WriteXlsx(path, {{sheet, rows}}, inlineStrings);
}

// A committed fixture file's path.
QString FixturePath(const char* name);
QString FixtureText(const char* name);
