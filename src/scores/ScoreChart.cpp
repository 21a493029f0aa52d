#include "ScoreChart.h"

#include <QChart>
#include <QDateTime>
#include <QPen>

namespace {

// Markers help with a few results and only clutter thousands of them.
constexpr int kMaxMarkedPoints = 60;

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
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        const QDateTime at = QDateTime::fromString(r->createTime, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (at.isValid())
            points << QPointF(double(at.toMSecsSinceEpoch()), r->score.trimmed().toDouble());
    }
    QDateTime first = QDateTime(QDate::currentDate(), QTime(0, 0));
    QDateTime last = first.addDays(1);
    if (!points.isEmpty()) {
        first = QDateTime::fromMSecsSinceEpoch(qint64(points.constFirst().x()));
        last = QDateTime::fromMSecsSinceEpoch(qint64(points.constLast().x()));
        if (last.secsTo(first) > -3600) { // a single day's results still get an hour either side
            first = first.addSecs(-3600);
            last = last.addSecs(3600);
        }
    }
    FScores->setPointsVisible(points.size() <= kMaxMarkedPoints);
    FScores->replace(points);
    FPassLine->replace(QList<QPointF>{QPointF(double(first.toMSecsSinceEpoch()), kPassScore),
                                      QPointF(double(last.toMSecsSinceEpoch()), kPassScore)});
    FTime->setFormat(first.daysTo(last) >= 2 ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("MM-dd HH:mm"));
    FTime->setRange(first, last);
}
