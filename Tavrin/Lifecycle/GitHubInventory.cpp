/*
 * Lists the repositories of the user and the organisations through gh and compares them with local
 * projects. fetch runs one paged GraphQL query per owner, parse turns the output into records line
 * by line, and unique drops repeats across owners. match and remoteOnly share one lookup, so they
 * agree on which repository belongs to a project. The open work of a repository is computed from
 * the same node fields whether it comes from the listing or from a query for a single slug.
 */
#include "Tavrin/Lifecycle/GitHubInventory.h"

#include "Tavrin/Lifecycle/GhCommand.h"
#include "Tavrin/Lifecycle/LifecycleLog.h"
#include "Tavrin/Lifecycle/ProjectLifecycle.h"
#include "common/Dates.h"

#include <QCollator>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

namespace tavrin::GitHubInventory {
namespace {

using namespace std::chrono_literals;

constexpr auto listingTimeout = 180s;
constexpr auto openWorkTimeout = 20s;
constexpr qsizetype failureCharacters = 120;

// A missing member or one of another type reads as false.
bool boolean(const QJsonObject& object, const QString& key)
{
    return object.value(key).toBool(false);
}

// An integer member; 0 when missing or not an integer.
qint64 integer(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // JSON numbers arrive as doubles; the round trip through an integer exposes fractions, so 2.5
    // gives 0 and 3.0 gives 3.
    return number == double(qint64(number)) ? qint64(number) : 0;
}

std::optional<QDateTime> pushDate(const QJsonValue& value)
{
    // The internet date-time without fractions of seconds.
    const QString text = value.toString();
    // A time with fractions counts as no date at all; it is not rounded.
    if (text.contains(QLatin1Char('.')))
        return std::nullopt;
    return dates::parseIso8601(text);
}

struct Connection {
    QList<QJsonObject> authors; // one per node; empty for a node without an author object
    // How many entries the total names beyond the nodes that were read; their authors are unknown.
    qint64 overflow = 0;
};

Connection connection(const QJsonObject& object)
{
    Connection read;
    const QJsonValue nodes = object.value(QStringLiteral("nodes"));
    qsizetype count = 0;
    if (nodes.isArray()) {
        const QJsonArray list = nodes.toArray();
        const bool allObjects = std::all_of(list.begin(), list.end(), [](const QJsonValue& v) { return v.isObject(); });
        // One node that is not an object discards the whole list. The count then stays 0 and the
        // full total goes into the overflow.
        if (allObjects)
            for (const QJsonValue& node : list) {
                read.authors << node.toObject().value(QStringLiteral("author")).toObject();
                ++count;
            }
    }
    // With a total of 25 and 20 nodes read, 5 remain. The floor at 0 covers a total that is
    // missing or smaller than the number of nodes.
    read.overflow = std::max<qint64>(integer(object, QStringLiteral("totalCount")) - count, 0);
    return read;
}

bool isBot(const QJsonObject& author)
{
    return author.value(QStringLiteral("__typename")).toString() == QLatin1String("Bot");
}

// A repository needs its name, slug and URL as strings; a line without them is dropped. Other
// fields fall back to false, 0 or absent, so one odd value does not lose the repository.
std::optional<GitHubRepo> repoFromLine(const QByteArray& line, const QString& me)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject node = document.object();
    const QJsonValue name = node.value(QStringLiteral("name"));
    const QJsonValue slug = node.value(QStringLiteral("nameWithOwner"));
    const QJsonValue url = node.value(QStringLiteral("url"));
    if (!name.isString() || !slug.isString() || !url.isString())
        return std::nullopt;
    GitHubRepo repo;
    repo.name = name.toString();
    repo.slug = slug.toString();
    repo.url = url.toString();
    repo.isPrivate = boolean(node, QStringLiteral("isPrivate"));
    repo.isFork = boolean(node, QStringLiteral("isFork"));
    repo.isArchived = boolean(node, QStringLiteral("isArchived"));
    repo.pushedAt = pushDate(node.value(QStringLiteral("pushedAt")));
    // The owner is the part before the slash: “ada/shop” gives “ada”.
    const QStringList pieces = repo.slug.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    repo.ownerLogin = pieces.isEmpty() ? QString() : pieces.first();
    repo.stargazerCount = integer(node, QStringLiteral("stargazerCount"));
    repo.openWork = openWork(node, me);
    return repo;
}

} // namespace

