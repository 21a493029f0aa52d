#include "SpreadsheetReader.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Rows by their index in the sheet (from 0), each a map of column index to text.
using CellMap = QMap<int, QMap<int, QString>>;

// The largest sheet Excel itself makes; a reference beyond it comes from a damaged file.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// A table with gaps is filled out to a rectangle: refuse one whose rectangle would not fit in memory.
constexpr qint64 kMaxTableCells = 4000000;
constexpr zip_uint64_t kMaxPartBytes = 512u * 1024 * 1024;

TSheetTable tableFromCells(const CellMap& cells, const QString& sheetName)
{
    // The first row that holds anything gives the names; rows after it keep their gaps as empty rows.
    int first = -1;
    int last = -1;
    int width = 0;
    for (auto row = cells.cbegin(); row != cells.cend(); ++row) {
        bool any = false;
        for (auto cell = row->cbegin(); cell != row->cend(); ++cell)
            if (!cell->isEmpty()) {
                any = true;
                width = qMax(width, cell.key() + 1);
            }
        if (!any)
            continue;
        if (first < 0)
            first = row.key();
        last = row.key();
    }
    if (first < 0)
        throw SpreadsheetError(QStringLiteral("工作表“%1”是空的。").arg(sheetName));
    if (qint64(last - first + 1) * width > kMaxTableCells)
        throw SpreadsheetError(QStringLiteral("工作表“%1”太大（%2 行 × %3 列），无法导入。")
                                   .arg(sheetName)
                                   .arg(last - first + 1)
                                   .arg(width));
    auto rowAt = [&](int index) {
        QStringList values;
        const QMap<int, QString> row = cells.value(index);
        for (int c = 0; c < width; ++c)
            values << row.value(c);
        return values;
    };
    TSheetTable table;
    table.header = rowAt(first);
    for (int r = first + 1; r <= last; ++r)
        table.rows.push_back(rowAt(r));
    return table;
}

// ---- .xls ---------------------------------------------------------------------------------------------------

// FreeXL misreads some damaged workbooks (it reads past its own buffers), so it runs in a child process: a
// workbook that upsets it costs the child, never the program. The child sends a status, then every non-empty
// cell as row, column, length and UTF-8 text.
enum XlsStatus : qint32 { xlsOk, xlsNotOpened, xlsNoSheet, xlsSheetUnreadable, xlsRowUnreadable };

bool writeAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

bool writeInt(int fd, qint32 value)
{
    return writeAll(fd, &value, sizeof value);
}

// The child's part; returns its exit code.
int readXlsInChild(int fd, const QByteArray& path, const QString& sheetName)
{
    const void* handle = nullptr;
    if (freexl_open(path.constData(), &handle) != FREEXL_OK)
        return writeInt(fd, xlsNotOpened) ? 0 : 1; // the handle of a failed open is left to the exit
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    int found = -1;
    for (unsigned int i = 0; i < sheets && found < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &name) == FREEXL_OK && name &&
            QString::fromUtf8(name).compare(sheetName, Qt::CaseInsensitive) == 0)
            found = int(i);
    }
    if (found < 0)
        return writeInt(fd, xlsNoSheet) ? 0 : 1;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, static_cast<unsigned short>(found)) != FREEXL_OK ||
        freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
        return writeInt(fd, xlsSheetUnreadable) ? 0 : 1;
    // Cells are checked first, so that a failing row is reported before anything is sent.
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK)
                return writeInt(fd, xlsRowUnreadable) && writeInt(fd, qint32(r)) ? 0 : 1;
        }
    if (!writeInt(fd, xlsOk))
        return 1;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            freexl_get_cell_value(handle, r, c, &value);
            QByteArray text;
            switch (value.type) {
            case FREEXL_CELL_INT:
                text = QByteArray::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = NumberText(value.value.double_value).toUtf8();
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = value.value.text_value;
                break;
            default:
                break;
            }
            if (text.isEmpty()) // empty cells only widen the map; the table keeps the gaps anyway
                continue;
            if (!writeInt(fd, qint32(r)) || !writeInt(fd, qint32(c)) || !writeInt(fd, qint32(text.size())) ||
                !writeAll(fd, text.constData(), size_t(text.size())))
                return 1;
        }
    freexl_close(handle);
    return 0;
}

