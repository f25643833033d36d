#pragma once

// A fake Gmail IMAP server on 127.0.0.1 over TLS, for the mail tests: All Mail, the Trash, the
// Drafts and the Inbox as Gmail shows them, labels, flags, threads, categories, X-GM-RAW
// searches, UID MOVE, CREATE and APPEND, and injected faults (FakeGmailState::Faults). It runs
// in a thread of its own with its own event loop, so blocking clients can be tested from the
// test's thread. Its certificate is signed by a throwaway CA (authority()); its host name is
// "localhost".

#include "tests/support/FakeGmailState.h"

#include "common/EventLoopThread.h"

#include <QList>
#include <QSslCertificate>

#include <functional>
#include <mutex>

namespace tavrin::mail {

class FakeGmailServer final {
public:
    // On `port`, or on a free one when it is 0.
    explicit FakeGmailServer(FakeGmailState initial = {}, quint16 port = 0);
    ~FakeGmailServer();
    FakeGmailServer(const FakeGmailServer&) = delete;
    FakeGmailServer& operator=(const FakeGmailServer&) = delete;

    quint16 port() const { return m_port; }
    static QList<QSslCertificate> authority();

    // A copy of the state as it is now.
    FakeGmailState state() const;
    // Changes the state (between sessions, or while a session stalls).
    void update(const std::function<void(FakeGmailState&)>& change);

private:
    // Runs `work` on the server's thread and returns when it has run.
    void runOnServerThread(const std::function<void()>& work);

    mutable std::mutex m_mutex;
    FakeGmailState m_state;
    QObject* m_listener = nullptr; // made, used and deleted on m_thread only
    quint16 m_port = 0;
    EventLoopThread m_thread; // last, so that it ends first
};

} // namespace tavrin::mail
