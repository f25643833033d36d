#pragma once

// One client connection of the fake Gmail server: reads commands (with their literals, asking
// for each with a continuation request), answers them from the shared state as Gmail would and
// injects the faults the state asks for. Lives on the server's thread.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

class QSslSocket;

namespace tavrin::mail {

class FakeGmailServer;
struct FakeGmailState;

class FakeImapSession final : public QObject {
    Q_OBJECT
public:
    // Takes over the socket (already wrapping the accepted connection).
    FakeImapSession(QSslSocket* socket, FakeGmailServer& server);

    // A token of a client command: an atom, a string (quoted or literal) or a list.
    struct Token {
        enum class Kind { Atom, String, List } kind = Kind::Atom;
        QByteArray text;
        QList<Token> list;
    };

private:
    void readCommands();
    void handle(const QByteArray& line);
    void answer(const QByteArray& tag, const QString& verb, const QList<Token>& args);
    void send(const QByteArray& bytes);
    void sendLine(const QByteArray& line) { send(line + "\r\n"); }

    void list(const QByteArray& tag);
    void status(const QByteArray& tag, const QList<Token>& args);
    void select(const QByteArray& tag, const QList<Token>& args, bool readOnly);
    void search(const QByteArray& tag, const QList<Token>& args);
    void fetch(const QByteArray& tag, const QList<Token>& args);
    void store(const QByteArray& tag, const QList<Token>& args);
    void move(const QByteArray& tag, const QList<Token>& args);
    void create(const QByteArray& tag, const QList<Token>& args);
    void append(const QByteArray& tag, const QList<Token>& args);

    QSslSocket* m_socket;
    FakeGmailServer& m_server;
    QByteArray m_in;
    qsizetype m_scan = 0;
    qsizetype m_segmentStart = 0;
    bool m_continuationSent = false;
    bool m_loggedIn = false;
    bool m_stalled = false;
    QString m_selected; // "all", "trash" or "inbox"; empty before a SELECT or EXAMINE
    bool m_readOnly = true;
    int m_stores = 0;
};

} // namespace tavrin::mail
