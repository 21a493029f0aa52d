#include "BankMeasures.h"

#include "Banks.h"

#include <QSet>

namespace {

// Limits of the bank check.
constexpr double kMaxLongestShare = 0.35;
constexpr double kMinTrueShare = 0.45;
constexpr double kMaxTrueShare = 0.55;
constexpr double kMaxCueShare = 0.75;
constexpr double kMaxPatternShare = 0.30;
constexpr double kMaxAbcShare = 0.15;
constexpr double kMinCountShare = 0.15; // each of two, three and four right options
constexpr int kMinCueStatements = 10;

double ratio(int part, int whole)
{
    return whole ? double(part) / whole : 0.0;
}

QString percent(int part, int whole)
{
    return whole ? QString::number(100.0 * part / whole, 'f', 0) + QLatin1Char('%') : QStringLiteral("-");
}

bool rightIsSingleLongest(const TQuestion& q)
{
    const QStringList options = {q.OptionA, q.OptionB, q.OptionC, q.OptionD};
    const int right = q.Answer.at(0).unicode() - 'A';
    if (right < 0 || right > 3)
        return false;
    for (int i = 0; i < 4; ++i)
        if (i != right && options[i].size() >= options[right].size())
            return false;
    return true;
}

} // namespace

const QStringList& CueWords()
{
    // Hedges and absolutes that writers of statements reach for: the ones a learner learns to read as
    // "false" or "true" without knowing the rule.
    static const QStringList words = {
        "只要", "就可以", "可以不", "仍可以", "即可", "也可以", "应当", "不得",   "必须", "一律", "所有",   "一定",
        "禁止", "可以",   "不能",   "只能",   "任何", "不必",   "无需", "不需要", "立即", "随意", "尽量",   "只需",
        "完全", "总是",   "绝对",   "都",     "应该", "不要",   "不用", "无论",   "均",   "严禁", "允许",   "不准",
        "只有", "除非",   "最高",   "最低",   "以上", "以下",   "迅速", "加速",   "减速", "停车", "鸣喇叭",
    };
    return words;
}

QList<TCueMeasure> MeasureCues(const QList<TQuestion>& trueFalse, int minStatements)
{
    QList<TCueMeasure> out;
    for (const QString& word : CueWords()) {
        int yes = 0, no = 0;
        for (const TQuestion& q : trueFalse) {
            if (!q.Question.contains(word))
                continue;
            (q.Answer == QStringLiteral("对") ? yes : no)++;
        }
        if (yes + no >= minStatements)
            out.append({word, yes + no, qMax(yes, no)});
    }
    return out;
}

QList<TBankMeasure> MeasureBanks(const TBankSource& source)
{
    QList<TBankMeasure> out;
    for (const TBankInfo& info : BankCatalogue()) {
        const QSet<QString> tables(info.resetTables.begin(), info.resetTables.end());
        TBankMeasure m;
        m.bank = info.number;
        QList<TQuestion> trueFalse;
        QMap<QString, int> patterns;
        for (const TQuestion& q : source.questions) {
            if (!tables.contains(q.table))
                continue;
            const QString kind = KindOfAnswer(q.Answer);
            if (kind == QLatin1String("C")) {
                ++m.single;
                m.singleLongest += rightIsSingleLongest(q);
            } else if (kind == QLatin1String("E")) {
                ++m.trueFalse;
                m.trueAnswers += q.Answer == QStringLiteral("对");
                trueFalse.append(q);
            } else if (kind == QLatin1String("D")) {
                ++m.multiple;
                ++m.rightOptions[q.Answer.size()];
                m.abc += q.Answer == QLatin1String("ABC");
                ++patterns[q.Answer];
            }
        }
        for (auto it = patterns.begin(); it != patterns.end(); ++it)
            if (it.value() > m.topPatternCount) {
                m.topPattern = it.key();
                m.topPatternCount = it.value();
            }
        for (const TCueMeasure& cue : MeasureCues(trueFalse, kMinCueStatements))
            if (cue.share() > m.worstCue.share())
                m.worstCue = cue;
        out.append(m);
    }
    return out;
}

