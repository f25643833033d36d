#pragma once

// The mails of one bucket from one sender, for the overview's grouped lists.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tavrin::mail {

struct SenderGruppe final {
    QString von;
    int anzahl = 0;
    int ungelesen = 0;
    QDateTime zuletzt;
    // Accounts holding the sender's mails, each once, the account of the newest mail first.
    QStringList konten;

    bool operator==(const SenderGruppe&) const = default;
};

} // namespace tavrin::mail
