#pragma once

// A fake Gmail IMAP server on 127.0.0.1 over TLS, for the mail tests: All Mail, the Trash, the
// Drafts and the Inbox as Gmail shows them, labels, flags, threads, categories, X-GM-RAW
// searches, UID MOVE, CREATE and APPEND, and injected faults (FakeGmailState::Faults). It runs
// in a thread of its own with its own event loop, so blocking clients can be tested from the
// test's thread. Its certificate is signed by a throwaway CA (authority()); its host name is
// "localhost".

#include "tests/support/FakeGmailState.h"

#include <QList>
#include <QSslCertificate>
#include <QThread>

#include <functional>
#include <memory>
#include <mutex>

namespace tavrin::mail {

class FakeGmailServer final {
public:
    explicit FakeGmailServer(FakeGmailState initial = {});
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
    QThread m_thread;
    std::unique_ptr<QObject> m_listener; // lives on m_thread
    quint16 m_port = 0;
    mutable std::mutex m_mutex;
    FakeGmailState m_state;
};

} // namespace tavrin::mail
