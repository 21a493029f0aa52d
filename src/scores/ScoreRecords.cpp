#include "ScoreRecords.h"

#include "BaseHelper.h"
#include "Dialogs.h"
#include "DriverHelper.h"
#include "SqlText.h"
#include "SqliteHelper.h"

#include <QDir>
#include <QSaveFile>

#include <stdexcept>

QStringList ScoreListStatement(const TScoreFilter& filter)
{
    QStringList lines{QStringLiteral(" select *, b.id as bID "), QStringLiteral(" from  vb_StatCar a, tb_score b "),
                      QStringLiteral(" where   a.id = b.Car    ")};
    if (filter.byDate) {
        // Whole days: the end date runs to its last second; the stored times compare as text.
        const QString begin = QuotedStr(filter.begin.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
        const QString end = QuotedStr(filter.end.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"));
        lines << QStringLiteral(" and  ( b.CreateTime between ") + begin + QStringLiteral(" and ") + end +
                     QStringLiteral(" ) ");
    }
    if (!filter.subject.isEmpty())
        lines << QStringLiteral(" and a.Title =") + QuotedStr(filter.subject);
    lines << QStringLiteral(" order by b.CreateTime desc ");
    return lines;
}

std::vector<TScoreRecord> LoadScores(const TScoreFilter& filter)
{
    const auto table = QueryTable(SqlText(ScoreListStatement(filter)), kDatabaseFile);
    // Names in lower case: the result table matches them without a copy, which counts over 10,000 rows.
    static const QString bID = QStringLiteral("bid"), title = QStringLiteral("title"), score = QStringLiteral("score"),
                         right = QStringLiteral("rightcount"), wrong = QStringLiteral("wrongcount"),
                         percent = QStringLiteral("rightpercent"), time = QStringLiteral("createtime");
    std::vector<TScoreRecord> records;
    records.reserve(size_t(table->rowCount()));
    for (; !table->eof(); table->next())
        records.push_back({table->fieldAsString(bID), table->fieldAsString(title), table->fieldAsString(score),
                           table->fieldAsString(right), table->fieldAsString(wrong), table->fieldAsString(percent),
                           table->fieldAsString(time)});
    return records;
}

QStringList LoadSubjectTitles()
{
    const auto table =
        QueryTable(SqlText({QStringLiteral(" select Title "), QStringLiteral(" from vb_StatCar ")}), kDatabaseFile);
    QStringList titles;
    for (; !table->eof(); table->next())
        titles << table->fieldAsString(QStringLiteral("Title"));
    return titles;
}

QStringList DeleteScoreStatement(qint64 id)
{
    return {QStringLiteral(" delete from tb_score "), QStringLiteral(" where id =") + QString::number(id)};
}

bool IsPassed(const QString& score)
{
    bool ok = false;
    const int value = score.toInt(&ok);
    return ok && value >= kPassScore;
}

TScoreSummary SummariseScores(const std::vector<TScoreRecord>& records)
{
    TScoreSummary summary;
    summary.total = int(records.size());
    for (const TScoreRecord& r : records)
        summary.passed += IsPassed(r.score) ? 1 : 0;
    summary.failed = summary.total - summary.passed;
    if (summary.total > 0)
        summary.passPercent = QString::number(100.0 * summary.passed / summary.total, 'f', 2) + QLatin1Char('%');
    return summary;
}

TRecentAverage RecentAverage(const std::vector<TScoreRecord>& records, int count)
{
    TRecentAverage result;
    double sum = 0;
    for (const TScoreRecord& r : records) {
        if (result.used >= count)
            break;
        sum += r.score.toInt();
        ++result.used;
    }
    if (result.used > 0)
        result.average = sum / result.used;
    return result;
}

const QStringList& ScoreGridHeadings()
{
    static const QStringList headings{QString(),
                                      QStringLiteral("ID"),
                                      QStringLiteral("考试科目"),
                                      QStringLiteral("考试分数"),
                                      QStringLiteral("回答正确数"),
                                      QStringLiteral("回答错误数"),
                                      QStringLiteral("正确率"),
                                      QStringLiteral("考试时间")};
    return headings;
}

QList<QStringList> ExportRows(const std::vector<TScoreRecord>& records)
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(records.size()) + 1);
    QStringList heading = ScoreGridHeadings();
    heading.removeAt(1);
    rows << heading;
    for (const TScoreRecord& r : records)
        rows << QStringList{QString(), r.title, r.score, r.rightCount, r.wrongCount, r.rightPercent, r.createTime};
    return rows;
}

QString CsvField(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("\"\"");
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QByteArray ScoresCsv(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList fields;
        for (const QString& cell : row)
            fields << CsvField(cell);
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray ScoresHtml(const QList<QStringList>& rows, const QString& title)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
                   title.toHtmlEscaped() +
                   QStringLiteral("</title>\n</head>\n<body>\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n");
    for (int i = 0; i < rows.size(); ++i) {
        const QString cellTag = i == 0 ? QStringLiteral("th") : QStringLiteral("td");
        html += QStringLiteral("<tr>");
        for (const QString& cell : rows[i])
            html += QLatin1Char('<') + cellTag + QStringLiteral(" align=\"center\">") + cell.toHtmlEscaped() +
                    QStringLiteral("</") + cellTag + QLatin1Char('>');
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html.toUtf8();
}

void WriteExportFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    const auto fail = [&] {
        throw std::runtime_error(QStringLiteral("无法写入文件“%1”：%2")
                                     .arg(QDir::toNativeSeparators(path), file.errorString())
                                     .toStdString());
    };
    if (!file.open(QIODevice::WriteOnly))
        fail();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        fail();
    }
    if (!file.commit())
        fail();
}

bool ExportScores(TExportKind kind, const std::vector<TScoreRecord>& records, const QString& windowCaption,
                  const QString& buttonCaption, const QDate& today)
{
    const bool html = kind == TExportKind::Html;
    TSaveFileRequest request;
    request.proposedName =
        windowCaption + QLatin1Char('(') + today.toString(QStringLiteral("yyyy年MM月dd日")) + QLatin1Char(')');
    request.defaultSuffix = html ? QStringLiteral("html") : QStringLiteral("csv");
    request.filter = html ? QStringLiteral("HTML文件 (*.html)") : QStringLiteral("CSV文件 (*.csv)");
    const std::optional<QString> path = ChooseSaveFile(request);
    if (!path)
        return false;
    const QList<QStringList> rows = ExportRows(records);
    WriteExportFile(*path, html ? ScoresHtml(rows, windowCaption) : ScoresCsv(rows));
    ShowDone(buttonCaption + QStringLiteral(" 成功！"));
    return true;
}
