#pragma once

// An in-process transport for the kit's tests: answers each request from a script, in order,
// and records what was sent. A step can be held until the test releases it, so that tests
// arrange which of several overlapping calls finishes first.

#include "QuillonKit/Wire/QVNHTTPTransport.h"

#include <QList>
#include <QMetaType>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace tavrin::quillon::kittest {

struct ScriptedStep {
    int status = 200;
    QByteArray body;
    bool transportFailure = false; // throws TransportFailure instead of answering
    bool held = false; // waits for release() before it answers
};

class ScriptedTransport final : public QVNHTTPTransport {
public:
    // Steps for a request whose path (without the query) is `path`, taken in order; the last
    // one repeats. A request to a path without steps answers 404.
    void script(const QString& path, std::vector<ScriptedStep> steps);
    QCoro::Task<KitResponse> send(KitRequest request) override;

    QList<KitRequest> requests() const;
    QList<KitRequest> requestsTo(const QString& path) const;
    // Lets the held steps go on, the first held first.
    void release();
    int heldCount() const;

private:
    struct Held;
    mutable std::mutex m_mutex;
    std::map<QString, std::deque<ScriptedStep>> m_steps;
    QList<KitRequest> m_requests;
    std::vector<std::shared_ptr<Held>> m_held;
};

} // namespace tavrin::quillon::kittest

Q_DECLARE_METATYPE(tavrin::quillon::kittest::ScriptedStep)
