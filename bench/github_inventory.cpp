// The GitHub inventory of 500 repositories listed through the fake gh in five GraphQL pages:
// reading gh's output into repositories with their open work and merging them with 300 local
// projects (duplicates dropped, remote-only ones sorted), against `jq` reading the same pages
// and printing the same repository nodes. The system's side starts from the text gh printed;
// jq's from the raw pages, so jq also does the walk to the nodes that gh's --jq did.

#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

using namespace tavrin;

namespace {

constexpr int repositories = 500;
constexpr int perPage = 100;
constexpr int localProjects = 300;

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
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral(
        "GitHub inventory: 500 repositories in 5 pages through the fake gh, parsed with their open work and merged "
        "with 300 local projects; peer: jq reading the same pages and printing the repository nodes"));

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
    std::size_t parsed = 0;
    const double system = bench::timeBest(20, [&] {
        const auto inventory = GitHubInventory::unique(GitHubInventory::parse(printed, QStringLiteral("me")));
        parsed = inventory.size();
        remote = GitHubInventory::remoteOnly(inventory, locals).size();
    });
    if (parsed != repositories || remote != repositories - localProjects) {
        std::fprintf(stderr, "the inventory read %zu repositories, %zu remote-only\n", parsed, remote);
        return 1;
    }

    const QString jq = QStringLiteral("jq -c '.data.repositoryOwner.repositories.nodes[]' '") + fakeFolder
        + QStringLiteral("/pages.jsonl'");
    const QByteArray jqOutput = bench::shellOutput(jq);
    if (jqOutput.count('\n') != repositories) {
        std::fprintf(stderr, "jq printed %lld lines\n", qlonglong(jqOutput.count('\n')));
        return 1;
    }
    const double peer = bench::timeShell(20, jq + QStringLiteral(" > /dev/null"));

    const double whole = bench::timeBest(3, [&] {
        if (GitHubInventory::fetch(QStringLiteral("me"), {}).size() != repositories)
            std::exit(1);
    });
    bench::report(QStringLiteral("parse and merge"), system, peer, QStringLiteral("jq over the same pages"),
                  QStringLiteral("at most 0.5"));
    std::printf("whole fetch through the fake gh (a Python program): %.1f ms\n", whole * 1e3);
    return 0;
}
