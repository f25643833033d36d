#pragma once

// Whether a project's repository is the user's own, asked of git afresh: a fork, a remote of
// someone else and a remote that cannot be read are foreign. Blocks on git: run it on the I/O
// pool.

#include "Tavrin/Lifecycle/OrderOrigin.h"
#include "common/ProcessResult.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::originCheck {

OrderOrigin check(const QString& path, bool isFork, const QString& username, const QStringList& orgs);
// The verdict on git's answer to "config --get remote.origin.url"; none: git did not run.
OrderOrigin originOf(const std::optional<ProcessResult>& run, const QString& username, const QStringList& orgs);

} // namespace tavrin::originCheck
