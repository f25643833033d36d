#pragma once

// One raw message read into what the mail pages show: sender, recipients, subject, date,
// Message-ID, the first plain text, the first HTML text and the attachment names. Reading never
// fails: a malformed message still gives a best-effort result, nesting is bounded at 16 levels.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::mail {

struct MimeMessage final {
    QString von;
    QString an;
    QString betreff;
    QString datum;
    std::optional<QString> messageId;
    QString text;
    QString html;
    QStringList anhaenge;

    static MimeMessage fromRaw(const QByteArray& raw);

    // The plain text, or the HTML text without its tags when there is no plain text.
    QString klartext() const;

    bool operator==(const MimeMessage&) const = default;
};

} // namespace tavrin::mail
