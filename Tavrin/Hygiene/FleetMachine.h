#pragma once

// One of the user's other machines as the fleet folder describes it: reachability, disk, memory
// and security, with a health level and a one-line summary derived from them.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct FleetMachine {
    // Ordered: a higher level needs more attention.
    enum class Level { ok = 0, unknown = 1, attention = 2, critical = 3 };

    QString name;
    std::optional<bool> online;
    std::optional<QDateTime> offlineSince;
    std::optional<QDateTime> measuredAt;
    QString os;
    std::optional<double> freeGB;
    std::optional<double> totalGB;
    std::optional<qint64> usedPercent;
    std::optional<double> swapGB;
    std::optional<qint64> memoryFreePercent;
    QStringList problems;
    QStringList updates;
    qint64 openPorts = 0;

    Level level() const;
    // "Offline since 3 Mar · 245 GB free · FileVault off +2", or "No values yet".
    QString summary() const;
    bool operator==(const FleetMachine&) const = default;
};

QString toString(FleetMachine::Level level);

namespace FleetText {
// Decimal: "1.5 TB" from 1000 GB up, else whole gigabytes ("245 GB").
QString gb(double value);
// The day of the month and the short month name, in the user's locale.
QString day(const QDateTime& date);
} // namespace FleetText

} // namespace tavrin
