#pragma once

// The mail routes of the main window's selection: "mail:" and a word, with the mail's account
// key and UID ("mail:read:a1b2:42") or a sender's address ("mail:from:…"). Words and separators
// match exactly; there is no escaping.

#include <QString>

#include <optional>

namespace tavrin {

struct MailSelection {
    enum class Kind { read, ai, reply, verify, brain, callout, todos, compose, sort, runs, from };

    Kind kind = Kind::read;
    QString konto;
    qint64 uid = 0;
    QString address; // of `from`, exactly as written

    // Absent for a text that is no mail route, or whose mail part is malformed.
    static std::optional<MailSelection> parse(const QString& route);

    bool operator==(const MailSelection&) const = default;
};

} // namespace tavrin
