#pragma once

// The done and trash actions on single mails of one account, and their undo one mail at a
// time. Each call is one IMAP session in an action mode of the command guard, which lets
// through exactly the changes below, one UID per command. Every change is logged before it is
// made and read back after it; a failed change gets an aborted line.
//
// An undo runs only on the account its entry was made on, and stores flags or labels on a UID
// only after the mail behind it has shown the entry's Gmail message id.
//
// Calls block (run them on the I/O pool). Failures are ImapError, ImapConnectionError,
// Cancelled, or MailFileError for the log.

#include "MailKit/ImapTransport.h"
#include "MailKit/MailActionEntry.h"
#include "MailKit/MailActionLog.h"
#include "MailKit/MailZugang.h"

#include <QList>

#include <stop_token>

namespace tavrin::mail::MailAktionen {

// Changes the mails one by one and returns their entries in the order changed. No mail found
// is ImapError::notFound; a trash run stops before any change when a mail has no Gmail id.
QList<MailActionEntry> ausfuehren(MailAktion aktion, const MailZugang& zugang, const QList<qint64>& uids,
                                  const MailActionLog& log, const ImapTransportFactory& connect,
                                  std::stop_token stop = {});

// Undoes one entry's change and returns the mail's UID in All Mail afterwards (a new one after
// a trash undo); on success appends the entry with `zurueck` set.
qint64 zurueckholen(const MailActionEntry& entry, const MailZugang& zugang, const MailActionLog& log,
                    const ImapTransportFactory& connect, std::stop_token stop = {});

} // namespace tavrin::mail::MailAktionen
