#pragma once
// The listed scores over time with the pass mark, so that a learner sees at a glance whether the recent
// results are steadily above it.

#include "ScoreRecords.h"

#include <QChartView>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QValueAxis>

#include <vector>

class TScoreChart : public QChartView
{
    Q_OBJECT
public:
    explicit TScoreChart(QWidget* parent = nullptr);

    // Plots the records (newest first, as listed), oldest on the left.
    void setRecords(const std::vector<TScoreRecord>& records);

    QLineSeries* scoreSeries() const { return FScores; }
    QLineSeries* passLine() const { return FPassLine; }
    QDateTimeAxis* timeAxis() const { return FTime; }

private:
    QLineSeries* FScores;
    QLineSeries* FPassLine;
    QDateTimeAxis* FTime;
    QValueAxis* FValue;
};
