#include "IniHelper.h"

#include "BaseHelper.h"
#include "SqliteHelper.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>
#include <vector>

QString IniFilePath;

namespace {

constexpr int kMaxValueLength = 2047;

// The file is handled as byte lines so that lines this program does not touch are written back unchanged,
// whatever their encoding. Each line keeps its own line end, since a file may mix them.
struct IniLine
{
    QByteArray text;
    QByteArray eol; // "\n", "\r\n", or nothing for a last line without one
};

struct IniLines
{
    std::vector<IniLine> lines;
    QByteArray eol = "\n"; // for the lines this program adds
    bool bom = false;
};

IniLines split(QByteArray data)
{
    IniLines ini;
    if (data.startsWith("\xEF\xBB\xBF")) {
        ini.bom = true;
        data.remove(0, 3);
    }
    if (data.contains("\r\n"))
        ini.eol = "\r\n";
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype end = data.indexOf('\n', start);
        if (end < 0) {
            ini.lines.push_back({data.mid(start), QByteArray()});
            break;
        }
        QByteArray text = data.mid(start, end - start);
        QByteArray eol = "\n";
        if (text.endsWith('\r')) {
            text.chop(1);
            eol = "\r\n";
        }
        ini.lines.push_back({text, eol});
        start = end + 1;
    }
    return ini;
}

QByteArray join(const IniLines& ini)
{
    QByteArray out;
    if (ini.bom)
        out += "\xEF\xBB\xBF";
    for (const IniLine& line : ini.lines)
        out += line.text + line.eol;
    return out;
}

// Puts a new line before index `at`, giving the line above it the line end it may lack.
void insertLine(IniLines& ini, size_t at, const QByteArray& text)
{
    if (at > 0 && ini.lines[at - 1].eol.isEmpty())
        ini.lines[at - 1].eol = ini.eol;
    ini.lines.insert(ini.lines.begin() + qsizetype(at), IniLine{text, ini.eol});
}

// Section name of a "[name]" line, or nothing.
std::optional<QString> sectionOf(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (t.size() >= 2 && t.startsWith('[') && t.endsWith(']'))
        return QString::fromUtf8(t.mid(1, t.size() - 2)).trimmed();
    return std::nullopt;
}

// Key of a "key=value" line, or nothing for comments and other lines.
std::optional<QString> keyOf(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';') || t.startsWith('#') || t.startsWith('['))
        return std::nullopt;
    const int eq = t.indexOf('=');
    if (eq <= 0)
        return std::nullopt;
    return QString::fromUtf8(t.left(eq)).trimmed();
}

