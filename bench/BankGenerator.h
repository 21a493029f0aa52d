#pragma once
// Synthetic keyed banks for the benchmarks: the repository's schema and titles, questions of realistic
// length spread over every question table, and a score history.

#include "BankSource.h"

#include <QString>

// Sizes the benchmarks measure: the shipped small-car bank's size and two far larger ones.
inline constexpr int kBankSizes[] = {1311, 20000, 100000};

struct TBankShape
{
    int questions = 1311; // questions of bank 1 (small car, chapters 1 to 4), the list a learner builds
    int scores = 10000;   // rows of tb_score
    quint32 seed = 19;    // the same seed gives the same bank
};

// The bank sources for a shape: schema, bank and chapter titles from dataDir; shape.questions questions in
// the four small-car chapters and a tenth as many again over the other eleven tables, so every bank, exam,
// chapter and topic view has rows. Texts: questions 20-80 characters, options 4-30, analyses 60-200; about
// one question in twenty and one option in thirty hold 红灯; one question in five has a (named) picture.
TBankSource GenerateBankSource(const QString& dataDir, const TBankShape& shape);

// Writes a new keyed bank at path (which must not exist) with the shape's questions and score rows.
// The engine must be loaded. Throws SqliteError.
void WriteGeneratedBank(const QString& dataDir, const QString& path, const QString& key, const TBankShape& shape);

// Appends n score rows (banks 1-7, scores 60-100, times over the two years before 2026-12-01) to a bank.
void WriteGeneratedScores(const QString& path, const QString& key, int n, quint32 seed);

// Makes folder/Data with the engine (copied from engineFile) and a bank written from source plus scores
// score rows with the default key, points the program's folder at it and loads the engine. Exits the
// process with a message on failure: benchmarks cannot go on without their bank.
void PrepareBankFolder(const QString& folder, const QString& engineFile, const TBankSource& source, int scores);
