/*
 * Asks gh who owns a repository and, for the user's own fork, what its upstream still lacks.
 * factsFilter() and parseRepoInfo() are the two ends of one format: gh prints five fields and the
 * parser reads them back by position, so a change to one needs the same change in the other.
 * freshStanding() and ownForkCheck() both start from that query and classify the owner GitHub
 * reports, not the one written in the slug. confirmOwnRepository() reduces the standing to a
 * verdict.
 */
#include "Tavrin/Lifecycle/OwnForkCheck.h"

#include "Tavrin/Lifecycle/GhCommand.h"
#include "Tavrin/Lifecycle/ProjectLifecycle.h"
#include "common/Concurrently.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace tavrin::OwnForkCheck {
namespace {

using namespace std::chrono_literals;

constexpr auto factsTimeout = 20s;
constexpr auto aheadTimeout = 20s;
constexpr auto pullRequestTimeout = 30s;

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString jsonString(const QString& text)
{
    // A one-element array is the simplest document that carries a bare JSON string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // For the login me the array is ["me"], 6 bytes; dropping the first and last leaves "me" with
    // its quotes, and with any escapes the text needed.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

// The // "" alternatives turn a null parent into an empty field, so a repository without one still
// prints five.
QString factsFilter()
{
    return QStringLiteral(
        R"([.fork, .owner.login, (.parent.full_name // ""), .default_branch, (.parent.default_branch // "")] | @tsv)");
}

QString openPullRequestFilter(const QString& owner)
{
    return QStringLiteral("[.[] | select(.headRepositoryOwner.login == ") + jsonString(owner)
        + QStringLiteral(")] | length");
}

std::optional<RepoInfo> parseRepoInfo(const QString& printed)
{
    QString line = printed;
    // Only line ends are stripped, because a trailing tab marks an empty last field:
    // "false\tme\t\tmain\t" splits into five fields, while trimmed() would leave four and the line
    // would be rejected.
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    while (line.startsWith(QLatin1Char('\n')) || line.startsWith(QLatin1Char('\r')))
        line.remove(0, 1);
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() != 5 || fields[1].isEmpty() || fields[3].isEmpty())
        return std::nullopt;
    return RepoInfo{fields[0] == QLatin1String("true"), fields[1], nonEmpty(fields[2]), fields[3], nonEmpty(fields[4])};
}

namespace {

std::optional<RepoInfo> askFacts(const QString& gh, const QString& slug)
{
    const auto facts = GhCommand::run(
        gh, {QStringLiteral("api"), QStringLiteral("repos/") + slug, QStringLiteral("--jq"), factsFilter()},
        factsTimeout);
    if (!facts || !facts->succeeded())
        return std::nullopt;
    return parseRepoInfo(facts->output);
}

} // namespace

std::optional<RepoStanding> freshStanding(const QString& slug, const QString& username, const QStringList& orgs)
{
    const auto gh = GhCommand::ghPath();
    const auto info = gh ? askFacts(*gh, slug) : std::nullopt;
    if (!info)
        return std::nullopt;
    return RepoStanding{RepoOwnership::classify(info->owner, username, orgs), info->fork};
}

Confirmation confirmOwnRepository(const QString& slug, const QString& username, const QStringList& orgs)
{
    const auto standing = freshStanding(slug, username, orgs);
    // Kept apart from NotOwn: without a readable answer nothing is known about the owner.
    if (!standing)
        return Confirmation::Unknown;
    return !standing->notYours() && standing->origin != RepoOrigin::Local ? Confirmation::Own : Confirmation::NotOwn;
}

ForkLookup ownForkCheck(const QString& slug, const QString& username, const QStringList& orgs)
{
    const auto gh = GhCommand::ghPath();
    if (!gh)
        return ForkLookup::unknown();
    const auto info = askFacts(*gh, slug);
    if (!info)
        return ForkLookup::unknown();
    const RepoOrigin origin = RepoOwnership::classify(info->owner, username, orgs);
    // A fork whose parent is not named also ends here, which makes the dereference of the parent
    // below valid.
    if (!info->fork || (origin != RepoOrigin::OwnPersonal && origin != RepoOrigin::OwnOrg) || !info->parent)
        return ForkLookup::notOwn();

    const QString parent = *info->parent;
    // For a fork me/app of up/app, both on main, this gives repos/up/app/compare/main...me:main,
    // whose ahead_by counts the fork's commits that the upstream lacks. Without a known parent
    // branch, the fork's branch name serves on both sides.
    const QString comparePath = QStringLiteral("repos/") + parent + QStringLiteral("/compare/")
        + info->parentBranch.value_or(info->branch) + QStringLiteral("...") + info->owner + QLatin1Char(':')
        + info->branch;
    // The commits ahead and the open pull requests, asked side by side.
    const std::vector<std::optional<qint64>> counts = concurrently<std::optional<qint64>>({
        [&] {
            return GhCommand::integerOutput(GhCommand::run(
                *gh, {QStringLiteral("api"), comparePath, QStringLiteral("--jq"), QStringLiteral(".ahead_by")},
                aheadTimeout));
        },
        [&] {
            // gh lists only 30 pull requests by default, hence the explicit limit; the filter
            // counts within that list, so the result cannot exceed 5000.
            return GhCommand::integerOutput(GhCommand::run(
                *gh,
                {QStringLiteral("pr"), QStringLiteral("list"), QStringLiteral("-R"), parent, QStringLiteral("--state"),
                 QStringLiteral("open"), QStringLiteral("--limit"), QStringLiteral("5000"), QStringLiteral("--json"),
                 QStringLiteral("headRepositoryOwner"), QStringLiteral("--jq"), openPullRequestFilter(info->owner)},
                pullRequestTimeout));
        },
    });
    // The indices follow the order of the two tasks above. An absent count does not change the
    // verdict; the fork is still reported as own with that member empty.
    return ForkLookup::own(OwnFork{slug, parent, counts[0], counts[1]});
}

} // namespace tavrin::OwnForkCheck
