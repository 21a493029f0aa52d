#include "TestSpreadsheetFixtures.h"

#include <QFile>

#include <xlsxwriter.h>

#include <stdexcept>

void WriteXlsx(const QString& path, const std::vector<std::pair<QString, TSheetRows>>& sheets, bool inlineStrings)
{
    lxw_workbook_options options = {};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        throw std::runtime_error("cannot create workbook");
    for (const auto& [sheet, rows] : sheets) {
        lxw_worksheet* ws = workbook_add_worksheet(book, sheet.toUtf8().constData());
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c) {
                const QVariant& v = rows[r][c];
                if (v.isNull())
                    continue;
                if (v.typeId() == QMetaType::QString)
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                else
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
            }
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write workbook");
}

QString FixturePath(const char* name)
{
    return QStringLiteral(BANK_FIXTURE_DIR "/") + QLatin1String(name);
}

QString FixtureText(const char* name)
{
    QFile f(FixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture");
    return QString::fromUtf8(f.readAll());
}
