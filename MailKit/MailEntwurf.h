#pragma once

// A reply draft and the exact bytes of its RFC 5322 message: plain text in UTF-8 with a Base64
// body and RFC 2047 encoded words in the header. A reply is never sent by the system; the draft
// waits in the account's Drafts folder until the owner sends it from Gmail.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::mail {

struct MailEntwurf final {
    QString vonAdresse;
    QString vonName;
    QString an;
    QString betreff;
    QString text;
    std::optional<QString> inReplyTo;
    QStringList references;

    // The most characters (grapheme clusters) a body may have.
    static constexpr qsizetype maxText = 50'000;

    // Whether `text` is exactly one plain address.
    static bool istAdresse(const QString& text);

    // The message with `jetzt` in its Date header; throws MailEntwurfProblem, the first that
    // applies, before anything is built.
    QByteArray roh(const QDateTime& jetzt) const;

    bool operator==(const MailEntwurf&) const = default;
};

// The subject of a reply: trimmed, with "Re: " in front unless it already begins with a reply mark.
QString antwortBetreff(const QString& betreff);

} // namespace tavrin::mail
