#pragma once

// A transport that hands every request on to another, except those to a path the test holds:
// they wait, already sent as far as their sender knows, until the test releases the path. So a
// test picks the moment a send under way ends, without timing it.

#include "QuillonKit/Wire/QVNHTTPTransport.h"
#include "common/CallTarget.h"

#include <algorithm>
#include <coroutine>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace tavrin::quillon::kittest {

class HeldTransport final : public QVNHTTPTransport {
public:
    explicit HeldTransport(std::shared_ptr<QVNHTTPTransport> inner) : m_inner(std::move(inner)) {}

    void hold(const QString& path)
    {
        std::lock_guard lock(m_mutex);
        m_paths.insert(path);
    }
    // The held requests to `path` go on, each on the thread that sent it; later ones pass.
    void release(const QString& path)
    {
        std::vector<std::shared_ptr<Parked>> going;
        {
            std::lock_guard lock(m_mutex);
            m_paths.erase(path);
            for (auto it = m_parked.begin(); it != m_parked.end();) {
                if ((*it)->path == path) {
                    going.push_back(*it);
                    it = m_parked.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const auto& one : going)
            one->relay.post([one] { one->waiter.resume(); });
    }
    int heldCount(const QString& path) const
    {
        std::lock_guard lock(m_mutex);
        return int(std::count_if(m_parked.begin(), m_parked.end(), [&](const auto& one) { return one->path == path; }));
    }

    QCoro::Task<KitResponse> send(KitRequest request) override
    {
        const QString path = request.url.path(QUrl::FullyEncoded);
        std::shared_ptr<Parked> parked;
        {
            std::lock_guard lock(m_mutex);
            if (m_paths.contains(path)) {
                // Made on the sending thread: release() resumes the request there.
                parked = std::make_shared<Parked>();
                parked->path = path;
            }
        }
        if (parked) {
            Parking parking{this, parked};
            co_await parking;
        }
        auto sending = m_inner->send(std::move(request));
        co_return co_await sending;
    }

private:
    struct Parked {
        QString path;
        CallTarget relay;
        std::coroutine_handle<> waiter;
    };
    // Counted as held once the sender has stopped, so a release always finds it suspended.
    struct Parking {
        HeldTransport* transport;
        std::shared_ptr<Parked> parked;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiter) const
        {
            std::lock_guard lock(transport->m_mutex);
            parked->waiter = waiter;
            transport->m_parked.push_back(parked);
        }
        void await_resume() const noexcept {}
    };

    std::shared_ptr<QVNHTTPTransport> m_inner;
    mutable std::mutex m_mutex;
    std::set<QString> m_paths;
    std::vector<std::shared_ptr<Parked>> m_parked;
};

} // namespace tavrin::quillon::kittest
