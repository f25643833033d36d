#pragma once

#include <QDateTime>
#include <QString>

namespace tavrin::mail {

// One search hit over All Mail.
struct MailTreffer {
    QString konto;
    qint64 uid = 0;
    QString von;
    QString name; // cleaned
    QString betreff; // cleaned, codes masked
    QDateTime datum;

    QString id() const { return konto + QLatin1Char(':') + QString::number(uid); }
    bool operator==(const MailTreffer& other) const = default;
};

} // namespace tavrin::mail
