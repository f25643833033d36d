// `tools/call list_projects` of a running brummholt-mcp over 100, 500 and 2,000 generated
// projects (request written, whole answer read back), against jq doing the same work: reading
// the same records, ordering them as the listing does, rendering the listing's rows and writing
// the JSON-RPC answer around them; once one jq after another file, once with the records read
// by as many jq at once as the server reads side by side. The listing is asked for every
// project, and each side's rows are checked against the projects generated (one row for each,
// with its path) and against the other's order.

#include "bench/support/BenchSupport.h"
#include "bench/support/SampleRecords.h"
#include "bench/support/ServerPipe.h"
#include "common/Json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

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

// The paths of the listing's rows, in its order.
QStringList listedPaths(const QString& text)
{
    static const QRegularExpression path(QStringLiteral("\n  `([^`]+)`"));
    QStringList paths;
    for (auto match = path.globalMatch(text); match.hasNext();)
        paths << match.next().captured(1);
    return paths;
}

// jq: what the listing shows of one record.
const char* const rowFields = R"jq({path: .project_path, name: (.project_path | split("/") | last),
  verdict: (.decision.verdict // ""), impact: .scoring.impact, progress: .scoring.progress,
  effort: .scoring.effort_to_complete, stale: .git.stale_days, landing: .landing_url,
  next: .report.re_entry_action, rounds: (.rorarodor.rounds // [])})jq";

// jq: the rows (an array of rowFields) ordered as the listing orders them (the last loop round's
// date first, newest first, then impact, then name), rendered and wrapped in the answer.
const char* const listing = R"jq(
def dash: if . == null then "–" else tostring end;
def status: if .verdict == "weiter" then "Continue" elif .verdict == "park" then "Parked"
  elif .verdict == "stopp" then "Stopped" else "Undecided" end;
def loop: if (.rounds | length) == 0 then "" else (.rounds | last) as $r
  | " · Loop: round \(.rounds | length) \($r.scores | [.clarity, .audience, .value, .trust, .next_step]
  | map(dash) | join("/")) (\($r.source), \($r.date[0:10]))" end;
def row: "- **\(.name)** · \(status) · Impact \(.impact | dash) · Progress \(.progress | dash) · Effort \(.effort | dash)"
  + (if .stale == null then "" else " · \(.stale) days quiet" end) + loop + "\n  `\(.path)`"
  + (if .landing == null then "" else " · \(.landing)" end)
  + (if .next == null then "" else "\n  Next action: \(.next | gsub("\n"; " ") | .[0:160])" end);
sort_by(((.rounds | last | .date) // "") as $d
  | [($d == ""), ($d | explode | map(-.)), -(.impact // -1), (.name | ascii_downcase)])
| "# Portfolio — \(length) projects\n\nImpact = value of the idea · Progress · Effort = remaining work · "
  + "quiet = days since the last commit. Loop values: Clarity/Audience/Value/Trust/Next step (1–5).\n\n"
  + (map(row + "\n") | join(""))
| {jsonrpc: "2.0", id: 2, result: {content: [{type: "text", text: .}]}} | tojson
)jq";

QString writeFilter(const QString& name, const QByteArray& text)
{
    const QString file = QDir(bench::scratchDir()).filePath(name);
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size())
        bench::fail(QStringLiteral("cannot write %1").arg(file));
    return file;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int width = std::max(1, QThread::idealThreadCount());
    bench::header(
        QStringLiteral(
            "list_projects: the server reads and decodes every record (%1 side by side), orders the projects and "
            "renders "
            "a markdown listing inside a JSON-RPC answer over a pipe; jq does the same: reads the records, orders them "
            "the same way, renders the same rows and writes the answer, once one file after another in one jq and once "
            "with %1 jq reading the records at once and one more ordering and rendering them. The server's start is "
            "not "
            "counted, so jq's start (the same pipeline over no record) is taken off its time. Best of 7 each")
            .arg(width));
    const QString fields = writeFilter(QStringLiteral("fields.jq"), rowFields);
    const QString whole = writeFilter(QStringLiteral("listing.jq"),
                                      QByteArray("[inputs | ") + rowFields + "] | " + listing);
    const QString render = writeFilter(QStringLiteral("render.jq"), QByteArray("[inputs] | ") + listing);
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
        const QStringList order = listedPaths(text);
        const auto checkPeer = [&](const QByteArray& peerAnswer, const QString& which) {
            const QString peerText = listingText(peerAnswer);
            if (!listsEveryProject(peerText, root, count) || listedPaths(peerText) != order)
                bench::fail(
                    QStringLiteral("%1 did not list the %2 projects in the server's order").arg(which).arg(count));
        };

        const QString serialCommand = QString("cd '%1' && jq -n -r -f '%2' p*/.wibbelt").arg(root, whole);
        QByteArray peerOutput;
        const double peer = bench::timeShellWork(7, serialCommand, QString("jq -n -r -f '%1' < /dev/null").arg(whole),
                                                 &peerOutput);
        checkPeer(peerOutput, QStringLiteral("jq"));
        const int perJq = (count + width - 1) / width;
        // Each reader writes a file of its own: lines of readers sharing one pipe would interleave.
        const QString parts = QDir(bench::scratchDir()).filePath(QStringLiteral("parts"));
        QDir().mkpath(parts);
        const QString pipeline =
            QString("rm -f '%1'/part.*; xargs -r -n %2 -P %3 sh -c 'jq -c -f \"$0\" \"$@\" > \"%1/part.$$\"' '%4' && "
                    "cat '%1'/part.* /dev/null | jq -n -r -f '%5'")
                .arg(parts)
                .arg(perJq)
                .arg(width)
                .arg(fields, render);
        const QString parallelCommand = QString("cd '%1' && printf '%s\\n' p*/.wibbelt | { %2; }").arg(root, pipeline);
        const double parallelPeer = bench::timeShellWork(7, parallelCommand,
                                                         QString("printf '' | { %1; }").arg(pipeline), &peerOutput);
        checkPeer(peerOutput, QStringLiteral("the parallel jq"));

        bench::report(QString("list_projects (%1 projects)").arg(count), system, peer,
                      "jq doing the same work over the same .wibbelt files, one after another, its start taken off",
                      bench::Aim::ratioAtMost(0.5, QStringLiteral("at 2,000")));
        bench::report(
            QString("list_projects (%1 projects, %2 at once on both sides)").arg(count).arg(width), system,
            parallelPeer,
            QString("%1 jq reading the records at once, one ordering and rendering, its start taken off").arg(width),
            bench::Aim::ratioAtMost(1, QStringLiteral("the same width (the peer also starts a shell per reader)")));
        perProject << QString("%1 ms at %2").arg(system * 1e3 / count, 0, 'f', 4).arg(count);
    }
    // A linear listing keeps its time per project as the portfolio grows.
    std::printf("system per project: %s\n", qPrintable(perProject.join(", ")));
    return 0;
}
