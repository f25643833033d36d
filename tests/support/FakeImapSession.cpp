/*
 * Plays the server's side of one IMAP connection. readCommands gathers bytes until a command and
 * its literals are complete, handle splits it into tokens and logs it, and answer picks a handler
 * by verb and by the login and folder state. The handlers read or change the shared mailbox inside
 * FakeGmailServer::update and mostly send once it has returned. That call holds a non-recursive
 * mutex, so a function passed to it must not call update or state again. Login, selected view,
 * store count and stalling belong to the single connection.
 */
#include "tests/support/FakeImapSession.h"

#include "tests/support/FakeGmailServer.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSslSocket>

#include <algorithm>
#include <functional>

namespace tavrin::mail {

namespace {

using Token = FakeImapSession::Token;

const QString kAllMail = QStringLiteral("[Gmail]/All Mail");
const QString kTrash = QStringLiteral("[Gmail]/Trash");
const QString kDrafts = QStringLiteral("[Gmail]/Drafts");

// --- Reading client commands --------------------------------------------------------------

class CommandReader final {
public:
    explicit CommandReader(const QByteArray& line) : m_line(line) {}

    // Nested lists recurse on the same m_at, so the outer call goes on right behind the closing
    // parenthesis. "a1 UID FETCH 1:3 (UID FLAGS)" gives five tokens, the last a List of two atoms.
    // A closing parenthesis outside a list is skipped, and an unclosed list ends with the line.
    QList<Token> tokens(bool inList = false)
    {
        QList<Token> result;
        while (m_at < m_line.size()) {
            const char c = m_line[m_at];
            if (c == ' ') {
                ++m_at;
            } else if (c == '(') {
                ++m_at;
                result.append(Token{Token::Kind::List, {}, tokens(true)});
            } else if (c == ')') {
                ++m_at;
                if (inList)
                    return result;
            } else if (c == '"') {
                result.append(quoted());
            } else if (c == '{') {
                result.append(literal());
            } else {
                result.append(atom());
            }
        }
        return result;
    }

private:
    Token quoted()
    {
        // Starts on the opening quote. A backslash is dropped and the character after it is taken
        // as it is, so an escaped quote doesn't end the string. Without a closing quote the text
        // runs to the end of the line.
        QByteArray text;
        ++m_at;
        while (m_at < m_line.size() && m_line[m_at] != '"') {
            if (m_line[m_at] == '\\' && m_at + 1 < m_line.size())
                ++m_at;
            text.append(m_line[m_at++]);
        }
        ++m_at;
        return Token{Token::Kind::String, text, {}};
    }

    Token literal()
    {
        // For "{5}\r\nhello" the brace closes at index 2, the text begins at 5 and m_at ends at
        // 10. The plus of the "{5+}" form is removed before the number is read. readCommands has
        // already made sure that the announced bytes are part of the line.
        const qsizetype close = m_line.indexOf('}', m_at);
        const qsizetype count = m_line.mid(m_at + 1, close - m_at - 1).replace('+', "").toLongLong();
        const qsizetype begin = close + 3; // after "}\r\n"
        m_at = begin + count;
        return Token{Token::Kind::String, m_line.mid(begin, count), {}};
    }

    Token atom()
    {
        const qsizetype begin = m_at;
        while (m_at < m_line.size() && m_line[m_at] != ' ' && m_line[m_at] != '(' && m_line[m_at] != ')') {
            // A bracketed part is taken whole, spaces and parentheses included, so
            // "BODY.PEEK[HEADER.FIELDS (FROM TO)]" stays one atom. Without a closing bracket the
            // atom takes the rest of the line.
            if (m_line[m_at] == '[') {
                const qsizetype close = m_line.indexOf(']', m_at);
                m_at = close < 0 ? m_line.size() : close + 1;
                continue;
            }
            ++m_at;
        }
        return Token{Token::Kind::Atom, m_line.mid(begin, m_at - begin), {}};
    }