// Shared by the listing and the single query, because both results are read by the same openWork.
// A field removed here silently reads as its default there. Asking for 20 entries per connection
// is what makes the overflow count necessary.
QString nodeFields()
{
    return QStringLiteral("name nameWithOwner url isPrivate isFork isArchived pushedAt stargazerCount viewerHasStarred "
                          "pullRequests(states:OPEN,first:20){totalCount nodes{author{__typename login}}} "
                          "issues(states:OPEN,first:20){totalCount nodes{author{__typename login}}}");
}

QString listingQuery()
{
    // gh's --paginate option depends on the variable named endCursor and on pageInfo with both of
    // its fields; without them the listing would end after the first 100 repositories.
    return QStringLiteral("query($owner:String!,$endCursor:String){repositoryOwner(login:$owner){repositories(first:"
                          "100,after:$endCursor,ownerAffiliations:OWNER){pageInfo{hasNextPage endCursor} nodes{")
        + nodeFields() + QStringLiteral("}}}}");
}

QStringList listingArguments(const QString& owner)
{
    return {QStringLiteral("api"),
            QStringLiteral("graphql"),
            QStringLiteral("--paginate"),
            QStringLiteral("-f"),
            QStringLiteral("owner=") + owner,
            QStringLiteral("-f"),
            QStringLiteral("query=") + listingQuery(),
            QStringLiteral("--jq"),
            QStringLiteral(".data.repositoryOwner.repositories.nodes[]")};
}

// Without gh the result is empty, the same as for an owner without repositories; the log alone
// tells them apart.
std::vector<GitHubRepo> fetch(const QString& username, const QStringList& orgs, std::stop_token stop)
{
    const auto gh = GhCommand::ghPath();
    if (!gh) {
        qCWarning(lcLifecycle).noquote() << "GitHubInventory: gh CLI not found";
        return {};
    }
    std::vector<GitHubRepo> all;
    for (const QString& owner : uniqueOwners(username, orgs)) {
        const auto result = GhCommand::run(*gh, listingArguments(owner), listingTimeout, {}, stop);
        if (!result || !result->succeeded()) {
            qCWarning(lcLifecycle).noquote() << QStringLiteral("GitHubInventory: repo list failed for ") + owner
                    + QStringLiteral(": ") + GhCommand::failureDetail(result, failureCharacters);
            // A failed owner is left out and the others are still listed, so the result can be
            // partial.
            continue;
        }
        std::vector<GitHubRepo> repos = parse(result->output, username);
        std::move(repos.begin(), repos.end(), std::back_inserter(all));
    }
    // Repeats can arise between owners, so this runs on the joined list and not per owner.
    return unique(std::move(all));
}

std::vector<GitHubRepo> parse(const QString& output, const QString& me)
{
    std::vector<GitHubRepo> repos;
    const QByteArray bytes = output.toUtf8();
    // Splitting at line breaks does not cut an object apart, since JSON escapes line breaks inside
    // strings.
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        if (auto repo = repoFromLine(line, me))
            repos.push_back(std::move(*repo));
    }
    return repos;
}

// Slugs are compared without case: of “Ada/Shop” and “ada/shop” the earlier one stays, with its
// spelling. The order of the rest is kept.
std::vector<GitHubRepo> unique(std::vector<GitHubRepo> repos)
{
    QSet<QString> seen;
    std::vector<GitHubRepo> kept;
    kept.reserve(repos.size());
    for (GitHubRepo& repo : repos) {
        const QString key = repo.slug.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        kept.push_back(std::move(repo));
    }
    return kept;
}

namespace {

// The first repository per lower-cased slug and per lower-cased name.
struct Lookup {
    QHash<QString, qsizetype> bySlug;
    QHash<QString, qsizetype> byName;

    explicit Lookup(const std::vector<GitHubRepo>& inventory)
    {
        // Runs backwards because a later insert replaces an earlier one, so the entry with the
        // lowest index is left for each key. The stored values are positions and hold only for the
        // list the lookup was built from.
        for (qsizetype index = qsizetype(inventory.size()) - 1; index >= 0; --index) {
            bySlug.insert(inventory[index].slug.toLower(), index);
            byName.insert(inventory[index].name.toLower(), index);
        }
    }

    // The slug from the remote URL is tried first. If there is no URL, no slug in it or no
    // repository with that slug, the name decides; two owners with a repository of the same name
    // then resolve to the one listed first.
    std::optional<qsizetype> find(const QString& localName, const std::optional<QString>& localGithubUrl) const
    {
        if (const auto slug = localGithubUrl ? RepoOwnership::repoSlug(*localGithubUrl) : std::nullopt) {
            const auto found = bySlug.constFind(slug->toLower());
            if (found != bySlug.constEnd())
                return *found;
        }
        const auto found = byName.constFind(localName.toLower());
        return found != byName.constEnd() ? std::optional<qsizetype>(*found) : std::nullopt;
    }
};

} // namespace

