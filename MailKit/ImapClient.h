#pragma once

// One IMAP session with the owner's Gmail account: one transport, one fixed mode, one owner
// from connect() to logout(). Every command passes the guard of the session's mode before a tag
// is taken or a byte written; the answers are gathered until the command's own completion.
//
// Calls block and belong to one thread at a time (the I/O pool, never the GUI thread); the
// session is never shared. The stop token ends any wait with Cancelled, and fetch() looks at it
// before each piece. Failures are ImapError, ImapConnectionError or Cancelled; after the first
// failure the owner ends the session with logout().

#include "MailKit/ImapAssembler.h"
#include "MailKit/ImapCommand.h"
#include "MailKit/ImapFetchRow.h"
#include "MailKit/ImapMailbox.h"
#include "MailKit/ImapMode.h"
#include "MailKit/ImapResponse.h"
#include "MailKit/ImapTransport.h"
#include "MailKit/MailZugang.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <utility>

namespace tavrin::mail {

class ImapClient final {
public:
    // What fetch() asks for; each becomes one FETCH data item.
    struct Item {
        enum class Kind { Headers, Source, Uid, Flags, Envelope, InternalDate, Labels, Thread, MsgId, Structure };
        Kind kind = Kind::Uid;
        QStringList headerNames; // Kind::Headers
        qint64 maxBytes = 0; // Kind::Source: the first maxBytes bytes of the whole message

        static Item headers(QStringList names) { return {Kind::Headers, std::move(names), 0}; }
        static Item source(qint64 maxBytes) { return {Kind::Source, {}, maxBytes}; }
        static Item of(Kind kind) { return {kind, {}, 0}; }

        QString wireText() const;
        bool operator==(const Item& other) const = default;
    };

    static constexpr qsizetype kStorePiece = 500;

    ImapClient(std::unique_ptr<ImapTransport> transport, ImapMode mode, std::stop_token stop = {});
    ImapClient(const ImapClient&) = delete;
    ImapClient& operator=(const ImapClient&) = delete;

    const ImapMode& mode() const { return m_mode; }
    // How many answers of this session's commands could not be read.
    qint64 unreadable() const { return m_unreadable; }

    // Opens the transport, reads the greeting and logs in. A refused app password is
    // ImapError::authFailed.
    void connect(const MailZugang& zugang);
    // LOGOUT when the greeting was read, then the transport is closed. Never fails.
    void logout() noexcept;

    // One command through guard, tag, wire and answers: the untagged FETCH, SEARCH, LIST and
    // STATUS answers gathered until the tagged completion.
    QList<ImapResponse> run(const ImapCommand& command);

    QList<ImapMailbox> list();
    std::pair<qint64, qint64> status(const QString& mailbox); // (messages, unseen)
    void alleOeffnen(); // All Mail, read-only
    QList<qint64> treffer(const QString& gmailQuery);
    // One row per UID asked for that the server answered, in the order of the first answers;
    // rows of UIDs not asked for are left out. Each piece is asked for before the answers to
    // the one before are read, so that the server prepares it meanwhile.
    QList<ImapFetchRow> fetch(const QList<qint64>& uids, const QList<Item>& items, qsizetype piece);
    void entwurfAblegen(const QString& ordner, const QByteArray& roh);
    QList<ImapMailbox> alleSchreibbarOeffnen(); // All Mail, writable; the whole listing
    void labelAnlegen(const QString& name);
    void store(const QList<qint64>& uids, const QString& operation, const QStringList& values);
    std::optional<QString> aktionOeffnen(bool imPapierkorb); // the Trash path, when there is one
    void uidMove(qint64 uid, const QString& nach);
    QList<qint64> sucheNachId(const QString& gmailMessageId);
    QList<qint64> sucheNachFaden(const QString& gmailThreadId);
    void labelsZurueck(qint64 uid, const QStringList& labels);

private:
    // A command whose first chunk is on the wire: its tag and the chunks still to send, each
    // after a continuation request.
    struct Sent {
        QString tag;
        QList<QByteArray> chunks;
    };

    Sent start(const ImapCommand& command);
    // Reads up to the command's completion (other commands' completions skipped) and hands
    // each untagged FETCH, SEARCH, LIST and STATUS answer to `take` as it comes.
    void finish(const Sent& sent, const std::function<void(ImapResponse&&)>& take);
    ImapResponse nextResponse();
    QList<qint64> searchUids(const std::vector<ImapArg>& args);
    // The first All Mail folder of the listing, or ImapError::noAllMail.
    static QString allMailPath(const QList<ImapMailbox>& mailboxes);

    std::unique_ptr<ImapTransport> m_transport;
    ImapMode m_mode;
    std::stop_token m_stop;
    ImapAssembler m_assembler;
    qint64 m_tagNumber = 0;
    std::optional<QString> m_entwurfOrdner;
    std::optional<QString> m_alleMail;
    std::optional<QString> m_papierkorb;
    bool m_open = false;
    qint64 m_unreadable = 0;
};

} // namespace tavrin::mail
