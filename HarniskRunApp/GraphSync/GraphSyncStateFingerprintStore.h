#pragma once

// Keeps the last uploaded state's fingerprint in one JSON file between runs. Each call goes to
// the file at once: a save replaces the file whole (a reader sees the old or the new one, never
// a part), a load reads it through the bounded reader.

#include "HarniskRunApp/GraphSync/GraphSyncStateFingerprint.h"
#include "common/Result.h"

#include <QString>

#include <optional>

namespace tavrin::runapp {

class GraphSyncStateFingerprintStore final {
public:
    explicit GraphSyncStateFingerprintStore(QString filePath) : m_filePath(std::move(filePath)) {}

    const QString& filePath() const { return m_filePath; }
    void setFilePath(QString filePath) { m_filePath = std::move(filePath); }

    // Absent when there is no file; a failure when it cannot be read or is no fingerprint.
    Result<std::optional<GraphSyncStateFingerprint>> load() const;
    Result<void> save(const GraphSyncStateFingerprint& fingerprint) const;
    // A missing file is no failure.
    Result<void> clear() const;

private:
    QString m_filePath;
};

} // namespace tavrin::runapp