    // Only a reference: the line must outlive the reader.
    const QByteArray& m_line;
    qsizetype m_at = 0;
};

QString textOf(const Token& token)
{
    return QString::fromUtf8(token.text);
}

QStringList textsOf(const Token& token)
{
    QStringList texts;
    // A single token counts as a list of one, so FETCH and STORE treat "FLAGS" and "(FLAGS)"
    // alike.
    if (token.kind != Token::Kind::List) {
        texts.append(textOf(token));
        return texts;
    }
    for (const Token& element : token.list)
        texts.append(textOf(element));
    return texts;
}

// "1,4:6,9" or "*" against the highest UID in view.
QList<qint64> uidsOf(const QString& set, qint64 highest)
{
    QList<qint64> uids;
    for (const QString& part : set.split(QLatin1Char(','))) {
        const QStringList ends = part.split(QLatin1Char(':'));
        const auto number = [&](const QString& text) {
            return text == QLatin1String("*") ? highest : text.toLongLong();
        };
        const qint64 first = number(ends.first());
        const qint64 last = number(ends.last());
        // The ends may come in either order: "5:*" with a highest UID of 3 gives 3, 4 and 5. The
        // distance limit keeps an open-ended range such as "1:4294967295" from filling memory; it
        // stops after UID 100000.
        for (qint64 uid = std::min(first, last); uid <= std::max(first, last) && uid - first < 100000; ++uid)
            uids.append(uid);
    }
    return uids;
}

// --- Writing answers ----------------------------------------------------------------------

QByteArray quote(const QByteArray& bytes)
{
    // A quoted string can't carry line breaks, and other bytes outside printable ASCII go the same
    // way, as a literal with a byte count. The two UTF-8 bytes of "ü" are sent as "{2}", a line
    // end and the bytes.
    const bool plain = std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
    if (!plain)
        return '{' + QByteArray::number(bytes.size()) + "}\r\n" + bytes;
    QByteArray escaped = bytes;
    // Backslashes are doubled first; the other way round, the ones added in front of quotes would
    // be doubled too.
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}

QByteArray quote(const QString& text)
{
    return quote(text.toUtf8());
}

QByteArray nilOr(const QByteArray& bytes)
{
    // An absent header and an empty one look the same to the client: both are NIL.
    return bytes.isEmpty() ? QByteArray("NIL") : quote(bytes);
}

QByteArray listOf(const QStringList& texts, bool quoted)
{
    QByteArrayList parts;
    // System names begin with a backslash and stay bare even in a quoted list, so the labels
    // \Inbox and My Label become (\Inbox "My Label").
    for (const QString& text : texts)
        parts.append(quoted && !text.startsWith(QLatin1Char('\\')) ? quote(text) : text.toUtf8());
    return '(' + parts.join(' ') + ')';
}

// --- Reading the stored messages ----------------------------------------------------------

QByteArray headerBlock(const QByteArray& raw)
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    // Keeps the line end of the last header but not the empty line after it; headerFields adds
    // that line itself.
    return end < 0 ? raw : raw.left(end + 2);
}

// The header lines (with their folded continuations) whose names are listed, as sent for
// BODY[HEADER.FIELDS (…)], ending with the empty line.
QByteArray headerFields(const QByteArray& raw, const QStringList& names)
{
    QByteArray result;
    bool keep = false;
    for (const QByteArray& line : headerBlock(raw).split('\n')) {
        if (line.isEmpty() || line == "\r")
            continue;
        // A line that starts with a space or tab continues the header above and shares its fate,
        // so keep changes only at a new header name. The names passed in must be upper case,
        // because the name found is upper-cased before the comparison.
        if (line[0] != ' ' && line[0] != '\t') {
            const QByteArray name = line.left(line.indexOf(':')).trimmed().toUpper();
            keep = names.contains(QString::fromLatin1(name));
        }
        if (keep)
            result += line + '\n';
    }
    return result + "\r\n";
}

QByteArray header(const QByteArray& raw, const char* name)
{
    // A missing header leaves just the closing empty line, which has no colon, and the result is
    // empty.
    const QByteArray fields = headerFields(raw, {QString::fromLatin1(name).toUpper()});
    const qsizetype colon = fields.indexOf(':');
    if (colon < 0)
        return {};
    QByteArray value = fields.mid(colon + 1);
    // Unfolds continuation lines: "a\r\n b" becomes "a b". The line ends left at the end go with
    // trimmed().
    value.replace("\r\n ", " ").replace("\r\n\t", "\t");
    return value.trimmed();
}

QByteArray envelopeAddress(QByteArray entry)
{
    entry = entry.trimmed();
    QByteArray name;
    QByteArray address = entry;
    const qsizetype open = entry.indexOf('<');
    if (open >= 0) {
        name = entry.left(open).trimmed();
        if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2)
            name = name.mid(1, name.size() - 2);
        address = entry.mid(open + 1, entry.indexOf('>') - open - 1);
    }
    const qsizetype at = address.indexOf('@');
    return '(' + nilOr(name) + " NIL " + quote(address.left(at)) + ' ' + quote(address.mid(at + 1)) + ')';
}

// An address list as an envelope gives it; group syntax ("Team: a@x, b@y;") as a group start
// (the name in the mailbox place, host NIL), the members and a group end (all NIL).
QByteArray envelopeAddresses(const QByteArray& value)
{
    if (value.isEmpty())
        return "NIL";
    QByteArray result = "(";
    QByteArray entry;
    bool quoted = false;
    bool angled = false;
    const auto flush = [&] {
        if (!entry.trimmed().isEmpty())
            result += envelopeAddress(entry);
        entry.clear();
    };
    for (const char c : value) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '<' || c == '>'))
            angled = c == '<';
        if (quoted || angled || (c != ',' && c != ':' && c != ';')) {
            entry += c;
            continue;
        }
        // "Team: a@x, b@y;" runs through here as follows: the colon writes the start (NIL NIL
        // "Team" NIL), the comma flushes a@x, and the semicolon flushes b@y and writes the all-NIL
        // end. An empty group gives just its start and end, because flush skips blank entries.
        if (c == ':') {
            result += "(NIL NIL " + quote(entry.trimmed()) + " NIL)";
            entry.clear();
            continue;
        }
        flush();
        if (c == ';')
            result += "(NIL NIL NIL NIL)";
    }
    flush();
    return result + ')';
}

QByteArray envelope(const QByteArray& raw)
{
    // The fields go by position: date, subject, from, sender, reply-to, to, cc, bcc, in-reply-to,
    // message id. From also fills the sender place and stands in for a missing Reply-To, and bcc
    // is a fixed NIL.
    const QByteArray from = header(raw, "From");
    const QByteArray replyTo = header(raw, "Reply-To");
    return '(' + nilOr(header(raw, "Date")) + ' ' + nilOr(header(raw, "Subject")) + ' ' + envelopeAddresses(from) + ' '
        + envelopeAddresses(from) + ' ' + envelopeAddresses(replyTo.isEmpty() ? from : replyTo) + ' '
        + envelopeAddresses(header(raw, "To")) + ' ' + envelopeAddresses(header(raw, "Cc")) + " NIL "
        + nilOr(header(raw, "In-Reply-To")) + ' ' + nilOr(header(raw, "Message-ID")) + ')';
}

// An answer built from a message's text, kept per text and kind of answer: a large mailbox is
// fetched again and again (the benchmarks), and its mails rarely change. Each server has a thread
// of its own and so a store of its own.
QByteArray remembered(const QByteArray& raw, const QByteArray& kind, const std::function<QByteArray()>& build)
{
    thread_local QHash<std::pair<QByteArray, QByteArray>, QByteArray> answers;
    // The whole text is part of the key, so a mail whose raw changes gets a new entry and nothing
    // has to be invalidated. In turn, build may depend on nothing but the text and the kind.
    // Entries stay until the thread ends.
    const std::pair<QByteArray, QByteArray> key{raw, kind};
    auto found = answers.constFind(key);
    if (found == answers.constEnd())
        found = answers.insert(key, build());
    return *found;
}

