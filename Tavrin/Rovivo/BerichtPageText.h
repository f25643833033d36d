#pragma once

// What the report page says for each kind of report entry ("woche", "portfolio", "quartal",
// "fern", anything else for the background service): the small line above the title, the
// title, and the lines of the weekly report and of the service's last runs. Relative times are
// read at `now` on every draw. Pure.

#include "Tavrin/Config/MaintenanceConfig.h"

#include <QDateTime>
#include <QStringList>

#include <vector>

namespace tavrin {

struct BerichtPageText {
    enum class Kind { Woche, Portfolio, Quartal, Fern, Dienst };

    // One ruled line of the service's page: what ran, and when ("never" when it never did).
    struct Run {
        QString text;
        QString note;
        bool operator==(const Run&) const = default;
    };

    Kind kind = Kind::Dienst;
    QString when;
    QString title;

    // `kind` is the route's rest after "bericht:", compared exactly.
    static BerichtPageText of(const QString& kind, const MaintenanceConfig& maintenance, const QDateTime& now);
    // The weekly digest's parts, split at " · "; no text gives one empty line.
    static QStringList weeklyLines(const MaintenanceConfig& maintenance);
    static std::vector<Run> lastRuns(const MaintenanceConfig& maintenance, const QDateTime& now);
    // The service's paragraph with its AI call budget.
    static QString budgetText(qint64 budgetPerRun);
};

} // namespace tavrin
