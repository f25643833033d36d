// `tools/call list_projects` of a running brummholt-mcp over 100, 500 and 2,000 generated
// projects (request written, whole answer read back), against jq reading the same records
// and printing the fields the listing shows.

#include "bench/support/BenchSupport.h"
#include "bench/support/ServerPipe.h"
#include "common/AtomicFile.h"
#include "common/Json.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>

#include <cstdio>

using namespace tavrin;

namespace {

QJsonObject record(int n, const QString& path)
{
    QJsonArray roadmap, history, rounds;
    for (int i = 0; i < 5; ++i) {
        roadmap.append(QJsonObject{{"t", QString("Step %1 of project %2").arg(i).arg(n)},
                                   {"d", "Write the missing part and test it against the fixtures."}});
        history.append(QString("A sentence of history, number %1, about the project.").arg(i));
    }
    for (int i = 0; i < n % 3; ++i)
        rounds.append(QJsonObject{
            {"date", QString("2025-0%1-01T10:00:00Z").arg(i + 1)},
            {"source", "brisolde"},
            {"check_id", QString("chk-%1-%2").arg(n).arg(i)},
            {"url", "https://example.org"},
            {"live", true},
            {"scores", QJsonObject{{"clarity", 3}, {"audience", 2}, {"value", 4}, {"trust", 3}, {"next_step", 2}}},
            {"insight", "The page does not say who it is for."}});
    QJsonObject object{
        {"wibbelt_version", 1},
        {"project_path", path},
        {"last_scanned", "2025-03-01T14:05:09Z"},
        {"git",
         QJsonObject{{"is_repo", true},
                     {"has_uncommitted_changes", n % 2 == 0},
                     {"stale_days", n % 90},
                     {"total_commits", 120 + n},
                     {"current_branch", "main"},
                     {"last_commit_message", "Fix the build"}}},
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
                     {"roadmap", roadmap},
                     {"history", history}}},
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
        const QString folder = QString("%1/p%2").arg(root).arg(n, 4, 10, QChar('0'));
        QDir().mkpath(folder + "/.git");
        if (!files::writeAtomically(folder + "/.wibbelt", json::prettySorted(record(n, folder)))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(folder));
            std::exit(1);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QByteArray call =
        "{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"tools/call\",\"params\":{\"name\":\"list_projects\","
        "\"arguments\":{}}}";
    for (const int count : {100, 500, 2000}) {
        const QString root = QString("%1/portfolio-%2").arg(bench::scratchDir()).arg(count);
        generate(root, count);
        bench::ServerPipe server(bench::brummholtServer(), {"--root", root, "--domain", "org.example.Bench"});
        server.request(bench::initializeRequest(1));
        QByteArray answer;
        const double system = bench::timeBest(7, [&] { answer = server.request(call); });
        if (!answer.contains(QString("Portfolio — %1 projects").arg(count).toUtf8())) {
            std::fprintf(stderr, "unexpected answer: %s\n", answer.left(300).constData());
            return 1;
        }
        const double peer = bench::timeShell(
            7,
            QString(
                "cd '%1' && jq -r '[.project_path, .scoring.impact, .scoring.progress, .scoring.effort_to_complete, "
                ".git.stale_days, .landing_url, .report.re_entry_action, (.rorarodor.rounds | length)] | @tsv' "
                "p*/.wibbelt > /dev/null")
                .arg(root));
        bench::report(QString("list_projects (%1 projects)").arg(count), system, peer,
                      "jq over the same .wibbelt files", "at most 2 at 2,000");
    }
    return 0;
}
