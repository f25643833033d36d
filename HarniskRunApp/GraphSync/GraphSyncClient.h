#pragma once

// The HTTP client of the table-row sync service: projects, instances, and the upload, pull,
// acknowledge, state and compare calls, one request each, answered by one JSON document.
// The calls block (run them on the I/O pool); the client keeps no state between them, caches
// nothing and never retries. A token goes only to an https base or to this machine, and a
// redirect is never followed, so it reaches no other host.

#include "HarniskRunApp/GraphSync/GraphSyncAckResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncAuthentication.h"
#include "HarniskRunApp/GraphSync/GraphSyncCompareResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncCreateProjectResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncListInstancesResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncListProjectsResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncOutcome.h"
#include "HarniskRunApp/GraphSync/GraphSyncPullResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncRegisterInstanceResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncStateResponse.h"
#include "HarniskRunApp/GraphSync/GraphSyncUploadChange.h"
#include "HarniskRunApp/GraphSync/GraphSyncUploadResponse.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stop_token>
#include <utility>
#include <vector>

namespace tavrin::runapp {

class GraphSyncClient final {
public:
    using QueryItems = QList<std::pair<QString, QString>>;

    // `deadline`: for each call, from the request to the answer's last byte.
    GraphSyncClient(QUrl baseUrl, GraphSyncAuthentication authentication, std::stop_token stop = {},
                    std::chrono::milliseconds deadline = std::chrono::seconds(60));

    const QUrl& baseUrl() const { return m_baseUrl; }
    const GraphSyncAuthentication& authentication() const { return m_authentication; }

    GraphSyncOutcome<GraphSyncCreateProjectResponse> createProject(const QString& name) const;
    GraphSyncOutcome<GraphSyncListProjectsResponse> listProjects() const;
    GraphSyncOutcome<GraphSyncRegisterInstanceResponse> registerInstance(const QString& name,
                                                                         const std::optional<QString>& platform) const;
    GraphSyncOutcome<GraphSyncListInstancesResponse> listInstances() const;
    // Both body fields baseSeq and baseVersion carry `baseVersion` when given, else `baseSeq`.
    GraphSyncOutcome<GraphSyncUploadResponse> upload(const QString& instanceId, qint64 baseSeq,
                                                     std::optional<qint64> baseVersion,
                                                     const std::optional<QString>& idempotencyKey,
                                                     const std::optional<QString>& tenantId,
                                                     const std::vector<GraphSyncUploadChange>& changes) const;
    GraphSyncOutcome<GraphSyncPullResponse> pull(const QString& instanceId, qint64 since,
                                                 std::optional<qint64> sinceVersion, qint64 limit, bool includeOwn,
                                                 const std::optional<QString>& tenantId) const;
    GraphSyncOutcome<GraphSyncAckResponse> ack(const QString& instanceId, qint64 ackSeq,
                                               const std::optional<QString>& tenantId) const;
    GraphSyncOutcome<GraphSyncStateResponse> state(const QString& instanceId, bool includeDigest,
                                                   const std::optional<QString>& tenantId) const;
    GraphSyncOutcome<GraphSyncCompareResponse> compare(const QString& instanceId, qint64 localSeq,
                                                       const std::optional<QString>& localDigest,
                                                       std::optional<qint64> localVersion,
                                                       const std::optional<QString>& tenantId) const;

    // The message of an error answer's body: its "error" text, else the whole text, else a
    // fixed text.
    static QString parseErrorMessage(const QByteArray& body);

private:
    struct Answer {
        std::optional<QByteArray> body; // the body of a 2xx answer
        std::optional<GraphSyncClientError> error;
    };
    Answer send(const QByteArray& method, const QString& path, const QueryItems& query,
                const std::optional<QByteArray>& body) const;
    std::optional<QUrl> callUrl(const QString& path, const QueryItems& query) const;

    template <typename T>
    GraphSyncOutcome<T> call(const QByteArray& method, const QString& path, const QueryItems& query,
                             const std::optional<QByteArray>& body) const;
    template <typename T>
    GraphSyncOutcome<T> post(const QString& path, const std::optional<QJsonObject>& body) const;

    QUrl m_baseUrl;
    GraphSyncAuthentication m_authentication;
    std::stop_token m_stop;
    std::chrono::milliseconds m_deadline;
};

} // namespace tavrin::runapp
