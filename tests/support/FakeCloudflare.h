#pragma once

// A fake Cloudflare account on 127.0.0.1 for tests: the REST v4 reads and changes and the
// GraphQL queries the account client makes. It checks the bearer token, checks every
// change's method, path and body (a malformed one is refused with 400 and remembered), and
// injects failures and latency.

#include "tests/support/FakeCloudflareZone.h"
#include "tests/support/HttpStub.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

namespace tavrin::test {

struct FakeCloudflareChange {
    QByteArray method;
    QString path; // below the base address
    QJsonValue body;
};

class FakeCloudflare final {
public:
    explicit FakeCloudflare(const QString& token = QStringLiteral("fake-token-0123456789abcdef"),
                            const QString& account = QStringLiteral("acc1acc1acc1acc1acc1acc1acc1acc1"));
    FakeCloudflare(const FakeCloudflare&) = delete;
    FakeCloudflare& operator=(const FakeCloudflare&) = delete;

    // "http://127.0.0.1:<port>/client/v4", for BRUMMHOLT_CLOUDFLARE_API.
    QString base() const;
    QString token() const { return m_token; }
    QString account() const { return m_account; }

    void addZone(const FakeCloudflareZone& zone);
    // More zones than the listing returns (its "total_count").
    void setTotalZones(qint64 total);
    void addWorkerRow(const QString& script, qint64 requests, qint64 errors);
    void addPagesProject(const QString& name, const QStringList& domains);
    // Requests whose path (below the base, query included) starts with `prefix` answer
    // `status`; `times` < 0: always. "/graphql" matches the GraphQL queries.
    void fail(const QString& prefix, int status, int times = -1);
    // The same with a reply of its own: a body that is not Cloudflare's, a listing of another shape.
    void answerWith(const QString& prefix, const StubReply& reply, int times = -1);
    // Before every answer.
    void setLatency(int ms);
    // Called on the server's thread as each request comes in.
    void observe(std::function<void()> observer);

    FakeCloudflareZone zone(const QString& id) const;
    std::vector<FakeCloudflareChange> changes() const; // accepted ones, in order
    QStringList refused() const; // "METHOD path: why"
    QList<StubRequest> requests() const { return m_server.requests(); }
    int peakConnections() const { return m_server.peakConnections(); }

private:
    StubReply answer(const StubRequest& request);
    StubReply rest(const QByteArray& method, const QString& path, const QJsonValue& body);
    StubReply graphql(const QString& query);
    StubReply zoneRequest(const QByteArray& method, FakeCloudflareZone& zone, const QStringList& rest,
                          const QString& query, const QJsonValue& body);
    StubReply accountRequest(const QByteArray& method, const QStringList& parts, const QString& query,
                             const QJsonValue& body);
    StubReply change(const QByteArray& method, const QString& path, const QJsonValue& body, bool wellFormed,
                     const QString& why);
    FakeCloudflareZone* zoneById(const QString& id);
    std::optional<StubReply> injectedReply(const QString& path);

    QString m_token;
    QString m_account;
    mutable std::mutex m_mutex;
    std::vector<FakeCloudflareZone> m_zones;
    std::optional<qint64> m_totalZones;
    QJsonArray m_workerRows;
    QJsonArray m_pages;
    struct Injected {
        QString prefix;
        StubReply reply;
        int times;
    };
    std::vector<Injected> m_injected;
    int m_latency = 0;
    std::function<void()> m_observer;
    int m_nextRule = 1;
    std::vector<FakeCloudflareChange> m_changes;
    QStringList m_refused;
    HttpStub m_server{QHostAddress(QStringLiteral("127.0.0.1"))};
};

} // namespace tavrin::test
