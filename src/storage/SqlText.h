#pragma once
// Statements are built as lines ending in CR LF. Text values only through QuotedStr, numbers only from
// integers, table and view names only through CheckedName.

#include <QString>
#include <QStringList>

// Single quotes around the text, inner single quotes doubled. The engine reads a statement's text only up to
// a NUL, so a NUL inside the text is joined in as char(0): the value is stored whole and the statement stays
// whole (a literal is only ever used where an expression may stand).
inline QString QuotedStr(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('\''), QLatin1String("''"));
    inner.replace(QChar(u'\0'), QLatin1String("'||char(0)||'"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

// The text of a list of statement lines, every line (the last included) ending in CR LF.
inline QString SqlText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QLatin1String("\r\n");
    return text;
}