QByteArray internalDate(const QDateTime& date)
{
    // The C locale gives English month names whatever the machine's language is, and the change to
    // UTC comes first because the offset is fixed. The default date of a mail becomes "05-Mar-2024
    // 09:03:00 +0000".
    return '"' + QLocale::c().toString(date.toUTC(), QStringLiteral("dd-MMM-yyyy HH:mm:ss")).toLatin1() + " +0000\"";
}

QByteArray flagList(const FakeGmailMail& mail)
{
    QStringList flags(mail.flags.begin(), mail.flags.end());
    // A QSet has no fixed order; sorting makes the answer the same from run to run.
    flags.sort();
    return listOf(flags, false);
}

// The FETCH data items the server knows; any other is a client fault (BAD).
bool isFetchItem(const QString& item)
{
    // The pattern covers the entire item, already in upper case. A partial fetch must start at 0:
    // "BODY[]<0.2048>" passes, "BODY[]<100.50>" doesn't.
    static const QRegularExpression known(QStringLiteral(
        "^(?:UID|FLAGS|X-GM-LABELS|X-GM-THRID|X-GM-MSGID|INTERNALDATE|RFC822\\.SIZE|ENVELOPE|BODYSTRUCTURE"
        "|BODY(?:\\.PEEK)?\\[HEADER\\.FIELDS \\([A-Z0-9-]+(?: [A-Z0-9-]+)*\\)\\]"
        "|BODY(?:\\.PEEK)?\\[\\](?:<0\\.[0-9]+>)?)$"));
    return known.match(item.toUpper()).hasMatch();
}

// --- Searching ----------------------------------------------------------------------------

bool matchesTerm(const FakeGmailMail& mail, const QString& term, const QString& owner)
{
    // The term splits at its first colon, and only the key is put into lower case. A term without
    // a colon has an empty key, matches no operator below and ends as a text search through the
    // raw message; a term with an unknown operator ends there too, colon included.
    const qsizetype colon = term.indexOf(QLatin1Char(':'));
    const QString key = colon < 0 ? QString() : term.left(colon).toLower();
    const QString value = colon < 0 ? term : term.mid(colon + 1);
    const auto contains = [&](const QByteArray& haystack) {
        return QString::fromUtf8(haystack).contains(value, Qt::CaseInsensitive);
    };
    const auto hasLabel = [&](const QString& label) {
        return std::any_of(mail.labels.begin(), mail.labels.end(),
                           [&](const QString& l) { return l.compare(label, Qt::CaseInsensitive) == 0; });
    };
    // The particular folders must be tested before the general "in" below, which accepts any mail.
    if (key == QLatin1String("in") && value.compare(QLatin1String("inbox"), Qt::CaseInsensitive) == 0)
        return hasLabel(QStringLiteral("\\Inbox"));
    if (key == QLatin1String("in") && value == QLatin1String("drafts"))
        return hasLabel(QStringLiteral("\\Draft"));
    if (key == QLatin1String("in") && value == QLatin1String("sent"))
        return hasLabel(QStringLiteral("\\Sent"));
    if (key == QLatin1String("in"))
        return true; // in:anywhere, in:all
    if (key == QLatin1String("newer_than") || key == QLatin1String("older_than")) {
        // The unit letter is cut off and the number counts as days, so "7d" puts the limit seven
        // days before now.
        const QDateTime limit = QDateTime::currentDateTimeUtc().addDays(-value.chopped(1).toLongLong());
        // One comparison serves both operators: newer_than wants it to be true and older_than
        // wants it to be false. A mail exactly at the limit counts as newer.
        return (key == QLatin1String("newer_than")) == (mail.internalDate >= limit);
    }
    // Has to come before the general "from" test, which would look for the letters "me" in the
    // header.
    if (key == QLatin1String("from") && value == QLatin1String("me"))
        return QString::fromUtf8(header(mail.raw, "From")).contains(owner, Qt::CaseInsensitive);
    if (key == QLatin1String("is") && value == QLatin1String("unread"))
        return !mail.flags.contains(QStringLiteral("\\Seen"));
    if (key == QLatin1String("is") && value == QLatin1String("read"))
        return mail.flags.contains(QStringLiteral("\\Seen"));
    if (key == QLatin1String("is") && value == QLatin1String("starred"))
        return hasLabel(QStringLiteral("\\Starred")) || mail.flags.contains(QStringLiteral("\\Flagged"));
    if (key == QLatin1String("label"))
        return hasLabel(value);
    if (key == QLatin1String("category"))
        return mail.category.compare(value, Qt::CaseInsensitive) == 0;
    if (key == QLatin1String("from"))
        return contains(header(mail.raw, "From"));
    if (key == QLatin1String("subject"))
        return contains(header(mail.raw, "Subject"));
    // Looks only at a body structure set on the mail; without one the mail counts as having no
    // attachment, whatever its raw text says.
    if (key == QLatin1String("has") && value == QLatin1String("attachment"))
        return mail.bodyStructure.toUpper().contains("ATTACHMENT");
    return QString::fromUtf8(mail.raw).contains(term, Qt::CaseInsensitive);
}

bool matchesQuery(const FakeGmailMail& mail, const QString& query, const QString& owner)
{
    // All terms must hold, and a leading minus turns one round: "is:unread -label:work" wants
    // unread mails without that label. A term rejects the mail when its result equals negated. An
    // empty query matches every mail.
    for (const QString& term : query.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool negated = term.startsWith(QLatin1Char('-'));
        if (matchesTerm(mail, negated ? term.mid(1) : term, owner) == negated)
            return false;
    }
    return true;
}

} // namespace

