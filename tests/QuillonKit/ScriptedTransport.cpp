/*
 * Each send records its request and picks its step under the mutex, then waits, fails or answers
 * with the mutex released. A held step parks on a signal of its own, which release() has emitted
 * on the sending thread.
 */
#include "tests/QuillonKit/ScriptedTransport.h"

#include "QuillonKit/Wire/TransportFailure.h"
#include "common/CallTarget.h"

#include <QCoro/QCoroSignal>
#include <QObject>

namespace tavrin::quillon::kittest {

struct ScriptedTransport::Held : QObject {
    Q_OBJECT
public:
    // Made on the sending thread with the step: the test's release() reaches that thread through it.
    CallTarget relay;
Q_SIGNALS:
    void go();
};

void ScriptedTransport::script(const QString& path, std::vector<ScriptedStep> steps)
{
    std::lock_guard lock(m_mutex);
    // Replaces whatever steps the path still had, rather than adding to them.
    m_steps[path] = std::deque<ScriptedStep>(steps.begin(), steps.end());
}

QCoro::Task<KitResponse> ScriptedTransport::send(KitRequest request)
{
    ScriptedStep step{404, {}, false, false};
    std::shared_ptr<Held> held;
    {
        std::lock_guard lock(m_mutex);
        m_requests.append(request);
        auto found = m_steps.find(request.url.path(QUrl::FullyEncoded));
        if (found != m_steps.end() && !found->second.empty()) {
            step = found->second.front();
            // The last step is never removed, so it answers all further requests: with steps A and
            // B, three requests get A, B and B.
            if (found->second.size() > 1)
                found->second.pop_front();
        }
        if (step.held) {
            // Made and listed under the same lock that recorded the request, so once heldCount()
            // has counted the step, release() will find it.
            held = std::make_shared<Held>();
            m_held.push_back(held);
        }
    }
    if (held) {
        // Awaited outside the lock; a parked request would otherwise block release() and the other
        // sends.
        auto go = qCoro(held.get(), &Held::go);
        co_await go;
    }
    if (step.transportFailure)
        throw TransportFailure("scripted: connection refused");
    co_return KitResponse{step.status, step.body, {}};
}

QList<KitRequest> ScriptedTransport::requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

QList<KitRequest> ScriptedTransport::requestsTo(const QString& path) const
{
    QList<KitRequest> out;
    // requests() takes the lock and returns a copy. Taking the mutex here as well would deadlock,
    // since it is not recursive.
    for (const KitRequest& request : requests())
        if (request.url.path(QUrl::FullyEncoded) == path)
            out.append(request);
    return out;
}

void ScriptedTransport::release()
{
    std::vector<std::shared_ptr<Held>> held;
    {
        std::lock_guard lock(m_mutex);
        // Emptying the list in one swap means that a step held after this point waits for the next
        // release().
        held.swap(m_held);
    }
    // Each step resumes on the thread that sent it, in the order the steps were held.
    for (const auto& one : held)
        one->relay.post([one] { Q_EMIT one->go(); });
}

int ScriptedTransport::heldCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_held.size());
}

} // namespace tavrin::quillon::kittest

#include "ScriptedTransport.moc"
