/*
 * Generates JSON blocks from a project number and writes finished records to disk. The block
 * builders touch no files and share no state; a caller puts their results into one object and
 * hands it to write() with a path such as folder() returns.
 */
#include "bench/support/SampleRecords.h"

#include "bench/support/BenchSupport.h"
#include "common/AtomicFile.h"
#include "common/Json.h"

namespace tavrin::bench::SampleRecords {

QString folder(const QString& root, int n)
{
    // Pads to four digits, so project 7 is "p0007" and names sort in number order up to 9999.
    return QStringLiteral("%1/p%2").arg(root).arg(n, 4, 10, QLatin1Char('0'));
}

void write(const QString& folder, const QJsonObject& record)
{
    const QString file = folder + QStringLiteral("/.wibbelt");
    if (!files::writeAtomically(file, json::prettySorted(record)))
        fail(QStringLiteral("cannot write %1").arg(file));
}

// The remainders vary the facts between neighbours: project 4 has uncommitted changes, 124
// commits, 4 stale days and 1 unpushed commit. The commit date is the same for each project, so
// stale_days is not derived from it.
QJsonObject git(int n)
{
    return {{QStringLiteral("is_repo"), true},
            {QStringLiteral("has_uncommitted_changes"), n % 2 == 0},
            {QStringLiteral("total_commits"), 120 + n},
            {QStringLiteral("stale_days"), n % 90},
            {QStringLiteral("current_branch"), QStringLiteral("main")},
            {QStringLiteral("last_commit_message"), QStringLiteral("Fix the build")},
            {QStringLiteral("last_commit_date"), QStringLiteral("2025-02-27T09:00:00Z")},
            {QStringLiteral("unpushed_commits"), n % 3}};
}

QJsonArray roadmap(int n)
{
    QJsonArray steps;
    for (int i = 0; i < 5; ++i)
        steps.append(QJsonObject{
            {QStringLiteral("t"), QStringLiteral("Step %1 of project %2").arg(i).arg(n)},
            {QStringLiteral("d"), QStringLiteral("Write the missing part and test it against the fixtures.")},
            {QStringLiteral("next"), i == 0}});
    return steps;
}

// Takes no project number: each record gets the same five sentences.
QJsonArray history()
{
    QJsonArray sentences;
    for (int i = 0; i < 5; ++i)
        sentences.append(QStringLiteral("A sentence of history, number %1, about the project.").arg(i));
    return sentences;
}

// Round i is dated the first of month i + 1, behind a literal "0", so count must stay at 9 or
// below for valid dates. Project 7's first round is "chk-7-0" with round number 1: the id counts
// from zero, the round from one. A count of zero gives an empty array.
QJsonArray landingRounds(int n, int count)
{
    QJsonArray rounds;
    for (int i = 0; i < count; ++i)
        rounds.append(QJsonObject{{QStringLiteral("date"), QStringLiteral("2025-0%1-01T10:00:00Z").arg(i + 1)},
                                  {QStringLiteral("round"), i + 1},
                                  {QStringLiteral("source"), QStringLiteral("brisolde")},
                                  {QStringLiteral("check_id"), QStringLiteral("chk-%1-%2").arg(n).arg(i)},
                                  {QStringLiteral("url"), QStringLiteral("https://example.org")},
                                  {QStringLiteral("live"), true},
                                  {QStringLiteral("scores"),
                                   QJsonObject{{QStringLiteral("clarity"), 3},
                                               {QStringLiteral("audience"), 2},
                                               {QStringLiteral("value"), 4},
                                               {QStringLiteral("trust"), 3},
                                               {QStringLiteral("next_step"), 2}}},
                                  {QStringLiteral("insight"), QStringLiteral("The page does not say who it is for.")}});
    return rounds;
}

} // namespace tavrin::bench::SampleRecords
