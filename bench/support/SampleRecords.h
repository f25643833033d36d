#pragma once

// The generated `.wibbelt` records the decoding benchmarks read: their folders, the blocks every
// generated record shares (git facts, roadmap, history, landing-page rounds), and writing one out.
// Project n's values depend on n only, so each run generates the same portfolio.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace tavrin::bench::SampleRecords {

// "<root>/pNNNN": the folder of project n.
QString folder(const QString& root, int n);

// Writes `record` sorted and pretty-printed to `<folder>/.wibbelt`; ends the program when it cannot.
void write(const QString& folder, const QJsonObject& record);

// The "git" block of project n: a repository on main with n-dependent counts.
QJsonObject git(int n);

// Five roadmap steps of project n, the first of them the next one.
QJsonArray roadmap(int n);

// Five sentences of history.
QJsonArray history();

// The first `count` landing-page check rounds of project n (the "rorarodor" block's "rounds").
QJsonArray landingRounds(int n, int count);

} // namespace tavrin::bench::SampleRecords