TSheetTable readXls(const QString& path, const QString& sheetName)
{
    const QString damaged = QStringLiteral("无法读取工作簿“%1”：文件已损坏。").arg(path);
    int fds[2];
    if (::pipe(fds) != 0)
        throw SpreadsheetError(QStringLiteral("无法读取工作簿“%1”：%2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    const QByteArray encodedPath = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw SpreadsheetError(QStringLiteral("无法读取工作簿“%1”：%2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    }
    if (child == 0) {
        ::close(fds[0]);
        ::_exit(readXlsInChild(fds[1], encodedPath, sheetName));
    }
    ::close(fds[1]);
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, qsizetype(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw SpreadsheetError(damaged);

    qsizetype at = 0;
    const auto readInt = [&](qint32& value) {
        if (data.size() - at < qsizetype(sizeof value))
            return false;
        memcpy(&value, data.constData() + at, sizeof value);
        at += qsizetype(sizeof value);
        return true;
    };
    qint32 result = -1;
    if (!readInt(result))
        throw SpreadsheetError(damaged);
    switch (result) {
    case xlsOk:
        break;
    case xlsNotOpened:
        throw SpreadsheetError(QStringLiteral("无法打开工作簿“%1”：文件不是可读的 Excel 文件。").arg(path));
    case xlsNoSheet:
        throw SpreadsheetError(QStringLiteral("工作簿中没有名为“%1”的工作表。").arg(sheetName));
    case xlsSheetUnreadable:
        throw SpreadsheetError(QStringLiteral("无法读取工作表“%1”。").arg(sheetName));
    case xlsRowUnreadable: {
        qint32 row = 0;
        readInt(row);
        throw SpreadsheetError(QStringLiteral("无法读取工作表“%1”的第 %2 行。").arg(sheetName).arg(row + 1));
    }
    default:
        throw SpreadsheetError(damaged);
    }
    CellMap cells;
    while (at < data.size()) {
        qint32 r = 0, c = 0, size = 0;
        if (!readInt(r) || !readInt(c) || !readInt(size) || r < 0 || c < 0 || size < 0 || data.size() - at < size)
            throw SpreadsheetError(damaged);
        cells[r][c] = QString::fromUtf8(data.constData() + at, size);
        at += size;
    }
    return tableFromCells(cells, sheetName);
}

// ---- .xlsx --------------------------------------------------------------------------------------------------

class ZipArchive
{
public:
    explicit ZipArchive(const QString& path)
    {
        int error = 0;
        FZip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
        if (!FZip)
            throw SpreadsheetError(QStringLiteral("无法打开工作簿“%1”：文件不是可读的 Excel 文件。").arg(path));
    }
    ~ZipArchive() { zip_discard(FZip); }
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool contains(const QString& name) const { return zip_name_locate(FZip, name.toUtf8().constData(), 0) >= 0; }

    QByteArray read(const QString& name) const
    {
        const QByteArray utf8 = name.toUtf8();
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat(FZip, utf8.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            throw SpreadsheetError(QStringLiteral("工作簿缺少部件“%1”。").arg(name));
        // The size is the archive's own claim: a damaged or hostile one must not make us reserve gigabytes.
        if (st.size > kMaxPartBytes)
            throw SpreadsheetError(QStringLiteral("工作簿部件“%1”太大，无法读取。").arg(name));
        zip_file_t* file = zip_fopen(FZip, utf8.constData(), 0);
        if (!file)
            throw SpreadsheetError(QStringLiteral("无法读取工作簿部件“%1”。").arg(name));
        QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(file, bytes.data(), st.size);
        zip_fclose(file);
        if (got != zip_int64_t(st.size))
            throw SpreadsheetError(QStringLiteral("无法读取工作簿部件“%1”。").arg(name));
        return bytes;
    }

private:
    zip_t* FZip = nullptr;
};

QString attribute(const QXmlStreamReader& xml, const char* localName)
{
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == QLatin1String(localName))
            return a.value().toString();
    return QString();
}

void checkXml(const QXmlStreamReader& xml, const QString& part)
{
    if (xml.hasError())
        throw SpreadsheetError(QStringLiteral("工作簿部件“%1”已损坏：%2").arg(part, xml.errorString()));
}

// The text of a string item (<si> or <is>): its <t> runs, without the phonetic guides.
QString stringItemText(QXmlStreamReader& xml)
{
    const QString element = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == element)
                break;
        }
    }
    return text;
}

QStringList sharedStrings(const ZipArchive& zip, const QString& part)
{
    QStringList strings;
    if (part.isEmpty() || !zip.contains(part))
        return strings;
    QXmlStreamReader xml(zip.read(part));
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings << stringItemText(xml);
    }
    checkXml(xml, part);
    return strings;
}

// A part name from a relationship target, relative to the folder of the part that names it.
QString resolvePart(const QString& folder, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& p : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("..")) {
            if (!parts.isEmpty()) // a target above the package root stays at the root
                parts.removeLast();
        } else if (p != QLatin1String("."))
            parts << p;
    }
    return parts.join(QLatin1Char('/'));
}


// Column index (from 0) of a cell reference such as "AB12"; -1 without letters.
int columnOf(const QString& reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar ch : reference) {
        const char c = ch.toUpper().toLatin1();
        if (c < 'A' || c > 'Z')
            break;
        column = qMin(column * 26 + (c - 'A' + 1), kMaxColumns + 1); // held at the limit: no overflow
        ++letters;
    }
    return letters ? column - 1 : -1;
}

