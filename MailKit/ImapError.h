#pragma once

// The error of the whole mail library. `what()` is the text the owner reads; `kind()` and
// `detail()` let callers and tests tell the cases apart.

#include <QString>

#include <stdexcept>

namespace tavrin::mail {

class ImapError final : public std::runtime_error {
public:
    enum class Kind {
        Blocked, // detail: the refused command word, or what failed its check
        Rejected, // detail: the server's completion text
        AuthFailed,
        Malformed,
        Closed,
        Timeout,
        NoAllMail,
        NoDrafts,
        NoTrash,
        NotFound,
    };

    static ImapError blocked(const QString& what) { return ImapError(Kind::Blocked, what); }
    static ImapError rejected(const QString& answer) { return ImapError(Kind::Rejected, answer); }
    static ImapError authFailed() { return ImapError(Kind::AuthFailed); }
    static ImapError malformed() { return ImapError(Kind::Malformed); }
    static ImapError closed() { return ImapError(Kind::Closed); }
    static ImapError timeout() { return ImapError(Kind::Timeout); }
    static ImapError noAllMail() { return ImapError(Kind::NoAllMail); }
    static ImapError noDrafts() { return ImapError(Kind::NoDrafts); }
    static ImapError noTrash() { return ImapError(Kind::NoTrash); }
    static ImapError notFound() { return ImapError(Kind::NotFound); }

    explicit ImapError(Kind kind, const QString& detail = {});

    Kind kind() const { return m_kind; }
    const QString& detail() const { return m_detail; }

    bool operator==(const ImapError& other) const { return m_kind == other.m_kind && m_detail == other.m_detail; }

    // The user text of a given case, as `what()` gives it.
    static QString userText(Kind kind, const QString& detail);

private:
    Kind m_kind;
    QString m_detail;
};

} // namespace tavrin::mail
