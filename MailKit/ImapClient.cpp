/*
 * Builds the IMAP commands of a session, sends them and collects their answers. Commands go
 * through start(), which checks, tags and sends the first chunk, and finish(), which reads
 * responses up to the matching tag; run() joins the two, while fetch() overlaps them. The folder
 * paths kept as members are handed to the guard with each command, so a method that depends on one
 * has to set it before it runs the command. Server refusals surface as exceptions from finish().
 */
#include "MailKit/ImapClient.h"

#include "MailKit/ImapError.h"
#include "MailKit/ImapGuard.h"
#include "MailKit/ImapParser.h"
#include "MailKit/Stuecke.h"
#include "common/Cancelled.h"

#include <QHash>
#include <QSet>

namespace tavrin::mail {

namespace {

ImapCommand command(const char* verb, std::vector<ImapArg> args = {})
{
    return {QString::fromLatin1(verb), std::move(args)};
}

ImapArg atomList(const QStringList& texts)
{
    std::vector<ImapArg> list;
    for (const QString& text : texts)
        list.push_back(ImapArg::atom(text));
    return ImapArg::makeList(std::move(list));
}

} // namespace

// A source item with maxBytes 2048 becomes BODY.PEEK[]<0.2048>: the range starts at byte 0 and is
// cut by the server. PEEK keeps the fetch from setting the \Seen flag, so reading here does not
// mark a mail as read.
QString ImapClient::Item::wireText() const
{
    switch (kind) {
    case Kind::Headers:
        return QStringLiteral("BODY.PEEK[HEADER.FIELDS (") + headerNames.join(QLatin1Char(' ')).toUpper()
            + QStringLiteral(")]");
    case Kind::Source:
        return QStringLiteral("BODY.PEEK[]<0.") + QString::number(maxBytes) + QLatin1Char('>');
    case Kind::Uid:
        return QStringLiteral("UID");
    case Kind::Flags:
        return QStringLiteral("FLAGS");
    case Kind::Envelope:
        return QStringLiteral("ENVELOPE");
    case Kind::InternalDate:
        return QStringLiteral("INTERNALDATE");
    case Kind::Labels:
        return QStringLiteral("X-GM-LABELS");
    case Kind::Thread:
        return QStringLiteral("X-GM-THRID");
    case Kind::MsgId:
        return QStringLiteral("X-GM-MSGID");
    case Kind::Structure:
        return QStringLiteral("BODYSTRUCTURE");
    }
    return {};
}

ImapClient::ImapClient(std::unique_ptr<ImapTransport> transport, ImapMode mode, std::stop_token stop)
    : m_transport(std::move(transport)), m_mode(mode), m_stop(std::move(stop))
{
}

void ImapClient::connect(const MailZugang& zugang)
{
    m_transport->open(m_stop);
    nextResponse(); // the greeting, whatever it says
    // Set before the login, so that logout() says LOGOUT even when the login was refused.
    m_open = true;
    try {
        run(command("LOGIN", {ImapArg::string(zugang.user), ImapArg::string(zugang.pass)}));
    } catch (const ImapError& error) {
        // The raw detail is searched, upper-cased so that the server's spelling does not matter:
        // "Invalid credentials" counts as a refused password. A rejection with neither word, and
        // any other kind of error, is passed on unchanged.
        const QString answer = error.detail().toUpper();
        if (error.kind() == ImapError::Kind::Rejected
            && (answer.contains(QLatin1String("AUTH")) || answer.contains(QLatin1String("CREDENTIALS"))))
            throw ImapError::authFailed();
        throw;
    }
}

void ImapClient::logout() noexcept
{
    if (m_open) {
        try {
            // A stop request stays set on its token for good, so the session swaps in an empty
            // token; with the old one, LOGOUT could end as cancelled.
            m_stop = {}; // a stopped session still says goodbye
            run(command("LOGOUT"));
        } catch (...) {
            // The session ends either way.
        }
    }
    m_transport->close();
}

// Asks the assembler first and the transport second: one received block can hold several lines,
// and waiting for more bytes while a complete line lies in the buffer could block without need.
ImapResponse ImapClient::nextResponse()
{
    while (true) {
        if (const auto line = m_assembler.next())
            return ImapParser::parse(*line);
        m_assembler.feed(m_transport->receive(m_stop));
    }
}

QList<ImapResponse> ImapClient::run(const ImapCommand& cmd)
{
    QList<ImapResponse> gathered;
    finish(start(cmd), [&](ImapResponse&& response) { gathered.append(std::move(response)); });
    return gathered;
}

// The guard runs first, so a refused command throws without using up a tag number. The remaining
// chunks are returned unsent, because the server has to ask for each of them; finish() must
// therefore follow before the command can complete.
ImapClient::Sent ImapClient::start(const ImapCommand& cmd)
{
    ImapGuard::check(cmd, m_mode, m_entwurfOrdner, m_alleMail, m_papierkorb);
    const QString tag = QLatin1Char('B') + QString::number(++m_tagNumber);
    QList<QByteArray> chunks = ImapGuard::encode(cmd, tag);
    m_transport->send(chunks.takeFirst(), m_stop);
    return {tag, std::move(chunks)};
}

void ImapClient::finish(const Sent& sent, const std::function<void(ImapResponse&&)>& take)
{
    qsizetype nextChunk = 0;
    while (true) {
        ImapResponse response = nextResponse();
        switch (response.kind) {
        case ImapResponse::Kind::Tagged:
            // Tags tell overlapping commands apart, since fetch() has the next command on the wire
            // while this one is still being read.
            if (response.tag != sent.tag)
                break; // another command's completion
            if (!response.ok)
                throw ImapError::rejected(response.text);
            return;
        case ImapResponse::Kind::Continuation:
            // A continuation request with no chunk left means that both sides disagree about the
            // state of the command, so the session cannot go on.
            if (nextChunk >= sent.chunks.size())
                throw ImapError::malformed();
            m_transport->send(sent.chunks.at(nextChunk++), m_stop);
            break;
        case ImapResponse::Kind::Fetch:
        case ImapResponse::Kind::Search:
        case ImapResponse::Kind::List:
        case ImapResponse::Kind::Status:
            take(std::move(response));
            break;
        case ImapResponse::Kind::Unreadable:
            ++m_unreadable;
            break;
        case ImapResponse::Kind::StateNews: // news of a change, no answer to this command
        case ImapResponse::Kind::Other:
            break;
        }
    }
}

QList<ImapMailbox> ImapClient::list()
{
    QList<ImapMailbox> mailboxes;
    for (const ImapResponse& response :
         run(command("LIST", {ImapArg::string({}), ImapArg::string(QStringLiteral("*"))})))
        if (response.kind == ImapResponse::Kind::List)
            mailboxes.append(response.mailbox);
    return mailboxes;
}

// Takes the first STATUS answer. A command that completes well but brought no such answer counts
// as malformed, so zeros are never made up here.
std::pair<qint64, qint64> ImapClient::status(const QString& mailbox)
{
    const auto responses = run(command(
        "STATUS", {ImapArg::string(mailbox), atomList({QStringLiteral("MESSAGES"), QStringLiteral("UNSEEN")})}));
    for (const ImapResponse& response : responses)
        if (response.kind == ImapResponse::Kind::Status)
            return {response.messages, response.unseen};
    throw ImapError::malformed();
}

QString ImapClient::allMailPath(const QList<ImapMailbox>& mailboxes)
{
    for (const ImapMailbox& mailbox : mailboxes)
        if (mailbox.isAll())
            return mailbox.path;
    throw ImapError::noAllMail();
}

void ImapClient::alleOeffnen()
{
    run(command("EXAMINE", {ImapArg::string(allMailPath(list()))}));
}

QList<ImapMailbox> ImapClient::alleSchreibbarOeffnen()
{
    const QList<ImapMailbox> mailboxes = list();
    // Stored before SELECT, because start() passes the path to the guard for that very command.
    m_alleMail = allMailPath(mailboxes);
    run(command("SELECT", {ImapArg::string(*m_alleMail)}));
    return mailboxes;
}

// Lists the folders, remembers the paths of All Mail and Trash for the guard, then selects one of
// them. Without a Trash folder, All Mail can still be opened and the result is empty; asking for
// Trash then throws before anything is selected.
std::optional<QString> ImapClient::aktionOeffnen(bool imPapierkorb)
{
    const QList<ImapMailbox> mailboxes = list();
    m_alleMail = allMailPath(mailboxes);
    // A path from an earlier listing must not outlive it when the new listing has no Trash.
    m_papierkorb.reset();
    for (const ImapMailbox& mailbox : mailboxes)
        if (mailbox.isTrash()) {
            m_papierkorb = mailbox.path;
            break;
        }
    if (imPapierkorb && !m_papierkorb)
        throw ImapError::noTrash();
    run(command("SELECT", {ImapArg::string(imPapierkorb ? *m_papierkorb : *m_alleMail)}));
    return m_papierkorb;
}

QList<qint64> ImapClient::searchUids(const std::vector<ImapArg>& args)
{
    QList<qint64> uids;
    for (const ImapResponse& response : run(command("UID SEARCH", args)))
        if (response.kind == ImapResponse::Kind::Search)
            uids += response.numbers;
    return uids;
}

// A query that cannot go in quotes is sent as a UTF-8 literal instead, with the charset named
// ahead of the search key, as SEARCH requires.
QList<qint64> ImapClient::treffer(const QString& gmailQuery)
{
    const QByteArray query = gmailQuery.toUtf8();
    if (ImapGuard::sendsQuoted(query))
        return searchUids({ImapArg::atom(QStringLiteral("X-GM-RAW")), ImapArg::string(gmailQuery)});
    return searchUids({ImapArg::atom(QStringLiteral("CHARSET")), ImapArg::atom(QStringLiteral("UTF-8")),
                       ImapArg::atom(QStringLiteral("X-GM-RAW")), ImapArg::literal(query)});
}

QList<qint64> ImapClient::sucheNachId(const QString& gmailMessageId)
{
    return searchUids({ImapArg::atom(QStringLiteral("X-GM-MSGID")), ImapArg::atom(gmailMessageId)});
}

QList<qint64> ImapClient::sucheNachFaden(const QString& gmailThreadId)
{
    return searchUids({ImapArg::atom(QStringLiteral("X-GM-THRID")), ImapArg::atom(gmailThreadId)});
}

// Keeps up to two commands on the wire. With three parts, the second is sent before the answers to
// the first are read, and the third before those to the second. An empty UID list yields no part,
// hence no command and no rows.
QList<ImapFetchRow> ImapClient::fetch(const QList<qint64>& uids, const QList<Item>& items, qsizetype piece)
{
    std::vector<ImapArg> itemArgs;
    for (const Item& item : items)
        itemArgs.push_back(ImapArg::fetchItem(item.wireText()));
    const QList<QList<qint64>> parts = stuecke(uids, piece);
    QSet<qint64> asked;
    const auto ask = [&](const QList<qint64>& part) {
        throwIfCancelled(m_stop);
        // Recorded before the command is sent: an answer to the next part may arrive while the
        // current one is being read, and it has to be recognised then.
        asked.unite(QSet<qint64>(part.begin(), part.end()));
        return start(command("UID FETCH", {ImapGuard::uidSet(part), ImapArg::makeList(itemArgs)}));
    };
    QList<ImapFetchRow> rows;
    rows.reserve(uids.size());
    // Maps a UID to its index in `rows`; unlike a pointer, an index stays valid when the list
    // grows.
    QHash<qint64, qsizetype> rowOfUid;
    rowOfUid.reserve(uids.size());
    std::optional<Sent> next = parts.isEmpty() ? std::nullopt : std::optional<Sent>(ask(parts.first()));
    for (qsizetype index = 0; next; ++index) {
        const Sent current = std::move(*next);
        // A moved-from optional still holds a value; without the reset the loop would go on after
        // the last part.
        next.reset();
        if (index + 1 < parts.size())
            next = ask(parts.at(index + 1));
        finish(current, [&](ImapResponse&& response) {
            // The server also tells of other mails (a change another client made): only the
            // UIDs asked for are answers, and a second answer for one of them adds to the first.
            if (response.kind != ImapResponse::Kind::Fetch || !asked.contains(response.row.uid))
                return;
            const auto known = rowOfUid.constFind(response.row.uid);
            if (known != rowOfUid.constEnd()) {
                rows[*known].merge(response.row);
            } else {
                rowOfUid.insert(response.row.uid, rows.size());
                rows.append(std::move(response.row));
            }
        });
    }
    return rows;
}

// Sends one command per piece and waits for each. When a piece is rejected the exception ends the
// loop, and the pieces completed before it stay changed on the server.
void ImapClient::store(const QList<qint64>& uids, const QString& operation, const QStringList& values)
{
    for (const QList<qint64>& part : stuecke(uids, kStorePiece))
        run(command("UID STORE", {ImapGuard::uidSet(part), ImapArg::atom(operation), atomList(values)}));
}

// The drafts path is known to the guard just while this APPEND runs. Both ways out clear it, so
// later commands of the session are checked without it.
void ImapClient::entwurfAblegen(const QString& ordner, const QByteArray& roh)
{
    m_entwurfOrdner = ordner;
    try {
        run(command("APPEND",
                    {ImapArg::string(ordner), atomList({QStringLiteral("\\Draft"), QStringLiteral("\\Seen")}),
                     ImapArg::literal(roh)}));
    } catch (...) {
        m_entwurfOrdner.reset();
        throw;
    }
    m_entwurfOrdner.reset();
}

// The name goes out bare, so it must already be a valid atom.
void ImapClient::labelAnlegen(const QString& name)
{
    run(command("CREATE", {ImapArg::atom(name)}));
}

// A UID has meaning only within the selected folder, so the folder holding the mail must have been
// opened first, as aktionOeffnen() does.
void ImapClient::uidMove(qint64 uid, const QString& nach)
{
    run(command("UID MOVE", {ImapArg::atom(QString::number(uid)), ImapArg::string(nach)}));
}

// The plus sign adds the labels and leaves those already on the mail alone. They are sent as text,
// not as atoms as in store(), so names with spaces or non-ASCII letters get through.
void ImapClient::labelsZurueck(qint64 uid, const QStringList& labels)
{
    std::vector<ImapArg> texts;
    for (const QString& label : labels)
        texts.push_back(ImapArg::string(label));
    run(command("UID STORE",
                {ImapArg::atom(QString::number(uid)), ImapArg::atom(QStringLiteral("+X-GM-LABELS")),
                 ImapArg::makeList(std::move(texts))}));
}

} // namespace tavrin::mail
