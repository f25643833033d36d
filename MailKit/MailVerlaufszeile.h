#pragma once

// One earlier mail of a sender, as the sender service history finds it in All Mail.

#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

namespace tavrin::mail {

struct MailVerlaufszeile final {
    QDateTime datum;
    QString betreff;

    bool operator==(const MailVerlaufszeile&) const = default;
};

// Sender address, exactly as in MailKopf::von, to the sender's earlier mails in server order.
using SenderHistory = QHash<QString, std::vector<MailVerlaufszeile>>;

} // namespace tavrin::mail
