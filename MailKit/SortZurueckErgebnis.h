#pragma once

// The result of undoing a sort run.

#include <QMap>
#include <QString>
#include <QStringList>

namespace tavrin::mail::MailSorter {

struct ZurueckErgebnis final {
    QString lauf;
    int moeglich = 0;
    int bestaetigt = 0;
    QStringList nichtBestaetigt;
    int ohneLabel = 0;
    // By account key; the key "-" carries a text that concerns no single account.
    QMap<QString, QString> probleme;

    bool operator==(const ZurueckErgebnis&) const = default;
};

} // namespace tavrin::mail::MailSorter
