// Reading and decoding 1,000 project records (each with a full analysis report, a mission,
// a decision and a sharpening loop) against jq parsing the same files. Both sides add up the
// records' gem scores, and both sums are checked against the one the generator put in.

#include "Tavrin/Records/WibbeltData.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/SampleRecords.h"
#include "common/AtomicFile.h"
#include "common/Json.h"

#include <QDir>

#include <cstdio>

using namespace tavrin;
namespace SampleRecords = tavrin::bench::SampleRecords;

namespace {

const int projectCount = tavrin::bench::sized(1000, 50);

// The generator gives project n the gem score n % 100.
qint64 expectedGemSum()
{
    // The scores repeat every 100 projects and each full cycle adds 4,950, so 1,000 projects give
    // 49,500; 50 projects stop at score 49 and give 1,225.
    qint64 sum = 0;
    for (int n = 0; n < projectCount; ++n)
        sum += n % 100;
    return sum;
}

// The explicit QString around the sentence turns the concatenation into a finished string before
// it becomes a JSON value, which also holds where + yields a QStringBuilder expression.
QJsonObject dimension(const QString& key, int value)
{
    return {{"k", key},
            {"l", key.toUpper()},
            {"v", value},
            {"g", QString("The biggest gap of " + key + " to the next level.")}};
}

// Only overall_gem_score enters the sums. The rest is there to give the decoder nested lists and
// objects of many shapes to work through.
QJsonObject report(int n)
{
    QJsonArray dimensions, threads, layers, edges, stack, lastState, capabilities;
    const QStringList keys = {"funktion", "code", "tests", "doku", "design", "release"};
    // Spreads the values over 0 to 99 by project and dimension: project 10 gives its first
    // dimension 70 and its sixth (70 + 65) % 100 = 35.
    for (int i = 0; i < keys.size(); ++i)
        dimensions.append(dimension(keys[i], (n * 7 + i * 13) % 100));
    for (int i = 0; i < 5; ++i) {
        threads.append(QJsonObject{
            {"icon", "🧵"}, {"c", "#ff9f0a"}, {"t", QString("Open thread %1").arg(i)}, {"s", "src/module/File.cpp"}});
        lastState.append(
            QJsonObject{{"msg", QString("Commit message number %1").arg(i)}, {"meta", "2 days ago"}, {"wip", i == 0}});
    }
    // Each layer also adds one stack entry of 25%, so the four together make 100%. The edges below
    // refer to layers by these same labels.
    for (const QString& layer : QStringList{"UI", "Store", "Engine", "Storage"}) {
        layers.append(QJsonObject{
            {"lbl", layer}, {"mods", QJsonArray{QString(layer + "A"), QString(layer + "B"), QString(layer + "C")}}});
        stack.append(QJsonObject{{"n", QString(layer + "Lang")}, {"p", "25%"}});
    }
    edges.append(QJsonObject{{"f", "UI"}, {"t", "Store"}});
    edges.append(QJsonObject{{"f", "Store"}, {"t", "Engine"}});
    capabilities.append(QJsonObject{
        {"name", "Release pipeline"}, {"detail", "Builds and signs releases."}, {"tags", QJsonArray{"ci", "release"}}});
    // This score must follow the same rule as expectedGemSum, or both sides fail their check. The
    // arrays have to be filled before this point, since the object takes their contents as they
    // are now.
    return {{"overall_gem_score", n % 100},
            {"recency", 40},
            {"progress", 55},
            {"impact", 70},
            {"effort_to_complete", 30},
            {"ai_note", "Keep going, the core works."},
            {"ai_suggestion", "Write the release notes."},
            {"resumption_ease", 65},
            {"re_entry_action", "Add tests for the engine."},
            {"re_entry_why", "Tests are the weakest dimension."},
            {"re_entry_effort", "~1 day"},
            {"vision", "A small tool that does one thing well."},
            {"accent", "#bf5af2"},
            {"score_breakdown", QJsonArray{QJsonObject{{"k", "Activity"}, {"v", 60}, {"c", "#34c759"}}}},
            {"last_state", lastState},
            {"threads", threads},
            {"architecture", layers},
            {"edges", edges},
            {"stack", stack},
            {"roadmap", SampleRecords::roadmap(n)},
            {"history", SampleRecords::history()},
            {"capabilities", capabilities},
            {"dimensions", dimensions},
            {"demand",
             QJsonObject{{"demand_score", 61},
                         {"audience", "Developers"},
                         {"riskiest_assumption", "They pay."},
                         {"cheapest_proof_step", "A landing page."},
                         {"verdict", "pursue"}}},
            {"setupCheck", QJsonObject{{"status", "green"}, {"summary", "Builds and starts."}}}};
}

// The step and mission ids are random, so the files differ from run to run, but their structure
// and the scores do not.
QJsonObject record(int n, const QString& path)
{
    QJsonArray steps;
    // Steps 0 and 1 are done and the rest pending, with the approval gate on step 2, the first
    // pending one: a mission stopped halfway.
    for (int i = 0; i < 5; ++i)
        steps.append(QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                                 {"title", QString("Step %1").arg(i)},
                                 {"instruction", "Do the work of this step."},
                                 {"done_when", "The tests pass."},
                                 {"gate", i == 2 ? "approval" : "auto"},
                                 {"verify", "agent"},
                                 {"status", i < 2 ? "green" : "pending"}});
    // The gem score also stands under "scoring", yet both sides read the one in the report. Dates
    // come in two forms, ISO text in the decision and plain numbers with fractions in the mission,
    // so the decoder meets both.
    return {
        {"wibbelt_version", 1},
        {"project_path", path},
        {"last_scanned", "2025-03-01T14:05:09Z"},
        {"git", SampleRecords::git(n)},
        {"scoring", QJsonObject{{"overall_gem_score", n % 100}, {"impact", 70}, {"ai_note", "Keep going."}}},
        {"report", report(n)},
        {"scan",
         QJsonObject{{"git", QJsonObject{{"at", "2025-03-01T14:05:09Z"}, {"head", "abc1234"}, {"mtime", 1740830709.5}}},
                     {"fast", QJsonObject{{"at", "2025-03-01T14:06:00Z"}}}}},
        {"decision",
         QJsonObject{{"verdict", "park"},
                     {"reason", "Later"},
                     {"source", "user"},
                     {"decided_at", "2025-03-01T14:05:09Z"},
                     {"review_at", "2025-06-01T00:00:00Z"}}},
        {"mission",
         QJsonObject{{"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
                     {"goal", "Ship 1.0"},
                     {"steps", steps},
                     {"state", "running"},
                     {"created_at", 760000000.5},
                     {"updated_at", 760003600.25},
                     {"turns_used", 4}}},
        {"owner_intent", QJsonObject{{"text", "My own tool for my own work."}}},
        {"rorarodor",
         QJsonObject{{"landing_url", "https://example.org"}, {"rounds", SampleRecords::landingRounds(n, 3)}}}};
}

} // namespace

