// The GitHub inventory of 500 repositories listed through the fake gh in five GraphQL pages:
// reading gh's output into repositories with their open work and merging them with 300 local
// projects (duplicates dropped, remote-only ones sorted), against `jq` reading the same pages
// and printing the same repository nodes. The system's side starts from the text gh printed;
// jq's from the raw pages, so jq also does the walk to the nodes that gh's --jq did. The
// system works in this process, so jq is not charged its start: both sides do the work 20
// times in one timing (jq over the pages written 20 times), and jq's start, timed on an empty
// input, is taken off its time.

#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>

using namespace tavrin;

namespace {

const int repositories = tavrin::bench::sized(500, 200);
constexpr int perPage = 100;
const int localProjects = tavrin::bench::sized(300, 30);
// The work done in one timing, so that jq's one start weighs little even before it is taken off.
const int passes = tavrin::bench::sized(20, 1);
const int repeats = tavrin::bench::sized(5, 1);

QJsonObject connection(int total, int nodes, int seed)
{
    QJsonArray list;
    for (int i = 0; i < nodes; ++i)
        list.append(QJsonObject{
            {QStringLiteral("author"),
             QJsonObject{
                 {QStringLiteral("__typename"), (i + seed) % 7 == 0 ? QStringLiteral("Bot") : QStringLiteral("User")},
                 {QStringLiteral("login"), QStringLiteral("person-%1").arg((i * 31 + seed) % 50)}}}});
    return {{QStringLiteral("totalCount"), total}, {QStringLiteral("nodes"), list}};
}

QJsonObject node(int i)
{
    const int pulls = i % 9;
    const int issues = (i * 5) % 27;
    return {
        {QStringLiteral("name"), QStringLiteral("repo-%1").arg(i)},
        {QStringLiteral("nameWithOwner"), QStringLiteral("me/repo-%1").arg(i)},
        {QStringLiteral("url"), QStringLiteral("https://github.com/me/repo-%1").arg(i)},
        {QStringLiteral("isPrivate"), i % 3 == 0},
        {QStringLiteral("isFork"), i % 11 == 0},
        {QStringLiteral("isArchived"), i % 17 == 0},
        {QStringLiteral("pushedAt"), QStringLiteral("2025-%1-12T10:20:30Z").arg(1 + i % 12, 2, 10, QLatin1Char('0'))},
        {QStringLiteral("stargazerCount"), i % 40},
        {QStringLiteral("viewerHasStarred"), i % 2 == 0},
        {QStringLiteral("pullRequests"), connection(pulls, std::min(pulls, 20), i)},
        {QStringLiteral("issues"), connection(issues, std::min(issues, 20), i + 3)}};
}

// Five pages of the listing query, one JSON document per line.
QByteArray pages()
{
    QByteArray lines;
    for (int first = 0; first < repositories; first += perPage) {
        QJsonArray nodes;
        for (int i = first; i < first + perPage; ++i)
            nodes.append(node(i));
        const QJsonObject page{
            {QStringLiteral("data"),
             QJsonObject{
                 {QStringLiteral("repositoryOwner"),
                  QJsonObject{{QStringLiteral("repositories"),
                               QJsonObject{{QStringLiteral("pageInfo"),
                                            QJsonObject{{QStringLiteral("hasNextPage"), first + perPage < repositories},
                                                        {QStringLiteral("endCursor"), QString::number(first)}}},
                                           {QStringLiteral("nodes"), nodes}}}}}}}};
        lines += QJsonDocument(page).toJson(QJsonDocument::Compact) + '\n';
    }
    return lines;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        bench::fail(QStringLiteral("cannot write %1").arg(path));
}

// The slugs of the last `count` nodes jq printed, one compact node per line.
QStringList lastSlugs(const QByteArray& output, int count)
{
    const QList<QByteArray> lines = output.trimmed().split('\n');
    QStringList slugs;
    for (qsizetype i = std::max<qsizetype>(0, lines.size() - count); i < lines.size(); ++i)
        slugs << QJsonDocument::fromJson(lines.at(i)).object().value(QStringLiteral("nameWithOwner")).toString();
    return slugs;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(
        QStringLiteral(
            "GitHub inventory: 500 repositories in 5 pages through the fake gh, parsed with their open work and merged "
            "with 300 local projects, %1 times in this process; peer: jq reading the same pages written %1 times and "
            "printing the repository nodes, its start (jq over an empty input) taken off. Best of %2 each")
            .arg(passes)
            .arg(repeats));

    const QString scratch = bench::scratchDir();
    const QString fakeFolder = scratch + QStringLiteral("/gh");
    const QString toolFolder = scratch + QStringLiteral("/tools");
    QDir().mkpath(fakeFolder);
    QDir().mkpath(toolFolder);
    const QByteArray pageLines = pages();
    writeFile(fakeFolder + QStringLiteral("/pages.jsonl"), pageLines);
    writeFile(fakeFolder + QStringLiteral("/rules.json"),
              R"([{"prefix": ["api", "graphql"], "pagesFile": "pages.jsonl"}])");
    QFile::link(QStringLiteral(TAVRIN_SOURCE_DIR "/tests/fixtures/bin/gh/gh"), toolFolder + QStringLiteral("/gh"));
    qputenv("FAKE_GH_DIR", fakeFolder.toUtf8());
    qputenv("TAVRIN_TOOL_PATH", toolFolder.toUtf8());

    // What gh prints for the listing: one repository node per line.
    const QString printed = QString::fromUtf8(
        bench::shellOutput(QStringLiteral("'") + toolFolder
                           + QStringLiteral("/gh' api graphql --paginate -f owner=me -f 'query=$endCursor' --jq "
                                            "'.data.repositoryOwner.repositories.nodes[]'")));

    std::vector<GitHubInventory::LocalProject> locals;
    for (int i = 0; i < localProjects; ++i)
        locals.push_back(
            {QStringLiteral("REPO-%1").arg(i),
             i % 2 ? std::optional<QString>(QStringLiteral("git@github.com:me/repo-%1.git").arg(i)) : std::nullopt});

    std::size_t remote = 0;
    QStringList parsedSlugs;
    const double system = bench::timeBest(repeats, [&] {
        for (int pass = 0; pass < passes; ++pass) {
            const auto inventory = GitHubInventory::unique(GitHubInventory::parse(printed, QStringLiteral("me")));
            remote = GitHubInventory::remoteOnly(inventory, locals).size();
            parsedSlugs.clear();
            for (const GitHubRepo& repo : inventory)
                parsedSlugs << repo.slug;
        }
    });
    if (parsedSlugs.size() != repositories || remote != std::size_t(repositories - localProjects))
        bench::fail(
            QStringLiteral("the inventory read %1 repositories, %2 remote-only").arg(parsedSlugs.size()).arg(remote));

    const QString repeatedPages = fakeFolder + QStringLiteral("/pages-repeated.jsonl");
    writeFile(repeatedPages, pageLines.repeated(passes));
    writeFile(fakeFolder + QStringLiteral("/empty.jsonl"), {});
    const QString jq = QStringLiteral("jq -c '.data.repositoryOwner.repositories.nodes[]' '%1'");
    QByteArray jqOutput;
    const double jqWhole = bench::timeShell(repeats, jq.arg(repeatedPages), &jqOutput);
    if (jqOutput.count('\n') != repositories * passes || lastSlugs(jqOutput, repositories) != parsedSlugs)
        bench::fail(
            QStringLiteral("jq printed %1 lines, not the repositories the system read").arg(jqOutput.count('\n')));
    const double jqStart = bench::timeShell(repeats, jq.arg(fakeFolder + QStringLiteral("/empty.jsonl")));
    const double peer = std::max(jqWhole - jqStart, 1e-6);

    const double whole = bench::timeBest(3, [&] {
        if (GitHubInventory::fetch(QStringLiteral("me"), {}).size() != std::size_t(repositories))
            bench::fail(QStringLiteral("the fetch through the fake gh did not list every repository"));
    });
    bench::report(QStringLiteral("parse and merge (%1 times)").arg(passes), system, peer,
                  QStringLiteral("jq over the same pages, its start taken off"), bench::Aim::ratioAtMost(0.5));
    std::printf("jq: %.1f ms in all, of which %.1f ms its start over an empty input\n", jqWhole * 1e3, jqStart * 1e3);
    std::printf("whole fetch through the fake gh (a Python program): %.1f ms\n", whole * 1e3);
    return 0;
}
