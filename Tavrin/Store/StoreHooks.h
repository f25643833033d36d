#pragma once

// What the application and the features plug into the store: the steering hooks (run with
// every write of a steering input), where a failed scan or analysis is told besides the log,
// what answering a gem notice opens, and the AI back end's set-up. Each is empty until it is
// filled: nothing is told, opened or set up then.

#include "Tavrin/Store/NoticeOpeners.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace tavrin {

class StoreHooks final {
public:
    using Hook = std::function<void()>;
    using ProviderSetup = std::function<QCoro::Task<>()>;

    // Run, in the order added, after every write of the configuration or the project cache.
    void addSteeringHook(Hook hook) { m_steeringHooks.push_back(std::move(hook)); }
    void runSteeringHooks() const;

    // Where a project's failed scan or analysis is told besides the log (the beta kit's error
    // tracking, which the application hands in). GUI thread.
    void setErrorTracker(std::function<void(const QString&)> track) { m_errorTracker = std::move(track); }
    void trackError(const QString& text) const;

    // What answering a gem notice or a nudge opens: the projects' feature fills it in, the
    // notices' feature reads it when an answer comes.
    void setNoticeOpeners(NoticeOpeners openers) { m_noticeOpeners = std::move(openers); }
    const NoticeOpeners& noticeOpeners() const { return m_noticeOpeners; }

    // The AI back end's set-up, which WibbeltStore::setupProvider() runs; the settings feature
    // installs the application's when it registers.
    void setProviderSetup(ProviderSetup setup) { m_providerSetup = std::move(setup); }
    const ProviderSetup& providerSetup() const { return m_providerSetup; }

private:
    std::vector<Hook> m_steeringHooks;
    std::function<void(const QString&)> m_errorTracker;
    NoticeOpeners m_noticeOpeners;
    ProviderSetup m_providerSetup;
};

} // namespace tavrin
