#pragma once

// The end-of-day report as the features that show it read it. The doorman's end-of-day check
// makes it and fills this part.

#include "Tavrin/Records/EveningReport.h"

#include <QObject>

#include <functional>
#include <optional>

namespace tavrin {

class EveningReading {
public:
    // The last end-of-day report; none before the first check.
    virtual const std::optional<Feierabend::Report>& eveningReport() const = 0;
    // Calls `changed` after each change of the report (and its check), as long as `context` lives.
    virtual void watchEvening(QObject* context, std::function<void()> changed) const = 0;

protected:
    EveningReading() = default;
    ~EveningReading() = default;
    EveningReading(const EveningReading&) = default;
    EveningReading& operator=(const EveningReading&) = default;
};

} // namespace tavrin
