#pragma once

// Whose repository a project's git remote points at: the slug and owner read from a GitHub
// remote URL, and the owner's class relative to the user's login and organisations.

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

// Unknown: on GitHub under an owner that is not one of the user's organisations, while the
// user's GitHub name is not known; nothing counts it against the project, and nothing of it on
// GitHub is touched.
enum class RepoOrigin { OwnPersonal, OwnOrg, Foreign, Local, Unknown };

namespace RepoOwnership {

// The host name that slugs are read for.
QString githubHost();

// "owner/name" of a web ("https://github.com/owner/name(.git)") or ssh
// ("git@github.com:owner/name(.git)", "ssh://git@github.com/owner/name") remote. The host
// must be the URL's own host: a path on another host that merely contains it yields nothing,
// so that nothing meant for one repository can reach another one.
std::optional<QString> repoSlug(const QString& url);
// The part of the slug before its "/"; absent without a slug.
std::optional<QString> remoteOwner(const QString& url);
// Local without owner; own personal when the login equals the owner (ignoring case); own
// organisation when one of the organisations does; otherwise unknown without a login, foreign
// with one.
RepoOrigin classify(const std::optional<QString>& owner, const QString& username, const QStringList& orgs);

} // namespace RepoOwnership

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::RepoOrigin)