std::optional<GitHubRepo> match(const QString& localName, const std::optional<QString>& localGithubUrl,
                                const std::vector<GitHubRepo>& inventory)
{
    const auto index = Lookup(inventory).find(localName, localGithubUrl);
    return index ? std::optional<GitHubRepo>(inventory[*index]) : std::nullopt;
}

// One lookup serves all the projects, instead of a new one per project as repeated calls of match
// would build.
std::vector<GitHubRepo> remoteOnly(const std::vector<GitHubRepo>& repos, const std::vector<LocalProject>& locals)
{
    const Lookup lookup(repos);
    QSet<QString> matched;
    for (const auto& [name, githubUrl] : locals)
        if (const auto index = lookup.find(name, githubUrl))
            matched.insert(repos[*index].slug);
    std::vector<GitHubRepo> kept;
    for (const GitHubRepo& repo : repos)
        if (!matched.contains(repo.slug))
            kept.push_back(repo);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The sort is stable, so repositories whose names compare equal keep their listed order.
    std::stable_sort(kept.begin(), kept.end(), [&collator](const GitHubRepo& a, const GitHubRepo& b) {
        return collator.compare(a.name, b.name) < 0;
    });
    return kept;
}

std::optional<RepoOpenWork> openWork(const QJsonObject& node, const QString& me)
{
    const QJsonValue pullRequests = node.value(QStringLiteral("pullRequests"));
    const QJsonValue issues = node.value(QStringLiteral("issues"));
    // Absent means the open work is not known, which differs from a count of 0.
    if (!pullRequests.isObject() || !issues.isObject())
        return std::nullopt;
    // An archived repository reports zeros whatever its open entries and stars are.
    if (node.value(QStringLiteral("isArchived")) == QJsonValue(true))
        return RepoOpenWork{};
    const QString user = me.trimmed().toLower();
    RepoOpenWork work;
    const Connection requests = connection(pullRequests.toObject());
    for (const QJsonObject& author : requests.authors)
        work.pullRequests += isBot(author) ? 0 : 1;
    // Unread pull requests count in full, as their authors cannot be checked. With a total of 25,
    // 20 read and 2 of those by bots, the sum is 18 + 5 = 23. The user's own requests count too.
    work.pullRequests += requests.overflow;
    const Connection issueList = connection(issues.toObject());
    for (const QJsonObject& author : issueList.authors) {
        const QJsonValue login = author.value(QStringLiteral("login"));
        // An entry without an author object has no login, so it counts as someone else's.
        const bool byUser = login.isString() && login.toString().toLower() == user;
        work.issuesFromOthers += isBot(author) || byUser ? 0 : 1;
    }
    // Kept apart from issuesFromOthers, because any of the unread ones may be the user's own or a
    // bot's.
    work.unreadIssues = issueList.overflow;
    const bool starredByUser = node.value(QStringLiteral("viewerHasStarred")) == QJsonValue(true);
    // The signed-in account's own star is taken off: 5 stars including that one give 4.
    work.stars = std::max<qint64>(integer(node, QStringLiteral("stargazerCount")) - (starredByUser ? 1 : 0), 0);
    return work;
}

std::optional<RepoOpenWork> openWork(const QString& slug, const QString& me, std::stop_token stop)
{
    const QStringList pieces = slug.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Anything but two non-empty parts is refused before a process is started.
    if (pieces.size() != 2)
        return std::nullopt;
    const auto gh = GhCommand::ghPath();
    if (!gh)
        return std::nullopt;
    const QString query = QStringLiteral("query($owner:String!,$name:String!){repository(owner:$owner,name:$name){")
        + nodeFields() + QStringLiteral("}}");
    const auto result = GhCommand::run(
        *gh,
        {QStringLiteral("api"), QStringLiteral("graphql"), QStringLiteral("-f"), QStringLiteral("owner=") + pieces[0],
         QStringLiteral("-f"), QStringLiteral("name=") + pieces[1], QStringLiteral("-f"),
         QStringLiteral("query=") + query, QStringLiteral("--jq"), QStringLiteral(".data.repository")},
        openWorkTimeout, {}, std::move(stop));
    if (!result || !result->succeeded())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(result->output.toUtf8());
    // A repository that GitHub does not return comes through the filter as null or nothing, not as
    // an object, and ends here.
    if (!document.isObject())
        return std::nullopt;
    return openWork(document.object(), me);
}

} // namespace tavrin::GitHubInventory
