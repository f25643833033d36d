/*
 * Picks the stub server's answer to each request from the replies scripted per path, and filters
 * the recorded requests by path. The constructor hands reply to the stub as its handler; answer
 * and setDown may change the script while it serves, so all three take m_mutex.
 */
#include "tests/QuillonKit/FakeTesterService.h"

namespace tavrin::quillon::kittest {

using tavrin::test::StubReply;
using tavrin::test::StubRequest;

FakeTesterService::FakeTesterService()
{
    m_stub.handle([this](const StubRequest& request) { return reply(request); });
}

QString FakeTesterService::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_stub.port());
}

void FakeTesterService::answer(const QByteArray& path, std::vector<StubReply> replies)
{
    std::lock_guard lock(m_mutex);
    m_replies[path] = std::move(replies);
}

void FakeTesterService::setDown(bool down)
{
    std::lock_guard lock(m_mutex);
    m_down = down;
}

StubReply FakeTesterService::reply(const StubRequest& request)
{
    std::lock_guard lock(m_mutex);
    // Checked before the lookup, so a dropped request uses up none of the scripted replies.
    if (m_down) {
        StubReply dropped;
        dropped.dropped = true;
        return dropped;
    }
    const QByteArray path = request.path.left(request.path.indexOf('?') < 0 ? request.path.size()
                                                                            : request.path.indexOf('?'));
    auto found = m_replies.find(path);
    // An empty list counts as no list, which also keeps front() from being called on it.
    if (found == m_replies.end() || found->second.empty())
        return StubReply{404, "{}", {}, 0};
    StubReply next = found->second.front();
    if (found->second.size() > 1)
        found->second.erase(found->second.begin());
    return next;
}

QList<StubRequest> FakeTesterService::requestsTo(const QByteArray& path) const
{
    QList<StubRequest> out;
    // "/a" matches "/a" and "/a?x=1", but not "/ab".
    for (const StubRequest& request : m_stub.requests())
        if (request.path == path || request.path.startsWith(QByteArray(path + '?')))
            out.append(request);
    return out;
}

} // namespace tavrin::quillon::kittest
