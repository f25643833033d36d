#pragma once

// The words of the sort runs page: a run's lines, what its undo brought back, the done and
// delete entries grouped by the click that made them, and the question before a run is undone.

#include "MailKit/MailActionEntry.h"
#include "MailKit/SortLauf.h"
#include "MailKit/SortZurueckErgebnis.h"
#include "Tavrin/Mail/MailSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavrin::MailRunText {

// "<day>: 12 mails".
QString heading(const mail::SortLauf& run);
// "Automatisch/News 3 · Automatisch/Shops 1", by label name.
QString labelsLine(const mail::SortLauf& run);
// "Run <id> · <addresses>", "removed account" for a key no account has.
QString runLine(const mail::SortLauf& run, const MailSettings& settings);
// The confirmed line, then the red lines: what was not confirmed (the first 20) and each problem.
QString confirmedLine(const mail::MailSorter::ZurueckErgebnis& result);
QStringList problemLines(const mail::MailSorter::ZurueckErgebnis& result);
// "Not confirmed: " and the first 20 texts.
QString notConfirmed(const QStringList& texts);
// The entries by click: one list per group (an entry without one is a click of its own), in the
// order the newest entry of each stands.
QList<QList<mail::MailActionEntry>> clicks(const QList<mail::MailActionEntry>& actions);
// "Did not finish: Deleted 3 mails · <day> · <address>".
QString clickLine(const QList<mail::MailActionEntry>& click, const MailSettings& settings);
// The entries of a click not yet taken back, in its order.
QList<mail::MailActionEntry> open(const QList<mail::MailActionEntry>& click);
// "Bring back 1 mail from this run?", with what the undo does at Google.
QString undoQuestion(int mails);
QString undoDetail();

} // namespace tavrin::MailRunText
