#pragma once

// Every command a session is about to send passes this guard first: per session mode only a
// short whitelist of commands with fixed arguments is let through, and nothing else is ever
// written. No mode can expunge, delete, copy, rename, set the deleted flag or change any flag
// but the seen flag; the guard also owns the exact wire form of a command.

#include "MailKit/ImapCommand.h"
#include "MailKit/ImapMode.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace tavrin::mail::ImapGuard {

// The prefix of every label that sorting creates or changes; other labels are the owner's.
inline constexpr QLatin1String kSortierPrefix("Automatisch/");

// Returns when the command may be sent in `mode`; throws ImapError::blocked otherwise.
void check(const ImapCommand& command, const ImapMode& mode, const std::optional<QString>& entwurfOrdner,
           const std::optional<QString>& alleMail, const std::optional<QString>& papierkorb);

// The command's bytes, split after each literal announcement (each further chunk is sent after
// the server's continuation request). Throws ImapError::blocked("value") for an argument that
// cannot be sent.
QList<QByteArray> encode(const ImapCommand& command, const QString& tag);

// Whether a text goes as a quoted string: every byte printable ASCII. Anything else goes as a
// literal.
bool sendsQuoted(const QByteArray& utf8);

// The UIDs as one atom "3,1,2" (order kept, no ranges); throws ImapError::blocked("uid set")
// for an empty list or a negative UID.
ImapArg uidSet(const QList<qint64>& uids);

bool istSortierBefehl(SortierModus mode, const ImapCommand& command, const std::optional<QString>& alleMail);
bool istAktionsBefehl(AktionsModus mode, const ImapCommand& command, const std::optional<QString>& alleMail,
                      const std::optional<QString>& papierkorb);
bool eineUid(const ImapArg& arg);
bool istEntwurf(const std::vector<ImapArg>& args, const std::optional<QString>& ordner);
bool istFetchErlaubt(const std::vector<ImapArg>& args);

} // namespace tavrin::mail::ImapGuard
