#pragma once

// The web pages of a project's GitHub repository, built from the slug that the lifecycle reads
// out of the remote (RepoOwnership::repoSlug), never from the remote text itself: an ssh remote
// is no web address, and a remote with credentials in it must not reach the browser.

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin::RepoWebAddress {

// "https://<host>/<slug>"; absent when the remote is absent or names no GitHub repository.
std::optional<QUrl> repository(const std::optional<QString>& remote);
// "https://<host>/<slug>/commit/<sha>"; absent without a slug or without a hexadecimal hash.
std::optional<QUrl> commit(const std::optional<QString>& remote, const std::optional<QString>& sha);

} // namespace tavrin::RepoWebAddress
