#pragma once
// Reads one sheet of a workbook as text: .xls (BIFF) through FreeXL, .xlsx through libzip and an XML reader.
// Every cell comes out as text; numbers as they would be typed, empty cells as empty text in their column.

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <vector>

// A workbook that cannot be read, or a sheet or column it lacks; the text is what the user is shown.
class SpreadsheetError : public std::runtime_error
{
public:
    explicit SpreadsheetError(const QString& message) : std::runtime_error(message.toStdString()), FMessage(message) {}
    const QString& message() const { return FMessage; }

private:
    QString FMessage;
};

// A sheet's first row (the column names) and the rows below it, up to the last row holding anything.
struct TSheetTable
{
    QStringList header;
    std::vector<QStringList> rows; // each as wide as the widest row
};

// Reads the sheet of that name (letter case ignored). The format is taken from the file's content.
TSheetTable ReadSheet(const QString& path, const QString& sheetName);

// The named columns (letter case ignored) of every row, in the order named. Throws when one is missing.
std::vector<QStringList> SelectColumns(const TSheetTable& sheet, const QStringList& names);

// A number cell as text: whole numbers without a decimal part, others with up to 15 significant digits.
QString NumberText(double value);