int main()
{
    const QString root = bench::scratchDir() + "/projects";
    QStringList files;
    for (int n = 0; n < projectCount; ++n) {
        const QString folder = SampleRecords::folder(root, n);
        SampleRecords::write(folder, record(n, folder));
        files.append(folder + "/.wibbelt");
    }

    bench::header(QStringLiteral(
        "wibbelt_decode: the system decodes every member of each record strictly into typed records "
        "(dates, enumerations, nested reports); jq only parses each file and picks one number out of it."));
    qint64 gemSum = 0;
    const double system = bench::timeBest(5, [&] {
        // The body runs once per round, so the sum starts again each time; without this, five
        // rounds over 1,000 records would end at 247,500 instead of 49,500.
        gemSum = 0;
        for (const QString& file : files) {
            // Reading, parsing and typed decoding all fall inside the measured time, one file
            // after another.
            const WibbeltData data = WibbeltData::fromJson(
                json::parseObject(files::readAll(file, files::cap::record).value()));
            // The report is dereferenced without a test because record() puts one into every file.
            // A missing score counts as 0, which the comparison with the expected sum exposes
            // unless the project's score is 0 anyway.
            gemSum += data.report->overallGemScore.value_or(0);
        }
    });
    const qint64 expected = expectedGemSum();
    if (gemSum != expected) {
        std::fprintf(stderr, "system gem sum %lld, expected %lld\n", gemSum, expected);
        return 1;
    }

    // With -n jq does not take the first file as its own input, so `inputs` yields every record;
    // without it the first would be left out of the sum. Changing into root first keeps the
    // expanded file names short.
    const QString peerCommand =
        QString("cd '%1' && jq -n '[inputs.report.overall_gem_score] | add' p*/.wibbelt").arg(root);
    QByteArray peerOutput;
    // No idle command is given to subtract, so jq's own start counts towards its time.
    const double peer = bench::timeShell(5, peerCommand, &peerOutput);
    // Empty or non-numeric output converts to 0, which never equals the expected sum, so a jq that
    // failed to run ends here rather than in the report.
    if (const QByteArray peerSum = peerOutput.trimmed(); peerSum.toLongLong() != expected) {
        std::fprintf(stderr, "jq gem sum %s, expected %lld\n", peerSum.constData(), expected);
        return 1;
    }
    // Both figures cover a whole pass over all records; the aim is a system time no longer than
    // jq's.
    bench::report("wibbelt_decode (1,000 records)", system, peer, "jq summing the gem scores of the same files",
                  bench::Aim::ratioAtMost(1));
    return 0;
}
