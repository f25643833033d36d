#pragma once

// The one-line weekly report of the portfolio, built from counts the store already knows (no
// AI call), and whether a written report is still fresh enough to show. Pure.

#include "Tavrin/Config/MaintenanceConfig.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct WeeklyDigest {
    qint64 inView = 0;
    qint64 rated = 0;
    qint64 deep = 0;
    qint64 newlyDiscovered = 0;
    QStringList rekindled; // display names, newest first
    qint64 decided = 0; // decisions of the last seven days
    qint64 stopped = 0; // of those, stop or merge
    qint64 readyToArchive = 0;
    qint64 waiting = 0;
    std::optional<QString> bestBet;

    static constexpr qint64 freshSeconds = 604'800;

    // "3 projects in view (2 rated, 1 deep) · 4 newly discovered · best bet: alpha"
    QString text() const;

    // The stored report while it is younger than a week; none when text or date is missing.
    static std::optional<QString> ifFresh(const MaintenanceConfig& maintenance, const QDateTime& now);
};

} // namespace tavrin
