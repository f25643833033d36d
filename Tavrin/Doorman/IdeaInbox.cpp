/*
 * Turns a GitHub issue search into callouts: searchArguments builds the gh arguments,
 * parseIdeaSearch reads the JSON they ask for, trustedAuthor and newIdeaIssues narrow the list,
 * and ideaFind makes the callout of one issue. The functions share no changing state and pass
 * everything on through Issue values. The caller has to apply trustedAuthor itself, as neither
 * parseIdeaSearch nor newIdeaIssues judges the author.
 */
#include "Tavrin/Doorman/IdeaInbox.h"

#include "Tavrin/ReadModel/RepoOwnership.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace tavrin::IdeaInbox {

namespace {

const QSet<QString>& trustedAssociations()
{
    static const QSet<QString> trusted{QStringLiteral("OWNER"), QStringLiteral("MEMBER"),
                                       QStringLiteral("COLLABORATOR")};
    return trusted;
}

QString repositoryName(const QString& slug)
{
    const QStringList pieces = slug.split(u'/', Qt::SkipEmptyParts);
    // "owner/tool" gives "tool". Without any piece, as for an empty slug, the slug itself comes
    // back, since last() needs a non-empty list.
    return pieces.isEmpty() ? slug : pieces.last();
}

} // namespace

// The --json fields must stay in step with the keys parseIdeaSearch reads: without url or number
// it would drop each issue. One search brings at most 100 issues.
QStringList searchArguments(const QString& owner)
{
    // The author and their standing come along so that strangers' issues can be left out.
    return {QStringLiteral("search"),  QStringLiteral("issues"),
            QStringLiteral("--label"), QString::fromUtf8(label),
            QStringLiteral("--state"), QStringLiteral("open"),
            QStringLiteral("--owner"), owner,
            QStringLiteral("--json"),  QStringLiteral("number,title,body,url,repository,author,authorAssociation"),
            QStringLiteral("--limit"), QStringLiteral("100")};
}

std::vector<Issue> parseIdeaSearch(const QString& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    std::vector<Issue> issues;
    if (!document.isArray())
        return issues;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        const QJsonValue url = object.value(QStringLiteral("url"));
        const QJsonValue number = object.value(QStringLiteral("number"));
        // toInteger() gives 0 for a number with a fraction, so 12.5 is compared with 0 and
        // rejected, while 12 equals itself and passes.
        const bool integral = number.isDouble() && number.toDouble() == double(number.toInteger());
        if (!url.isString() || url.toString().isEmpty() || !integral)
            continue;
        // Only url and number are required; a missing title, author or repository reads as an
        // empty string.
        issues.push_back(
            {number.toInteger(), object.value(QStringLiteral("title")).toString().trimmed(),
             object.value(QStringLiteral("body")).toString(), url.toString(),
             object.value(QStringLiteral("repository")).toObject().value(QStringLiteral("nameWithOwner")).toString(),
             object.value(QStringLiteral("author")).toObject().value(QStringLiteral("login")).toString(),
             object.value(QStringLiteral("authorAssociation")).toString()});
    }
    return issues;
}

bool trustedAuthor(const Issue& issue, const QString& username)
{
    const QString me = username.trimmed();
    // Without the isEmpty() test an empty username would equal the empty login of an issue that
    // came without an author.
    if (!me.isEmpty() && issue.authorLogin.compare(me, Qt::CaseInsensitive) == 0)
        return true;
    return trustedAssociations().contains(issue.authorAssociation);
}

std::vector<Issue> newIdeaIssues(const std::vector<Issue>& issues, const std::vector<Find>& existing)
{
    QSet<QString> known;
    for (const Find& find : existing)
        known.insert(find.rawValue.trimmed());
    std::vector<Issue> fresh;
    std::copy_if(issues.begin(), issues.end(), std::back_inserter(fresh),
                 [&](const Issue& issue) { return !known.contains(issue.url.trimmed()); });
    return fresh;
}

Find ideaFind(const Issue& issue, const std::vector<LocalProject>& locals, const QDateTime& now)
{
    const QString repoName = repositoryName(issue.repoSlug);
    QString project = repoName;
    for (const auto& [name, githubUrl] : locals) {
        const std::optional<QString> slug = githubUrl ? RepoOwnership::repoSlug(*githubUrl) : std::nullopt;
        const bool sameSlug = slug && slug->toLower() == issue.repoSlug.toLower();
        // The first project that fits wins, by address or by name alone: for "owner/tool" a
        // project "Tool" without an address fits too. If none does, the callout is attached to the
        // repository's own name.
        if (sameSlug || name.toLower() == repoName.toLower()) {
            project = name;
            break;
        }
    }
    Find find;
    find.id = QUuid::createUuid();
    find.capturedAt = now;
    find.source = QStringLiteral("github-issue");
    find.rawValue = issue.url;
    find.kind = Find::Kind::GithubRepo;
    find.title = issue.title.isEmpty() ? repoName : issue.title;
    find.status = Find::Status::New;
    find.reviewAt = now;
    find.related = {Find::Related{project, QStringLiteral("Idea for this repo")}};
    return find;
}

} // namespace tavrin::IdeaInbox