QString cellText(const QString& type, const QString& value, const QString& inlineText, const QStringList& shared)
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.trimmed().toInt(&ok);
        return ok && index >= 0 && index < shared.size() ? shared[index] : QString();
    }
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (type == QLatin1String("b"))
        return value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type.isEmpty() || type == QLatin1String("n")) {
        bool ok = false;
        const double number = value.trimmed().toDouble(&ok);
        return ok ? NumberText(number) : value;
    }
    return value; // str (a formula's text), e: the text as stored
}

TSheetTable readXlsx(const QString& path, const QString& sheetName)
{
    ZipArchive zip(path);
    const QString workbookPart = QStringLiteral("xl/workbook.xml");

    // Sheet name -> relationship id, then relationship id -> part.
    QString relationId;
    {
        QXmlStreamReader xml(zip.read(workbookPart));
        while (!xml.atEnd() && relationId.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet") &&
                attribute(xml, "name").compare(sheetName, Qt::CaseInsensitive) == 0)
                relationId = attribute(xml, "id");
        }
        checkXml(xml, workbookPart);
    }
    if (relationId.isEmpty())
        throw SpreadsheetError(QStringLiteral("工作簿中没有名为“%1”的工作表。").arg(sheetName));

    QString sheetPart;
    QString sharedPart = QStringLiteral("xl/sharedStrings.xml");
    {
        const QString relsPart = QStringLiteral("xl/_rels/workbook.xml.rels");
        QXmlStreamReader xml(zip.read(relsPart));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
                continue;
            const QString target = resolvePart(QStringLiteral("xl"), attribute(xml, "Target"));
            if (attribute(xml, "Id") == relationId)
                sheetPart = target;
            else if (attribute(xml, "Type").endsWith(QLatin1String("/sharedStrings")))
                sharedPart = target;
        }
        checkXml(xml, relsPart);
    }
    if (sheetPart.isEmpty())
        throw SpreadsheetError(QStringLiteral("无法读取工作表“%1”。").arg(sheetName));

    const QStringList shared = sharedStrings(zip, sharedPart);
    CellMap cells;
    QXmlStreamReader xml(zip.read(sheetPart));
    int row = -1;
    int column = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool ok = false;
            const int r = attribute(xml, "r").toInt(&ok);
            row = ok && r > 0 ? r - 1 : row + 1;
            column = -1;
            if (row >= kMaxRows)
                throw SpreadsheetError(QStringLiteral("工作表“%1”已损坏：行号超出范围。").arg(sheetName));
        } else if (xml.name() == QLatin1String("c")) {
            const int c = columnOf(attribute(xml, "r"));
            column = c >= 0 ? c : column + 1;
            if (column >= kMaxColumns)
                throw SpreadsheetError(QStringLiteral("工作表“%1”已损坏：列号超出范围。").arg(sheetName));
            const QString type = attribute(xml, "t");
            QString value;
            QString inlineText;
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == QLatin1String("v"))
                    value = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == QLatin1String("is"))
                    inlineText = stringItemText(xml);
                else if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                    break;
            }
            cells[qMax(row, 0)][column] = cellText(type, value, inlineText, shared);
        }
    }
    checkXml(xml, sheetPart);
    return tableFromCells(cells, sheetName);
}

} // namespace

QString NumberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

TSheetTable ReadSheet(const QString& path, const QString& sheetName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(QStringLiteral("无法打开工作簿“%1”：%2").arg(path, file.errorString()));
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith(QByteArray("\xD0\xCF\x11\xE0", 4)))
        return readXls(path, sheetName);
    if (head.startsWith("PK"))
        return readXlsx(path, sheetName);
    throw SpreadsheetError(QStringLiteral("无法打开工作簿“%1”：文件不是 Excel 工作簿（.xls 或 .xlsx）。").arg(path));
}

std::vector<QStringList> SelectColumns(const TSheetTable& sheet, const QStringList& names)
{
    QList<int> indexes;
    for (const QString& name : names) {
        int found = -1;
        for (int c = 0; c < sheet.header.size() && found < 0; ++c)
            if (sheet.header[c].trimmed().compare(name, Qt::CaseInsensitive) == 0)
                found = c;
        if (found < 0)
            throw SpreadsheetError(QStringLiteral("工作表缺少“%1”列。").arg(name));
        indexes << found;
    }
    std::vector<QStringList> rows;
    rows.reserve(sheet.rows.size());
    for (const QStringList& row : sheet.rows) {
        QStringList values;
        for (int index : indexes)
            values << row.value(index);
        rows.push_back(values);
    }
    return rows;
}
