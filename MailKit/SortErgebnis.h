#pragma once

// The result of a sort run: what was meant to move, what read back as moved, what changed since
// the plan, and the accounts whose part failed.

#include <QMap>
#include <QString>
#include <QStringList>

namespace tavrin::mail::MailSorter {

struct Ergebnis final {
    QString lauf;
    int gewollt = 0;
    int bestaetigt = 0;
    QStringList nichtBestaetigt;
    int geaendertSeitProbelauf = 0;
    QMap<QString, QString> probleme;
    // Some account's part ended early on an error, so not every ticked mail was handled; the
    // counts still hold the groups that were moved and confirmed before it stopped.
    bool gestoppt = false;

    bool operator==(const Ergebnis&) const = default;
};

} // namespace tavrin::mail::MailSorter
