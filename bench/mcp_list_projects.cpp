// `tools/call list_projects` of a running brummholt-mcp over 100, 500 and 2,000 generated
// projects (request written, whole answer read back), against jq reading the same records
// and printing the fields the listing shows. The listing is asked for every project, and both
// sides' rows are checked against the projects generated: one row for each, with its path.

#include "bench/support/BenchSupport.h"
#include "bench/support/SampleRecords.h"
#include "bench/support/ServerPipe.h"
#include "common/Json.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <vector>

using namespace tavrin;
namespace SampleRecords = tavrin::bench::SampleRecords;

namespace {

QJsonObject record(int n, const QString& path)
{
    const QJsonArray rounds = SampleRecords::landingRounds(n, n % 3);
    QJsonObject object{
        {"wibbelt_version", 1},
        {"project_path", path},
        {"last_scanned", "2025-03-01T14:05:09Z"},
        {"git", SampleRecords::git(n)},
        {"scoring",
         QJsonObject{{"impact", n % 10 + 1},
                     {"progress", n % 7 + 1},
                     {"effort_to_complete", n % 5 + 1},
                     {"overall_gem_score", n % 100},
                     {"ai_suggestion", "Write the release notes."}}},
        {"report",
         QJsonObject{{"impact", n % 10 + 1},
                     {"progress", 55},
                     {"effort_to_complete", 30},
                     {"re_entry_action", "Add tests for the engine."},
                     {"ai_suggestion", "Keep going."},
                     {"roadmap", SampleRecords::roadmap(n)},
                     {"history", SampleRecords::history()}}},
        {"decision",
         QJsonObject{{"verdict", n % 4 == 0 ? "park" : "weiter"}, {"reason", "Later"}, {"source", "user"}}}};
    if (n % 5 == 0)
        object.insert("landing_url", QString("https://p%1.example.org").arg(n));
    if (!rounds.isEmpty())
        object.insert("rorarodor", QJsonObject{{"rounds", rounds}});
    return object;
}

void generate(const QString& root, int count)
{
    for (int n = 0; n < count; ++n) {
        const QString folder = SampleRecords::folder(root, n);
        QDir().mkpath(folder + "/.git");
        SampleRecords::write(folder, record(n, folder));
    }
}

// The listing's text out of the JSON-RPC answer: result.content[0].text.
QString listingText(const QByteArray& answer)
{
    const QJsonObject result = json::parseObject(answer).value("result").toObject();
    return result.value("content").toArray().at(0).toObject().value("text").toString();
}

// Whether the listing shows one row for each generated project, each with its path.
bool listsEveryProject(const QString& text, const QString& root, int count)
{
    const auto rows = text.split(QChar('\n')).filter(QRegularExpression("^- \\*\\*"));
    if (rows.size() != count)
        return false;
    for (int n = 0; n < count; ++n)
        if (!text.contains(QLatin1Char('`') + SampleRecords::folder(root, n) + QLatin1Char('`')))
            return false;
    return true;
}

// Whether jq printed one row for each generated project, each starting with its path.
bool printsEveryProject(const QString& output, const QString& root, int count)
{
    const QStringList rows = output.split(QChar('\n'), Qt::SkipEmptyParts);
    if (rows.size() != count)
        return false;
    QSet<QString> paths;
    for (const QString& row : rows)
        paths.insert(row.section(QChar('\t'), 0, 0));
    for (int n = 0; n < count; ++n)
        if (!paths.contains(SampleRecords::folder(root, n)))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral(
        "list_projects: the server reads and decodes every record (side by side on the machine's cores), orders "
        "the projects and renders a markdown listing inside a JSON-RPC answer over a pipe; jq reads the files one "
        "after another and prints one tab-separated row per file, unordered, with no server, protocol or "
        "rendering; jq's start (over an empty input) is taken off its time, as the server's is not counted. Best of 7 "
        "each"));
    QStringList perProject;
    for (const int count : bench::sized<std::vector<int>>({100, 500, 2000}, {20})) {
        // Without a limit the listing stops at 50 rows; jq prints them all.
        const QByteArray call = json::compact(QJsonObject{
            {"jsonrpc", "2.0"},
            {"id", 2},
            {"method", "tools/call"},
            {"params", QJsonObject{{"name", "list_projects"}, {"arguments", QJsonObject{{"limit", count}}}}}});
        const QString root = QString("%1/portfolio-%2").arg(bench::scratchDir()).arg(count);
        generate(root, count);
        bench::ServerPipe server(bench::brummholtServer(), {"--root", root, "--domain", "org.example.Bench"});
        server.request(bench::initializeRequest(1));
        QByteArray answer;
        const double system = bench::timeBest(7, [&] { answer = server.request(call); });
        const QString text = listingText(answer);
        if (!text.startsWith(QString("# Portfolio — %1 projects").arg(count)) || !listsEveryProject(text, root, count))
            bench::fail(QStringLiteral("unexpected answer: %1").arg(QString::fromUtf8(answer.left(300))));
        const QString peerCommand =
            QString(
                "cd '%1' && jq -r '[.project_path, .scoring.impact, .scoring.progress, .scoring.effort_to_complete, "
                ".git.stale_days, .landing_url, .report.re_entry_action, (.rorarodor.rounds | length)] | @tsv' "
                "p*/.wibbelt")
                .arg(root);
        QByteArray peerOutput;
        // The server is running before its timing starts: jq's own start is taken off its time.
        const double peer = bench::timeShellWork(7, peerCommand, QStringLiteral("jq -r . /dev/null"), &peerOutput);
        if (!printsEveryProject(QString::fromUtf8(peerOutput), root, count))
            bench::fail(QStringLiteral("jq did not print one row for each of the %1 projects").arg(count));
        bench::report(QString("list_projects (%1 projects)").arg(count), system, peer,
                      "jq over the same .wibbelt files, its start taken off", "at most 0.5 at 2,000");
        perProject << QString("%1 ms at %2").arg(system * 1e3 / count, 0, 'f', 4).arg(count);
    }
    // A linear listing keeps its time per project as the portfolio grows.
    std::printf("system per project: %s\n", qPrintable(perProject.join(", ")));
    return 0;
}
