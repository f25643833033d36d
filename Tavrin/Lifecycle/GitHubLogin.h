#pragma once

// The GitHub name gh is signed in with (`gh api user`, else the account `gh auth status` shows),
// for a user who has not typed one in: the ownership of every repository is read against it.
// Blocking: call it from a worker.

#include <QString>

#include <optional>
#include <stop_token>

namespace tavrin::GitHubLogin {

// The login when gh is installed, signed in and answers with a valid GitHub name; else none.
std::optional<QString> signedIn(std::stop_token stop = {});
// The github.com account a `gh auth status` text shows signed in: the active one where the text
// marks one, else the first; none where that account failed or the text names none.
std::optional<QString> fromAuthStatus(const QString& status);
// Whether `text` can be a GitHub name: letters, digits and single inner hyphens, at most 39.
bool validLogin(const QString& text);

} // namespace tavrin::GitHubLogin
