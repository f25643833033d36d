/*
 * Builds GitHub page addresses from a remote; commit() extends the page that repository() returns,
 * so both accept the same remotes.
 */
#include "Tavrin/Projects/RepoWebAddress.h"

#include "Tavrin/ReadModel/RepoOwnership.h"

#include <QRegularExpression>

namespace tavrin::RepoWebAddress {

std::optional<QUrl> repository(const std::optional<QString>& remote)
{
    const auto slug = remote ? RepoOwnership::repoSlug(*remote) : std::nullopt;
    if (!slug)
        return std::nullopt;
    return QUrl(QStringLiteral("https://") + RepoOwnership::githubHost() + u'/' + *slug);
}

std::optional<QUrl> commit(const std::optional<QString>& remote, const std::optional<QString>& sha)
{
    // Built once. Limits the hash to 4 to 64 hexadecimal digits, which also keeps slashes and
    // queries out of the path.
    static const QRegularExpression hash(QStringLiteral("^[0-9a-fA-F]{4,64}$"));
    const auto page = repository(remote);
    if (!page || !sha || !hash.match(*sha).hasMatch())
        return std::nullopt;
    return QUrl(page->toString() + QStringLiteral("/commit/") + *sha);
}

} // namespace tavrin::RepoWebAddress
