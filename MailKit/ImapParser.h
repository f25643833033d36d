#pragma once

// Classifies one response line and reads the untagged FETCH, LIST, STATUS and SEARCH answers,
// with Gmail's FETCH items X-GM-LABELS, X-GM-THRID and X-GM-MSGID. Never fails: what cannot be
// read becomes Kind::Unreadable or Kind::Other.

#include "MailKit/ImapResponse.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::mail::ImapParser {

ImapResponse parse(const QByteArray& line);

// An IMAP date-time ("17-Jul-1996 02:44:25 -0700") as a UTC time; nothing when a part is
// missing or does not read.
std::optional<QDateTime> internalDate(const QString& text);

} // namespace tavrin::mail::ImapParser
