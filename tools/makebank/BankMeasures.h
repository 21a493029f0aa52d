#pragma once
// Measures of how guessable a bank is from the form of its questions alone: the longest option, the
// balance of true/false answers, words that give a true/false answer away, and the spread of
// multiple-choice answers. The bank check prints them per bank and fails when a limit is broken.

#include "BankSource.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct TCueMeasure
{
    QString word;
    int statements = 0; // true/false statements holding the word
    int majority = 0;   // of those, how many share the more frequent answer
    double share() const { return statements ? double(majority) / statements : 0.0; }
};

struct TBankMeasure
{
    int bank = 0;
    int single = 0;        // single-choice questions
    int singleLongest = 0; // ... whose right option is the single longest
    int trueFalse = 0;
    int trueAnswers = 0;  // ... answered 对
    TCueMeasure worstCue; // the cue word (10 or more statements) that predicts its answer best
    int multiple = 0;
    QMap<int, int> rightOptions; // multiple choice: number of right options -> questions
    QString topPattern;          // the most frequent multiple-choice answer
    int topPatternCount = 0;
    int abc = 0; // multiple-choice questions answered ABC
};

// Words and phrases whose presence may give a true/false statement's answer away.
const QStringList& CueWords();
// The cue words that occur in at least minStatements of the given true/false questions, with their counts.
QList<TCueMeasure> MeasureCues(const QList<TQuestion>& trueFalse, int minStatements = 10);
// One measure per bank of the catalogue, over the questions of the bank's tables.
QList<TBankMeasure> MeasureBanks(const TBankSource& source);
// The limits each bank must keep; one line per broken limit.
QStringList MeasureProblems(const QList<TBankMeasure>& measures);
// The measures as a plain-text table, one line per bank.
QString MeasureTable(const QList<TBankMeasure>& measures);
