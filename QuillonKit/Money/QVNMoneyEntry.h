#pragma once

// One booking line of the tester's money overview.

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin::quillon {

struct QVNMoneyEntry {
    QString id = QStringLiteral("0");
    QString kind = QStringLiteral("time");
    QString status = QStringLiteral("approved");
    qint64 amountCents = 0;
    QString reason;
    QString mode = QStringLiteral("play");
    std::optional<QString> projectName;
    std::optional<QDateTime> reviewDue;
    std::optional<QDateTime> createdAt;

    bool isPlayMoney() const { return mode == u"play"; }
    // Never fails on an object: what is missing or unreadable keeps its default.
    static QVNMoneyEntry fromObject(const QJsonObject& object);
    bool operator==(const QVNMoneyEntry&) const = default;
};

} // namespace tavrin::quillon