FakeImapSession::FakeImapSession(QSslSocket* socket, FakeGmailServer& server) : m_socket(socket), m_server(server)
{
    // The socket becomes a child of the session, so deleting the session deletes the socket with
    // it.
    socket->setParent(this);
    // The greeting waits for the end of the TLS handshake.
    connect(socket, &QSslSocket::encrypted, this, [this] { sendLine("* OK Gimap ready for requests from 127.0.0.1"); });
    connect(socket, &QSslSocket::readyRead, this, &FakeImapSession::readCommands);
    // Deletion is put off to the event loop because the signal can arrive while one of the
    // session's own methods is still running, for example after LOGOUT.
    connect(socket, &QSslSocket::disconnected, this, &QObject::deleteLater);
}

void FakeImapSession::send(const QByteArray& bytes)
{
    m_socket->write(bytes);
}

void FakeImapSession::readCommands()
{
    // m_in begins with the first unhandled command. m_segmentStart marks the text behind its last
    // complete literal, and m_scan is where the search for the next line end begins; both return
    // to 0 when a command is taken out. One read may bring part of a command or several commands,
    // hence the loop.
    m_in += m_socket->readAll();
    while (!m_stalled) {
        const qsizetype crlf = m_in.indexOf("\r\n", m_scan);
        if (crlf < 0)
            return;
        // A literal announced before this line end belongs to the command.
        const QByteArray segment = m_in.mid(m_segmentStart, crlf - m_segmentStart);
        // Only a line that ends in "{n}" or "{n+}" announces a literal; with anything but a number
        // between the braces it is an ordinary line.
        const qsizetype open = segment.lastIndexOf('{');
        if (segment.endsWith('}') && open >= 0) {
            bool isNumber = false;
            const qsizetype count =
                segment.mid(open + 1, segment.size() - open - 2).replace('+', "").toLongLong(&isNumber);
            if (isNumber) {
                // The literal isn't complete yet. A client using "{n}" waits for a go-ahead, which
                // must be sent only once however many reads the literal takes; "{n+}" doesn't
                // wait. Setting m_scan to this line end makes the next read come back to the same
                // announcement.
                if (m_in.size() < crlf + 2 + count) {
                    if (!m_continuationSent && !segment.endsWith("+}"))
                        sendLine("+ go ahead");
                    m_continuationSent = true;
                    m_scan = crlf;
                    return;
                }
                m_continuationSent = false;
                // Jumps over the literal's bytes, so line ends inside a message don't end the
                // command. With "{5}", a line end and "hello", the search goes on behind "hello",
                // and the next line end closes the command.
                m_scan = m_segmentStart = crlf + 2 + count;
                continue;
            }
        }
        const QByteArray line = m_in.left(crlf);
        // The command leaves the buffer before it is handled, so the bytes of a following one
        // start at index 0, where the reset positions expect them.
        m_in.remove(0, crlf + 2);
        m_scan = m_segmentStart = 0;
        handle(line);
    }
}

void FakeImapSession::handle(const QByteArray& line)
{
    CommandReader reader(line);
    QList<Token> tokens = reader.tokens();
    if (tokens.size() < 2) {
        sendLine("* BAD Invalid tag");
        return;
    }
    const QByteArray tag = tokens.takeFirst().text;
    QString verb = textOf(tokens.takeFirst()).toUpper();
    // UID and the word after it become one verb, such as "UID FETCH", which is the form that
    // stallOn and answer compare with.
    if (verb == QLatin1String("UID") && !tokens.isEmpty())
        verb += QLatin1Char(' ') + textOf(tokens.takeFirst()).toUpper();
    QString stallOn;
    // The command is logged before it is answered or stalled, so tests also see refused and
    // unanswered ones. stallOn is copied out because the handlers called later lock the state
    // themselves.
    m_server.update([&](FakeGmailState& state) {
        state.commands.append(line);
        stallOn = state.faults.stallOn;
    });
    if (!stallOn.isEmpty() && verb == stallOn) {
        m_stalled = true; // read, never answered
        return;
    }
    answer(tag, verb, tokens);
}

void FakeImapSession::answer(const QByteArray& tag, const QString& verb, const QList<Token>& args)
{
    // The order of the branches sets what is allowed when. The verbs up to LOGIN work at any time,
    // those after the login check need a login, and the UID commands after the m_selected check
    // also need a selected folder. A new verb must go into the group with its precondition.
    if (verb == QLatin1String("CAPABILITY")) {
        sendLine("* CAPABILITY IMAP4rev1 UNSELECT IDLE NAMESPACE ID CHILDREN X-GM-EXT-1 UIDPLUS ENABLE MOVE "
                 "SPECIAL-USE LITERAL+");
        sendLine(tag + " OK Thats all she wrote!");
    } else if (verb == QLatin1String("NOOP")) {
        sendLine(tag + " OK Success");
    } else if (verb == QLatin1String("LOGOUT")) {
        sendLine("* BYE LOGOUT Requested");
        sendLine(tag + " OK 73 good day (Success)");
        // Closes only after the two lines above have been written out.
        m_socket->disconnectFromHost();
    } else if (verb == QLatin1String("LOGIN")) {
        bool accepted = false;
        m_server.update([&](FakeGmailState& state) {
            accepted = args.size() == 2 && textOf(args[0]) == state.user && textOf(args[1]) == state.password;
            // Only accepted logins are counted.
            state.logins += accepted ? 1 : 0;
        });
        m_loggedIn = accepted;
        sendLine(tag
                 + (accepted ? " OK owner@example.org authenticated (Success)"
                             : " NO [AUTHENTICATIONFAILED] Invalid credentials (Failure)"));
    } else if (!m_loggedIn) {
        sendLine(tag + " BAD Command not allowed now.");
    } else if (verb == QLatin1String("LIST")) {
        list(tag);
    } else if (verb == QLatin1String("STATUS")) {
        status(tag, args);
    } else if (verb == QLatin1String("SELECT") || verb == QLatin1String("EXAMINE")) {
        select(tag, args, verb == QLatin1String("EXAMINE"));
    } else if (verb == QLatin1String("CREATE")) {
        create(tag, args);
    } else if (verb == QLatin1String("APPEND")) {
        append(tag, args);
    } else if (m_selected.isEmpty()) {
        sendLine(tag + " BAD Command not allowed in this state.");
    } else if (verb == QLatin1String("UID SEARCH")) {
        search(tag, args);
    } else if (verb == QLatin1String("UID FETCH")) {
        fetch(tag, args);
    } else if (verb == QLatin1String("UID STORE")) {
        store(tag, args);
    } else if (verb == QLatin1String("UID MOVE")) {
        move(tag, args);
    } else {
        sendLine(tag + " BAD Unknown command " + verb.toUtf8());
    }
}

