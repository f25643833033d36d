#pragma once

// The IMAP operations of one open, guarded session that the sorter and the sender history need,
// so that they run over the IMAP client in the application and over an in-memory mailbox in
// tests. Every operation throws the client's error (or Cancelled) when it fails.

#include "MailKit/MailZugang.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::mail {

// What one fetched mail told.
struct MailboxRow final {
    qint64 uid = 0;
    QStringList flags;
    QStringList labels;
    std::optional<QDateTime> internalDate;
    std::optional<QString> subject;
};

class MailboxSession {
public:
    // Which items a fetch asks for.
    enum class Items {
        verlauf, // UID, ENVELOPE, INTERNALDATE
        stand, // UID, FLAGS, X-GM-LABELS
    };

    virtual ~MailboxSession() = default;

    // Opens All Mail read-only.
    virtual void alleOeffnen() = 0;
    // Opens All Mail for writing and returns the names of all mailboxes.
    virtual QStringList alleSchreibbarOeffnen() = 0;
    // The UIDs a Gmail search text finds, in the server's order.
    virtual std::vector<qint64> treffer(const QString& suche) = 0;
    // The rows of the UIDs, fetched in pieces of at most 500, in arrival order; nothing is sent
    // for no UIDs. Cancellation is checked before each piece.
    virtual std::vector<MailboxRow> fetch(const std::vector<qint64>& uids, Items items) = 0;
    // UID STORE of `operation` with `values`, in pieces of at most 500; the first failing piece
    // is thrown. Nothing is sent for no UIDs.
    virtual void store(const std::vector<qint64>& uids, const QString& operation, const QStringList& values) = 0;
    // CREATE of one label.
    virtual void labelAnlegen(const QString& name) = 0;
    // LOGOUT when the session is open, any failure ignored, then the connection closed.
    virtual void logout() noexcept = 0;
};

// The command rules a session is opened with.
enum class SessionMode { nurLesen, einsortieren, zurueck };

// Opens a fresh connection, logs in with the credentials and returns the open session; on a
// failure it closes what it opened and throws.
using SessionOpener =
    std::function<std::unique_ptr<MailboxSession>(const MailZugang&, SessionMode, const std::stop_token&)>;

} // namespace tavrin::mail
