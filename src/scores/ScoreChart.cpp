#include "ScoreChart.h"

#include <QChart>
#include <QDateTime>
#include <QPen>

#include <algorithm>

namespace {

// Markers help with a few results and only clutter thousands of them.
constexpr int kMaxMarkedPoints = 60;

// Reads the stored "yyyy-MM-dd HH:mm:ss" as local time into the chart's milliseconds; -1 when it is no such
// text. A general date parser and a local-time conversion per point cost more than the rest of a reload, so
// the digits are read directly and one zone offset serves the whole list: across a daylight-saving change a
// point moves by an hour, which the chart cannot show anyway.
class TStoredTimeReader
{
public:
    qint64 msecs(const QString& text)
    {
        if (text.size() != 19)
            return -1;
        const QDate date(number(text, 0, 4), number(text, 5, 2), number(text, 8, 2));
        const QTime time(number(text, 11, 2), number(text, 14, 2), number(text, 17, 2));
        if (!date.isValid() || !time.isValid())
            return -1;
        if (!FOffsetKnown) {
            FOffsetSecs = QDateTime(date, time).offsetFromUtc();
            FOffsetKnown = true;
        }
        return QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() - qint64(FOffsetSecs) * 1000;
    }

private:
    static int number(const QString& text, int from, int length)
    {
        int value = 0;
        for (int i = from; i < from + length; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    }

    bool FOffsetKnown = false;
    int FOffsetSecs = 0;
};

} // namespace

TScoreChart::TScoreChart(QWidget* parent)
    : QChartView(parent), FScores(new QLineSeries), FPassLine(new QLineSeries), FTime(new QDateTimeAxis),
      FValue(new QValueAxis)
{
    setObjectName(QStringLiteral("chtScores"));
    setAccessibleName(QStringLiteral("成绩走势图"));
    setRenderHint(QPainter::Antialiasing);
    auto* chart = new QChart;
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignRight);
    FScores->setName(QStringLiteral("考试分数"));
    QPen scorePen(QColor(0x1f, 0x6f, 0xb5));
    scorePen.setWidth(2);
    FScores->setPen(scorePen);
    FPassLine->setName(QStringLiteral("合格线 %1 分").arg(kPassScore));
    QPen passPen(QColor(0xd0, 0x30, 0x30));
    passPen.setWidth(2);
    passPen.setStyle(Qt::DashLine);
    FPassLine->setPen(passPen);
    chart->addSeries(FScores);
    chart->addSeries(FPassLine);
    FTime->setFormat(QStringLiteral("yyyy-MM-dd"));
    FTime->setTickCount(6);
    FValue->setRange(0, 100);
    FValue->setTickCount(6);
    FValue->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(FTime, Qt::AlignBottom);
    chart->addAxis(FValue, Qt::AlignLeft);
    for (QLineSeries* s : {FScores, FPassLine}) {
        s->attachAxis(FTime);
        s->attachAxis(FValue);
    }
    setChart(chart);
    setRecords({});
}

void TScoreChart::setRecords(const std::vector<TScoreRecord>& records)
{
    QList<QPointF> points;
    points.reserve(qsizetype(records.size()));
    TStoredTimeReader times;
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        const qint64 at = times.msecs(r->createTime);
        if (at >= 0)
            points << QPointF(double(at), r->score.toDouble());
    }
    QDateTime first = QDateTime(QDate::currentDate(), QTime(0, 0));
    QDateTime last = first.addDays(1);
    if (!points.isEmpty()) {
        first = QDateTime::fromMSecsSinceEpoch(qint64(points.constFirst().x()));
        last = QDateTime::fromMSecsSinceEpoch(qint64(points.constLast().x()));
        // A margin either side keeps the first and last points off the frame; at least an hour.
        const qint64 margin = std::max<qint64>(3600, first.secsTo(last) / 30);
        first = first.addSecs(-margin);
        last = last.addSecs(margin);
    }
    FScores->setPointsVisible(points.size() <= kMaxMarkedPoints);
    FScores->replace(points);
    FPassLine->replace(QList<QPointF>{QPointF(double(first.toMSecsSinceEpoch()), kPassScore),
                                      QPointF(double(last.toMSecsSinceEpoch()), kPassScore)});
    FTime->setFormat(first.daysTo(last) >= 2 ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("MM-dd HH:mm"));
    FTime->setRange(first, last);
}
