/*
 * Reads a git remote URL down to "owner/name" and sorts its owner relative to the user.
 * remoteOwner() builds on repoSlug(), and its result has the form classify() takes, where an
 * absent owner means Local. A remote on another host therefore counts as Local too, just like one
 * that cannot be parsed.
 */
#include "Tavrin/ReadModel/RepoOwnership.h"

#include <QRegularExpression>

namespace tavrin::RepoOwnership {

QString githubHost()
{
    return QStringLiteral("github.com");
}

std::optional<QString> repoSlug(const QString& url)
{
    QString text = url.trimmed();
    // Cut before matching, since slugShape admits dots and would keep the suffix as part of the
    // name.
    if (text.endsWith(QLatin1String(".git")))
        text.chop(4);
    // scheme://[user@]host[:port]/path  or  [user@]host:path (scp form). The host is matched
    // only in the host position, never inside a path.
    static const QRegularExpression web(QStringLiteral(R"(^(?:https?|ssh|git)://(?:[^@/]+@)?([^/:]+)(?::\d+)?/(.+)$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scp(QStringLiteral(R"(^(?:[^@/:]+@)?([^/:]+):(?!/)(.+)$)"));
    QString host;
    QString path;
    if (const auto match = web.match(text); match.hasMatch()) {
        host = match.captured(1);
        path = match.captured(2);
    } else if (const auto plain = scp.match(text); plain.hasMatch()) {
        host = plain.captured(1);
        path = plain.captured(2);
    } else {
        return std::nullopt;
    }
    if (host.compare(githubHost(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    // Exactly two segments with at most one closing slash: "owner/name/" passes,
    // "owner/name/issues" does not.
    static const QRegularExpression slugShape(QStringLiteral(R"(^([A-Za-z0-9_.-]+)/([A-Za-z0-9_.-]+)/?$)"));
    const auto slug = slugShape.match(path);
    if (!slug.hasMatch())
        return std::nullopt;
    return slug.captured(1) + u'/' + slug.captured(2);
}

std::optional<QString> remoteOwner(const QString& url)
{
    const auto slug = repoSlug(url);
    if (!slug)
        return std::nullopt;
    return slug->section(u'/', 0, 0);
}

RepoOrigin classify(const std::optional<QString>& owner, const QString& username, const QStringList& orgs)
{
    if (!owner)
        return RepoOrigin::Local;
    if (!username.isEmpty() && username.compare(*owner, Qt::CaseInsensitive) == 0)
        return RepoOrigin::OwnPersonal;
    for (const QString& org : orgs)
        if (org.compare(*owner, Qt::CaseInsensitive) == 0)
            return RepoOrigin::OwnOrg;
    // Organisations are compared even without a login. If none matched, the owner may still be the
    // user, so Foreign needs a known login.
    return username.isEmpty() ? RepoOrigin::Unknown : RepoOrigin::Foreign;
}

} // namespace tavrin::RepoOwnership
