#include "ModifyStatements.h"

#include "Banks.h"
#include "SqlText.h"

const TQuestionTable* ModifyChapterTable(int subject, int position)
{
    int seen = 0;
    for (const TQuestionTable& t : QuestionTables())
        if (t.subject == subject && ++seen == position)
            return &t;
    return nullptr;
}

QStringList ModifyChapterListStatement(int subject)
{
    return {QStringLiteral(" select * "),
            QStringLiteral(" from ") +
                CheckedName(subject == 4 ? QStringLiteral("vb_km4_chapter_all") : QStringLiteral("vb_km1_chapter_all")),
            QStringLiteral(" order by id asc ")};
}

QStringList ModifyShowStatement(const QString& table, int id)
{
    return {QStringLiteral(" select  *, id as TestID "), QStringLiteral(" from ") + CheckedName(table),
            QStringLiteral(" where id = ") + QString::number(id)};
}

QStringList ModifyExistsStatement(const QString& table, int id)
{
    return {QStringLiteral(" select id "), QStringLiteral(" from ") + CheckedName(table),
            QStringLiteral(" where id = ") + QString::number(id)};
}

QStringList ModifyTopicStatement(const QString& topicView)
{
    return {QStringLiteral(" select * "), QStringLiteral(" from ") + CheckedName(topicView)};
}

QStringList ModifyStatement(const QString& table, const TModifiedQuestion& q)
{
    return {QStringLiteral(" update ") + CheckedName(table),
            QStringLiteral(" set SpecialID =") + QuotedStr(q.specialId.trimmed()),
            QStringLiteral(" , Question =") + QuotedStr(q.question.trimmed()),
            QStringLiteral(" , OptionA =") + QuotedStr(q.optionA.trimmed()),
            QStringLiteral(" , OptionB =") + QuotedStr(q.optionB.trimmed()),
            QStringLiteral(" , OptionC =") + QuotedStr(q.optionC.trimmed()),
            QStringLiteral(" , OptionD =") + QuotedStr(q.optionD.trimmed()),
            QStringLiteral(" , Answer =") + QuotedStr(q.answer.trimmed()),
            QStringLiteral(" , Analysis =") + QuotedStr(q.analysis.trimmed()),
            QStringLiteral(" where id =") + QString::number(q.id)};
}

QString AnswerMarks(const bool (&options)[4], bool right, bool wrong)
{
    QString marks;
    for (int i = 0; i < 4; ++i)
        if (options[i])
            marks += QChar(u'A' + i);
    if (right)
        marks += QStringLiteral("对");
    if (wrong)
        marks += QStringLiteral("错");
    return marks;
}

int ParseTestNumber(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char(' '));
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : -1;
}
