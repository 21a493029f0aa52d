#include "ExamScoring.h"

#include "QuestionList.h"
#include "SqlText.h"

#include <QTime>

int RightStateForBank(unsigned bank)
{
    return bank >= 6 ? kStateRightExam4 : kStateRight;
}

QString CountDown(const QString& clock)
{
    const QTime t = QTime::fromString(QStringLiteral("00:") + clock, QStringLiteral("hh:mm:ss"));
    if (!t.isValid() || t == QTime(0, 0))
        return QStringLiteral("00:00");
    return t.addSecs(-1).toString(QStringLiteral("mm:ss"));
}

QString ExamKeyValue(int key, int testType)
{
    const bool choice = testType == 1 || testType == 2;
    switch (key) {
    case Qt::Key_A:
        return testType == 3 ? QStringLiteral("对") : choice ? QStringLiteral("A") : QString();
    case Qt::Key_B:
        return testType == 3 ? QStringLiteral("错") : choice ? QStringLiteral("B") : QString();
    case Qt::Key_C:
        return choice ? QStringLiteral("C") : QString();
    case Qt::Key_D:
        return choice ? QStringLiteral("D") : QString();
    case Qt::Key_O:
        return testType == 2 ? QStringLiteral("OK") : QString();
    default:
        return QString();
    }
}

TPaperScore ScorePaper(const QStringList& entries)
{
    TPaperScore s;
    for (const QString& entry : entries) {
        if (entry.isEmpty())
            continue;
        const int state = ParseEntry(entry).state.toInt();
        if (state == kStateRight || state == kStateRightExam4) {
            ++s.right;
            s.score += state;
        } else {
            ++s.wrong;
        }
    }
    return s;
}

QString RightPercentText(int right, int count)
{
    const double percent = count > 0 ? double(right) / double(count) * 100.0 : 0.0;
    return QString::number(percent, 'f', 2) + QLatin1Char('%');
}

QString ScoreInsertStatement(unsigned bank, const TPaperScore& score, const QString& percent, const QDateTime& at)
{
    const QString comma = QStringLiteral(",");
    return SqlText(
        {QStringLiteral(" insert into tb_score(Car, Score, RightCount, WrongCount, RightPercent, CreateTime ) "),
         QStringLiteral(" values(") + QString::number(bank) + comma + QString::number(score.score) + comma +
             QString::number(score.right) + comma + QString::number(score.wrong) + comma + QuotedStr(percent) + comma +
             QuotedStr(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) + QStringLiteral(")")});
}

QString ScoreMessage(int score)
{
    if (score < kPassScore)
        return QStringLiteral("很遗憾，本次考试得") + QString::number(score) +
               QStringLiteral("分，\r祝您下次考试成功！");
    return QStringLiteral("恭喜您，本次考试得") + QString::number(score) + QStringLiteral("分，\r通过了！请再接再厉！");
}