namespace {

struct Folder {
    QString path;
    QStringList flags;
};

QList<Folder> foldersOf(const FakeGmailState& state)
{
    // LIST sends this list and hasFolder checks against it, so a special folder switched off in
    // the state is refused by SELECT and APPEND as well as hidden.
    QList<Folder> folders = {
        {QStringLiteral("INBOX"), {QStringLiteral("\\HasNoChildren")}},
        {QStringLiteral("[Gmail]"), {QStringLiteral("\\HasChildren"), QStringLiteral("\\Noselect")}}};
    if (state.showAllMail)
        folders.append({kAllMail, {QStringLiteral("\\All"), QStringLiteral("\\HasNoChildren")}});
    if (state.showDrafts)
        folders.append({kDrafts, {QStringLiteral("\\Drafts"), QStringLiteral("\\HasNoChildren")}});
    folders.append(
        {QStringLiteral("[Gmail]/Sent Mail"), {QStringLiteral("\\HasNoChildren"), QStringLiteral("\\Sent")}});
    folders.append({QStringLiteral("[Gmail]/Spam"), {QStringLiteral("\\HasNoChildren"), QStringLiteral("\\Junk")}});
    if (state.showTrash)
        folders.append({kTrash, {QStringLiteral("\\HasNoChildren"), QStringLiteral("\\Trash")}});
    for (const QString& label : state.userLabels)
        folders.append({label, {QStringLiteral("\\HasNoChildren")}});
    return folders;
}

bool hasFolder(const FakeGmailState& state, const QString& path)
{
    const QList<Folder> folders = foldersOf(state);
    return std::any_of(folders.begin(), folders.end(), [&](const Folder& folder) { return folder.path == path; });
}

// The mails of a folder view ("all", "trash", "inbox"), by UID.
QList<FakeGmailMail*> viewOf(FakeGmailState& state, const QString& view)
{
    // The pointers lead into state.mails, so they hold only inside the update call and while no
    // mail is added or removed. A mail in the Trash appears in no other view, even if it still has
    // its \Inbox label.
    QList<FakeGmailMail*> mails;
    for (FakeGmailMail& mail : state.mails) {
        const bool inView = view == QLatin1String("trash")
            ? mail.inTrash
            : !mail.inTrash && (view == QLatin1String("all") || mail.labels.contains(QStringLiteral("\\Inbox")));
        if (inView)
            mails.append(&mail);
    }
    const bool trash = view == QLatin1String("trash");
    // The position in this order plus one is the sequence number that FETCH, STORE and MOVE
    // report, and the last entry has the UID that "*" stands for.
    std::sort(mails.begin(), mails.end(), [trash](const FakeGmailMail* a, const FakeGmailMail* b) {
        return (trash ? a->trashUid : a->uid) < (trash ? b->trashUid : b->uid);
    });
    return mails;
}

qint64 uidIn(const FakeGmailMail& mail, const QString& view)
{
    // A mail has a separate UID in the Trash, so answers must use the one of the selected view.
    return view == QLatin1String("trash") ? mail.trashUid : mail.uid;
}

QString viewForPath(const QString& path)
{
    // Other paths give an empty view, which STATUS, SELECT and MOVE answer with NO. This also
    // holds for folders that LIST shows, such as Sent Mail and the user labels.
    if (path == kAllMail)
        return QStringLiteral("all");
    if (path == kTrash)
        return QStringLiteral("trash");
    if (path.compare(QLatin1String("INBOX"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("inbox");
    return {};
}

} // namespace

void FakeImapSession::list(const QByteArray& tag)
{
    QList<Folder> folders;
    // The folders are copied under the lock and sent after it. The client's reference and pattern
    // aren't looked at: the answer is the full list.
    m_server.update([&](FakeGmailState& state) { folders = foldersOf(state); });
    for (const Folder& folder : folders)
        sendLine("* LIST " + listOf(folder.flags, false) + " \"/\" " + quote(folder.path));
    sendLine(tag + " OK Success");
}

void FakeImapSession::status(const QByteArray& tag, const QList<Token>& args)
{
    const QString view = args.isEmpty() ? QString() : viewForPath(textOf(args[0]));
    if (view.isEmpty()) {
        sendLine(tag + " NO [NONEXISTENT] Unknown Mailbox");
        return;
    }
    qint64 messages = 0;
    qint64 unseen = 0;
    m_server.update([&](FakeGmailState& state) {
        // Counts both values whichever items were asked for, and leaves the selected folder as it
        // is.
        for (const FakeGmailMail* mail : viewOf(state, view)) {
            ++messages;
            unseen += mail->flags.contains(QStringLiteral("\\Seen")) ? 0 : 1;
        }
    });
    sendLine("* STATUS " + quote(textOf(args[0])) + " (MESSAGES " + QByteArray::number(messages) + " UNSEEN "
             + QByteArray::number(unseen) + ")");
    sendLine(tag + " OK Success");
}

void FakeImapSession::select(const QByteArray& tag, const QList<Token>& args, bool readOnly)
{
    const QString path = args.isEmpty() ? QString() : textOf(args[0]);
    QString view = viewForPath(path);
    qint64 exists = 0;
    m_server.update([&](FakeGmailState& state) {
        // viewForPath knows the Trash and All Mail even when the state hides them; clearing the
        // view here turns that case into the NO below.
        if (!hasFolder(state, path))
            view.clear();
        else
            exists = viewOf(state, view).size();
    });
    if (view.isEmpty()) {
        sendLine(tag + " NO [NONEXISTENT] Unknown Mailbox: " + path.toUtf8() + " (Failure)");
        return;
    }
    m_selected = view;
    m_readOnly = readOnly;
    sendLine("* FLAGS (\\Answered \\Flagged \\Draft \\Deleted \\Seen $NotPhishing $Phishing)");
    sendLine("* " + QByteArray::number(exists) + " EXISTS");
    sendLine("* 0 RECENT");
    sendLine("* OK [UIDVALIDITY 1] UIDs valid.");
    sendLine(tag + (readOnly ? " OK [READ-ONLY] " : " OK [READ-WRITE] ") + path.toUtf8() + " selected. (Success)");
}

void FakeImapSession::search(const QByteArray& tag, const QList<Token>& args)
{
    QList<Token> rest = args;
    // An optional charset and its name are dropped, which leaves exactly one key and its value.
    if (rest.size() >= 2 && textOf(rest[0]).toUpper() == QLatin1String("CHARSET"))
        rest = rest.mid(2);
    if (rest.size() != 2) {
        sendLine(tag + " BAD Could not parse command");
        return;
    }
    const QString key = textOf(rest[0]).toUpper();
    const QString value = textOf(rest[1]);
    static const QStringList keys = {QStringLiteral("X-GM-RAW"), QStringLiteral("X-GM-MSGID"),
                                     QStringLiteral("X-GM-THRID")};
    if (!keys.contains(key)) {
        sendLine(tag + " BAD Could not parse command");
        return;
    }
    QByteArray numbers;
    m_server.update([&](FakeGmailState& state) {
        // vanishedUids isn't consulted here, so such a mail is still found and then missing in
        // FETCH, STORE and MOVE. The UIDs come in ascending order, as the view is sorted; no hit
        // gives a bare "* SEARCH".
        for (const FakeGmailMail* mail : viewOf(state, m_selected)) {
            const bool hit = key == QLatin1String("X-GM-RAW") ? matchesQuery(*mail, value, state.user)
                : key == QLatin1String("X-GM-MSGID")          ? mail->msgId == value
                                                              : mail->thread == value;
            if (hit)
                numbers += ' ' + QByteArray::number(uidIn(*mail, m_selected));
        }
    });
    sendLine("* SEARCH" + numbers);
    sendLine(tag + " OK SEARCH completed (Success)");
}

namespace {

// The flag news the state asks for, as "* seq FETCH (…)" lines: those to send before the rows
// and those after them.
std::pair<QByteArray, QByteArray> flagNewsOf(const FakeGmailState& state, const QList<FakeGmailMail*>& view,
                                             const QString& selected)
{
    QByteArray before;
    QByteArray after;
    for (const auto& news : state.faults.flagNews) {
        // The sequence number depends on the selected view, so a UID that isn't in it produces no
        // line. For the third mail without a UID the line reads "* 3 FETCH (FLAGS (\Seen))", and
        // the client has to know which mail is third.
        for (qsizetype seq = 0; seq < view.size(); ++seq) {
            const qint64 uid = uidIn(*view[seq], selected);
            if (uid != news.uid)
                continue;
            const QByteArray line = "* " + QByteArray::number(seq + 1) + " FETCH ("
                + (news.withUid ? "UID " + QByteArray::number(uid) + ' ' : QByteArray()) + "FLAGS "
                + flagList(*view[seq]) + ")\r\n";
            (news.beforeRows ? before : after) += line;
        }
    }
    return {before, after};
}

} // namespace

void FakeImapSession::fetch(const QByteArray& tag, const QList<Token>& args)
{
    if (args.size() != 2) {
        sendLine(tag + " BAD Could not parse command");
        return;
    }
    const QStringList items = textsOf(args[1]);
    // Everything is checked before the first row is built, so a refused command has set no \Seen
    // flag.
    if (items.isEmpty() || !std::all_of(items.begin(), items.end(), isFetchItem)) {
        sendLine(tag + " BAD Could not parse command");
        return;
    }
    struct Cut {
        QByteArray before; // up to and with half of the whole message's bytes
        bool drop = false;
    };
    std::optional<Cut> cut;
    QByteArray out;
    m_server.update([&](FakeGmailState& state) {
        const QList<FakeGmailMail*> view = viewOf(state, m_selected);
        const qint64 highest = view.isEmpty() ? 0 : uidIn(*view.last(), m_selected);
        const QList<qint64> asked = uidsOf(textOf(args[0]), highest);
        const QSet<qint64> wanted(asked.begin(), asked.end()); // a large mailbox is looked up once per mail
        // Both parts are built before the rows, so the later news doesn't show a \Seen flag that
        // this same command sets.
        const auto [newsBefore, newsAfter] = flagNewsOf(state, view, m_selected);
        out += newsBefore;
        for (qsizetype seq = 0; seq < view.size() && !cut; ++seq) {
            FakeGmailMail& mail = *view[seq];
            const qint64 uid = uidIn(mail, m_selected);
            // A vanished or unknown UID is left out without an error, and the command still ends
            // with OK.
            if (!wanted.contains(uid) || state.faults.vanishedUids.contains(uid))
                continue;
            // The UID goes into each row here. The item "UID" passes the check above but has no
            // branch below, which keeps it from being sent twice.
            QByteArray row = "* " + QByteArray::number(seq + 1) + " FETCH (UID " + QByteArray::number(uid);
            for (const QString& itemText : items) {
                const QString item = itemText.toUpper();
                if (item == QLatin1String("FLAGS")) {
                    row += " FLAGS " + flagList(mail);
                } else if (item == QLatin1String("X-GM-LABELS")) {
                    row += " X-GM-LABELS " + listOf(mail.labels, true);
                } else if (item == QLatin1String("X-GM-THRID")) {
                    row += " X-GM-THRID " + mail.thread.toLatin1();
                } else if (item == QLatin1String("X-GM-MSGID")) {
                    if (!mail.msgId.isEmpty())
                        row += " X-GM-MSGID " + mail.msgId.toLatin1();
                } else if (item == QLatin1String("INTERNALDATE")) {
                    row += " INTERNALDATE " + internalDate(mail.internalDate);
                } else if (item == QLatin1String("RFC822.SIZE")) {
                    row += " RFC822.SIZE " + QByteArray::number(mail.raw.size());
                } else if (item == QLatin1String("ENVELOPE")) {
                    row += " ENVELOPE " + remembered(mail.raw, "ENVELOPE", [&] { return envelope(mail.raw); });
                } else if (item == QLatin1String("BODYSTRUCTURE")) {
                    row += " BODYSTRUCTURE "
                        + (mail.bodyStructure.isEmpty()
                               ? "(\"TEXT\" \"PLAIN\" (\"CHARSET\" \"utf-8\") NIL NIL \"7BIT\" "
                                   + QByteArray::number(mail.raw.size()) + " 1 NIL NIL NIL)"
                               : mail.bodyStructure);
                } else if (item.contains(QLatin1String("[HEADER.FIELDS"))) {
                    // Taken from the upper-cased item, so the names already have the case that
                    // headerFields needs.
                    const qsizetype open = item.indexOf(QLatin1Char('(')) + 1;
                    const QStringList names =
                        item.mid(open, item.indexOf(QLatin1Char(')')) - open).split(QLatin1Char(' '));
                    const QByteArray fields = remembered(mail.raw, names.join(QLatin1Char(' ')).toLatin1(),
                                                         [&] { return headerFields(mail.raw, names); });
                    row += " BODY[HEADER.FIELDS (" + names.join(QLatin1Char(' ')).toLatin1() + ")] {"
                        + QByteArray::number(fields.size()) + "}\r\n" + fields;
                } else if (item.startsWith(QLatin1String("BODY.PEEK[]")) || item.startsWith(QLatin1String("BODY[]"))) {
                    const qsizetype origin = item.indexOf(QLatin1String("<0."));
                    // For "BODY.PEEK[]<0.2048>" the text behind "<0." is "2048>", and without its
                    // last character it gives 2048. A shorter message is sent whole, and the
                    // announced size is that of the bytes really taken.
                    const qsizetype limit = origin < 0 ? mail.raw.size() : item.mid(origin + 3).chopped(1).toLongLong();
                    const QByteArray bytes = mail.raw.left(limit);
                    row += QByteArray(origin < 0 ? " BODY[]" : " BODY[]<0>") + " {" + QByteArray::number(bytes.size())
                        + "}\r\n";
                    if (state.faults.dropMidLiteral || state.faults.stallMidLiteral) {
                        // The row already announces the full size, but only half the bytes follow:
                        // 500 of 1000. Earlier rows are kept in front, and setting cut also ends
                        // the loop over the mails.
                        cut = Cut{out + row + bytes.left(bytes.size() / 2), state.faults.dropMidLiteral};
                        break;
                    }
                    row += bytes;
                    // Reading with BODY[] marks the mail as seen, while BODY.PEEK[] doesn't. A
                    // FLAGS item placed earlier in the same row still shows the flags from before.
                    if (item.startsWith(QLatin1String("BODY[]")))
                        mail.flags.insert(QStringLiteral("\\Seen"));
                }
            }
            out += row + ")\r\n";
        }
        out += newsAfter;
    });
    if (cut) {
        send(cut->before);
        // No tagged answer follows and later commands stay unread, so the client is left waiting
        // for the rest of the literal. With dropMidLiteral the connection closes once the half has
        // been written; that one wins if both faults are set.
        m_stalled = true;
        if (cut->drop)
            m_socket->disconnectFromHost();
        return;
    }
    send(out);
    sendLine(tag + " OK Success");
}

void FakeImapSession::store(const QByteArray& tag, const QList<Token>& args)
{
    if (args.size() != 3) {
        sendLine(tag + " BAD Could not parse command");
        return;
    }
    if (m_readOnly) {
        sendLine(tag + " NO STORE attempt on READ-ONLY folder (Failure)");
        return;
    }
    // "+FLAGS", "-X-GM-LABELS.SILENT", "FLAGS" (replace) …; any other operation is a client fault.
    static const QRegularExpression operations(QStringLiteral("^([+-]?)(FLAGS|X-GM-LABELS)(\\.SILENT)?$"));
    const QRegularExpressionMatch operation = operations.match(textOf(args[1]).toUpper());
    if (!operation.hasMatch()) {
        sendLine(tag + " BAD Could not parse command");
        return;
    }
    // Counted only after the syntax and read-only checks, so commands refused there don't shift
    // the number that noOnStore names. The count starts at 1 for each session, which is why 0
    // switches the fault off.
    ++m_stores;
    const QString sign = operation.captured(1);
    const bool labels = operation.captured(2) == QLatin1String("X-GM-LABELS");
    const bool silent = operation.hasCaptured(3) && !operation.captured(3).isEmpty();
    const QStringList values = textsOf(args[2]);
    bool refused = false;
    QByteArray out;
    m_server.update([&](FakeGmailState& state) {
        if (state.faults.noOnStore == m_stores) {
            // Leaves before any mail is touched; the NO is sent outside the lock.
            refused = true;
            return;
        }
        const QList<FakeGmailMail*> view = viewOf(state, m_selected);
        const qint64 highest = view.isEmpty() ? 0 : uidIn(*view.last(), m_selected);
        const QList<qint64> wanted = uidsOf(textOf(args[0]), highest);
        // The view was taken once, so a mail that loses its \Inbox label here doesn't move the
        // sequence numbers of those after it.
        for (qsizetype seq = 0; seq < view.size(); ++seq) {
            FakeGmailMail& mail = *view[seq];
            const qint64 uid = uidIn(mail, m_selected);
            if (!wanted.contains(uid) || state.faults.vanishedUids.contains(uid))
                continue;
            if (!state.faults.storesNotApplied) {
                // Without a sign the values replace the old ones: the set is emptied here and the
                // loop below adds them like a "+".
                if (sign.isEmpty() && labels)
                    mail.labels.clear();
                else if (sign.isEmpty())
                    mail.flags.clear();
                for (const QString& value : values) {
                    // Labels are a list, so a duplicate has to be prevented here; flags are a set
                    // and need no such check.
                    if (labels && sign != QLatin1String("-") && !mail.labels.contains(value))
                        mail.labels.append(value);
                    else if (labels && sign == QLatin1String("-"))
                        mail.labels.removeAll(value);
                    else if (!labels && sign != QLatin1String("-"))
                        mail.flags.insert(value);
                    else if (!labels)
                        mail.flags.remove(value);
                }
            }
            // Reports the values as they are now. With storesNotApplied these are the old ones,
            // which lets a client notice that its change had no effect. ".SILENT" drops the line
            // but not the final OK.
            if (!silent)
                out += "* " + QByteArray::number(seq + 1) + " FETCH (UID " + QByteArray::number(uid)
                    + (labels ? QByteArray(" X-GM-LABELS " + listOf(mail.labels, true))
                              : QByteArray(" FLAGS " + flagList(mail)))
                    + ")\r\n";
        }
    });
    if (refused) {
        sendLine(tag + " NO [CANNOT] Something went wrong, please try again (Failure)");
        return;
    }
    send(out);
    sendLine(tag + " OK Success");
}

void FakeImapSession::move(const QByteArray& tag, const QList<Token>& args)
{
    if (args.size() != 2) {
        sendLine(tag + " BAD Could not parse command");
        return;
    }
    const QString target = viewForPath(textOf(args[1]));
    // An unknown target and the selected folder itself are both refused before anything changes.
    if (target.isEmpty() || target == m_selected) {
        sendLine(tag + " NO [TRYCREATE] Folder doesn't exist. (Failure)");
        return;
    }
    QByteArray out;
    m_server.update([&](FakeGmailState& state) {
        const QList<FakeGmailMail*> view = viewOf(state, m_selected);
        const qint64 highest = view.isEmpty() ? 0 : uidIn(*view.last(), m_selected);
        const QList<qint64> wanted = uidsOf(textOf(args[0]), highest);
        qsizetype removed = 0;
        for (qsizetype seq = 0; seq < view.size(); ++seq) {
            FakeGmailMail& mail = *view[seq];
            const qint64 uid = uidIn(mail, m_selected);
            if (!wanted.contains(uid) || state.faults.vanishedUids.contains(uid))
                continue;
            // Taken anew for each mail and above all UIDs of both kinds, so a moved mail never
            // gets one in use. With 7 as the highest, two moved mails get 8 and 9.
            const qint64 newUid = state.nextUid();
            if (target == QLatin1String("trash")) {
                mail.inTrash = true;
                // The All Mail UID stays in place meanwhile; leaving the Trash replaces it below
                // with a new one.
                mail.trashUid = newUid;
            } else {
                mail.inTrash = false;
                mail.trashUid = 0;
                mail.uid = newUid;
                if (!mail.labels.contains(QStringLiteral("\\Inbox")))
                    mail.labels.append(QStringLiteral("\\Inbox"));
            }
            out += "* OK [COPYUID 1 " + QByteArray::number(uid) + ' ' + QByteArray::number(newUid) + "]\r\n";
            // Each EXPUNGE shifts the later mails down by one for the client, so the mails already
            // removed are subtracted: moving the second and fourth mail reports 2 and then 3.
            out += "* " + QByteArray::number(seq + 1 - removed++) + " EXPUNGE\r\n";
        }
    });
    send(out);
    sendLine(tag + " OK Success");
}

void FakeImapSession::create(const QByteArray& tag, const QList<Token>& args)
{
    const QString name = args.isEmpty() ? QString() : textOf(args[0]);
    bool exists = false;
    m_server.update([&](FakeGmailState& state) {
        // Compares with the system folders too, not just the user labels. A new name then shows up
        // in the next LIST.
        exists = hasFolder(state, name);
        if (!exists)
            state.userLabels.append(name);
    });
    sendLine(tag
             + (exists ? QByteArray(" NO [ALREADYEXISTS] Duplicate folder name " + name.toUtf8() + " (Failure)")
                       : QByteArray(" OK Success")));
}

void FakeImapSession::append(const QByteArray& tag, const QList<Token>& args)
{
    // The message must come last, as a literal or a quoted string; an atom or a list in its place
    // is refused.
    if (args.size() < 2 || args.last().kind != Token::Kind::String) {
        sendLine(tag + " BAD Could not parse command");
        return;
    }
    const QString folder = textOf(args[0]);
    bool known = false;
    m_server.update([&](FakeGmailState& state) {
        known = hasFolder(state, folder);
        // The message is only recorded for the tests and doesn't join the mails, so searches won't
        // find it. With more than two arguments the second is read as the flags, as in a folder,
        // (\Draft) and the message.
        if (known)
            state.appended.append({folder, args.size() > 2 ? textsOf(args[1]) : QStringList(), args.last().text});
    });
    // The UID in the answer is a constant and doesn't identify the recorded message.
    sendLine(tag + (known ? " OK [APPENDUID 1 1] (Success)" : " NO [TRYCREATE] Folder doesn't exist. (Failure)"));
}

} // namespace tavrin::mail
