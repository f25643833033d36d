/*
 * Loads, replaces and removes the fingerprint file, and reports unreadable or undecodable content
 * as a failed result that carries a message.
 */
#include "HarniskRunApp/GraphSync/GraphSyncStateFingerprintStore.h"

#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/Json.h"

#include <QFile>
#include <QFileInfo>

namespace tavrin::runapp {

using Loaded = Result<std::optional<GraphSyncStateFingerprint>>;

Loaded GraphSyncStateFingerprintStore::load() const
{
    const files::BoundedRead read = files::readBounded(m_filePath, files::cap::record, files::Links::refuse);
    // Tested before the bytes, so that a run with no saved fingerprint yet gets an empty success,
    // not a failure.
    if (read.missing())
        return Loaded::success(std::nullopt);
    if (!read.bytes)
        return Loaded::failure(read.refusal);
    try {
        return Loaded::success(GraphSyncStateFingerprint::fromBytes(*read.bytes));
    } catch (const json::DecodeError& error) {
        // Decode errors end here as a failure led by the file's path, so callers need not catch
        // them.
        return Loaded::failure(m_filePath + QStringLiteral(": ") + QString::fromUtf8(error.what()));
    }
}

Result<void> GraphSyncStateFingerprintStore::save(const GraphSyncStateFingerprint& fingerprint) const
{
    return files::writeAtomically(m_filePath, fingerprint.toBytes());
}

Result<void> GraphSyncStateFingerprintStore::clear() const
{
    // A link is removed itself, never what it points to.
    const QFileInfo info(m_filePath);
    // QFileInfo::exists follows links and is false for one whose target is gone; the second test
    // lets such a link be removed as well.
    if (!info.exists() && !info.isSymLink())
        return Result<void>::success();
    QFile file(m_filePath);
    if (!file.remove())
        return Result<void>::failure(m_filePath + QStringLiteral(": ") + file.errorString());
    return Result<void>::success();
}

} // namespace tavrin::runapp