QStringList MeasureProblems(const QList<TBankMeasure>& measures)
{
    QStringList problems;
    for (const TBankMeasure& m : measures) {
        auto fail = [&](const QString& what) { problems << QStringLiteral("bank %1: %2").arg(m.bank).arg(what); };
        if (ratio(m.singleLongest, m.single) > kMaxLongestShare)
            fail(QStringLiteral("the right option is the single longest in %1 of single-choice questions (at most 35%)")
                     .arg(percent(m.singleLongest, m.single)));
        const double trueShare = ratio(m.trueAnswers, m.trueFalse);
        if (m.trueFalse && (trueShare < kMinTrueShare || trueShare > kMaxTrueShare))
            fail(QStringLiteral("%1 of true/false answers are 对 (45% to 55%)")
                     .arg(percent(m.trueAnswers, m.trueFalse)));
        if (m.worstCue.share() > kMaxCueShare)
            fail(QStringLiteral("\"%1\" in %2 true/false statements predicts the answer %3 of the time (at most 75%)")
                     .arg(m.worstCue.word)
                     .arg(m.worstCue.statements)
                     .arg(percent(m.worstCue.majority, m.worstCue.statements)));
        if (m.multiple) {
            if (ratio(m.topPatternCount, m.multiple) > kMaxPatternShare)
                fail(QStringLiteral("multiple-choice answer %1 in %2 of questions (at most 30%)")
                         .arg(m.topPattern, percent(m.topPatternCount, m.multiple)));
            if (ratio(m.abc, m.multiple) > kMaxAbcShare)
                fail(QStringLiteral("multiple-choice answer ABC in %1 of questions (at most 15%)")
                         .arg(percent(m.abc, m.multiple)));
            for (int count = 2; count <= 4; ++count)
                if (ratio(m.rightOptions.value(count), m.multiple) < kMinCountShare)
                    fail(QStringLiteral("%1 right options in only %2 of multiple-choice questions (at least 15%)")
                             .arg(count)
                             .arg(percent(m.rightOptions.value(count), m.multiple)));
        }
    }
    return problems;
}

QString MeasureTable(const QList<TBankMeasure>& measures)
{
    QString out =
        QStringLiteral("bank  single longest   t/f   对    worst cue (statements, share)   multiple  2/3/4 right  "
                       "top pattern  ABC\n");
    for (const TBankMeasure& m : measures) {
        const QString cue = m.worstCue.statements ? QStringLiteral("%1 (%2, %3)")
                                                        .arg(m.worstCue.word)
                                                        .arg(m.worstCue.statements)
                                                        .arg(percent(m.worstCue.majority, m.worstCue.statements))
                                                  : QStringLiteral("-");
        const QString counts = m.multiple ? QStringLiteral("%1/%2/%3")
                                                .arg(percent(m.rightOptions.value(2), m.multiple),
                                                     percent(m.rightOptions.value(3), m.multiple),
                                                     percent(m.rightOptions.value(4), m.multiple))
                                          : QStringLiteral("-");
        const QString top = m.multiple
                                ? QStringLiteral("%1 %2").arg(m.topPattern, percent(m.topPatternCount, m.multiple))
                                : QStringLiteral("-");
        out += QStringLiteral("%1  %2  %3  %4  %5  %6  %7  %8  %9  %10\n")
                   .arg(m.bank, 4)
                   .arg(m.single, 6)
                   .arg(percent(m.singleLongest, m.single), 7)
                   .arg(m.trueFalse, 5)
                   .arg(percent(m.trueAnswers, m.trueFalse), 4)
                   .arg(cue, -31)
                   .arg(m.multiple, 8)
                   .arg(counts, 11)
                   .arg(top, 11)
                   .arg(m.multiple ? percent(m.abc, m.multiple) : QStringLiteral("-"), 4);
    }
    return out;
}
