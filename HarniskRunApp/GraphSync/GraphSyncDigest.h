#pragma once

// The state digest of a set of rows, which a replica and the sync service compare to tell
// whether they hold the same rows, and the verdict and next step from two positions.
// Rows are hashed in state row order (table, then key, by their NFC scalars; stable), each as
// its table, 0x1F, its key, 0x1F, its payload text and 0x0A, texts as stored, each in UTF-8 as
// `QString::toUtf8` writes it alone (an unpaired surrogate as '?').

#include "HarniskRunApp/GraphSync/GraphSyncAction.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateDigest.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateRow.h"
#include "HarniskRunApp/GraphSync/GraphSyncStatus.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::runapp {

class GraphSyncDigest final {
public:
    GraphSyncDigest() = delete;

    static GraphSyncStateDigest compute(const std::vector<GraphSyncStateRow>& rows);
    static GraphSyncStatus inferStatus(qint64 localSeq, const std::optional<QString>& localDigest, qint64 remoteSeq,
                                       const QString& remoteDigest);
    static GraphSyncAction action(GraphSyncStatus status);

    // The rows' positions in state row order; the list itself stays as it is.
    static std::vector<size_t> stateRowOrder(const std::vector<GraphSyncStateRow>& rows);
};

} // namespace tavrin::runapp