QString valueOf(const QByteArray& line)
{
    QString v = QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
    // The profile format drops one pair of enclosing quotes.
    if (v.size() >= 2 && ((v.startsWith('"') && v.endsWith('"')) || (v.startsWith('\'') && v.endsWith('\''))))
        v = v.mid(1, v.size() - 2);
    return v.left(kMaxValueLength);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the key's line inside the section, and the index after the section's last key line.
struct Place
{
    int section = -1; // line of "[section]"
    int key = -1;     // line of the key
    int insertAt = -1;
};

Place locate(const IniLines& ini, const QString& section, const QString& key)
{
    Place place;
    bool inside = false;
    for (int i = 0; i < int(ini.lines.size()); ++i) {
        const QByteArray& line = ini.lines[size_t(i)].text;
        if (auto name = sectionOf(line)) {
            if (inside)
                break;
            inside = sameName(*name, section);
            if (inside) {
                place.section = i;
                place.insertAt = i + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        if (auto k = keyOf(line)) {
            place.insertAt = i + 1;
            if (place.key < 0 && sameName(*k, key))
                place.key = i;
        }
    }
    return place;
}

enum class ReadResult { Found, Absent, Failed };

ReadResult readValue(const QString& section, const QString& key, const QString& fileName, QString& value)
{
    IniFilePath = IniPathFor(fileName);
    QFile file(IniFilePath);
    if (!file.exists())
        return ReadResult::Absent;
    if (!file.open(QIODevice::ReadOnly))
        return ReadResult::Failed;
    const IniLines ini = split(file.readAll());
    const Place place = locate(ini, section, key);
    if (place.key < 0)
        return ReadResult::Absent;
    value = valueOf(ini.lines[size_t(place.key)].text);
    return ReadResult::Found;
}

bool writeValue(const QString& section, const QString& key, const QString& value, const QString& fileName)
{
    IniFilePath = IniPathFor(fileName);
    if (section.isEmpty() || key.isEmpty())
        return false;
    QFileInfo info(IniFilePath);
    IniLines ini;
    if (info.exists()) {
        // A file without write permission is read-only by the user's choice, even for root.
        if (!info.isFile() || !(info.permissions() & QFileDevice::WriteOwner))
            return false;
        QFile file(IniFilePath);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        ini = split(file.readAll());
    }
    QString clean = value;
    clean.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    // A value the read would change (blanks at an end, a pair of enclosing quotes) goes inside one more pair
    // of quotes, which the read takes off again.
    if (valueOf('=' + clean.toUtf8()) != clean.left(kMaxValueLength))
        clean = QLatin1Char('"') + clean + QLatin1Char('"');
    const QByteArray line = key.toUtf8() + '=' + clean.toUtf8();
    const Place place = locate(ini, section, key);
    if (place.key >= 0) {
        IniLine& old = ini.lines[size_t(place.key)];
        old.text = line;
        if (old.eol.isEmpty())
            old.eol = ini.eol;
    } else if (place.section >= 0) {
        insertLine(ini, size_t(place.insertAt), line);
    } else {
        if (!ini.lines.empty() && !ini.lines.back().text.trimmed().isEmpty())
            insertLine(ini, ini.lines.size(), QByteArray());
        insertLine(ini, ini.lines.size(), '[' + section.toUtf8() + ']');
        insertLine(ini, ini.lines.size(), line);
    }

    QSaveFile out(IniFilePath);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(join(ini));
    return out.commit();
}

// The first settings file of this run that could not be written; reported once, at close.
QString gUnsavedSettings;

bool noteWrite(bool written)
{
    if (!written && gUnsavedSettings.isEmpty())
        gUnsavedSettings = IniFilePath;
    return written;
}

} // namespace

QString IniPathFor(const QString& fileName)
{
    if (fileName == kConfigFile)
        return GetAppFilePath(fileName);
    return fileName;
}

bool ParseIniInteger(const QString& text, int& value)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (t.size() > 2 && t[0] == QLatin1Char('0') && (t[1] == QLatin1Char('x') || t[1] == QLatin1Char('X'))) {
        const QString digits = t.mid(2);
        if (digits.size() > 8 || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
            return false;
        const uint u = digits.toUInt(&ok, 16);
        if (ok)
            value = int(u); // 32-bit hexadecimal wraps, as the profile routines do
        return ok;
    }
    const int v = t.toInt(&ok, 10);
    if (ok)
        value = v;
    return ok;
}

QString ReadIniString(const QString& section, const QString& key, const QString& defaultValue,
                      const QString& fileName)
{
    QString value;
    switch (readValue(section, key, fileName, value)) {
    case ReadResult::Found: return value;
    case ReadResult::Absent: return defaultValue;
    case ReadResult::Failed: break;
    }
    return QString();
}

int ReadIniInteger(const QString& section, const QString& key, int defaultValue, const QString& fileName)
{
    QString text;
    switch (readValue(section, key, fileName, text)) {
    case ReadResult::Found: {
        int value = 0;
        return ParseIniInteger(text, value) ? value : defaultValue;
    }
    case ReadResult::Absent: return defaultValue;
    case ReadResult::Failed: break;
    }
    return -1;
}

bool ReadIniBool(const QString& section, const QString& key, bool defaultValue, const QString& fileName)
{
    QString text;
    switch (readValue(section, key, fileName, text)) {
    case ReadResult::Found: {
        int value = 0;
        return ParseIniInteger(text, value) ? value != 0 : defaultValue;
    }
    case ReadResult::Absent: return defaultValue;
    case ReadResult::Failed: break;
    }
    return false;
}

bool WriteIniString(const QString& section, const QString& key, const QString& value, const QString& fileName)
{
    return noteWrite(writeValue(section, key, value, fileName));
}

bool WriteIniInteger(const QString& section, const QString& key, int value, const QString& fileName)
{
    return noteWrite(writeValue(section, key, QString::number(value), fileName));
}

bool WriteIniBool(const QString& section, const QString& key, bool value, const QString& fileName)
{
    return noteWrite(writeValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), fileName));
}

bool ReportUnsavedSettings()
{
    if (gUnsavedSettings.isEmpty())
        return false;
    QString shown = gUnsavedSettings;
    if (shown.startsWith(AppFolder()))
        shown = shown.mid(AppFolder().size());
    gUnsavedSettings.clear();
    ShowError(QStringLiteral("设置文件 %1 无法写入，本次运行中更改的设置没有保存：请确认 Data 文件夹和该文件"
                             "可以写入（不是只读的）。")
                  .arg(shown));
    return true;
}
