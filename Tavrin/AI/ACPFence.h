#pragma once

// The agent's reach into the user's files: what it reads lies in the folder its session was
// started for, what it writes below the write root, each resolved by the kernel beneath that
// folder (common/BeneathRoot), so that a link or ".." leading out of it is refused wherever it
// lies on the way. Every refusal names the path.

#include "common/Result.h"

#include <QByteArray>
#include <QString>

namespace tavrin::ACPFence {

// `path` with a leading "~" standing for the home folder; nothing else changed.
QString expanded(const QString& path);
// The text of `path` when it is a UTF-8 file below `folder`; else why it is not read.
Result<QString> read(const QString& folder, const QString& path);
// Writes `content` to `path` below `root` (its missing folders made there); else why not.
Result<void> write(const QString& root, const QString& path, const QByteArray& content);

} // namespace tavrin::ACPFence
