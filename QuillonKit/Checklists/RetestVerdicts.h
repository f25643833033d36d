#pragma once

// The tester's thumbs on the acceptance steps of retest requests, per request and step
// (1-based), and what an answer carries of them.

#include "QuillonKit/Checklists/RetestItem.h"

#include <map>
#include <optional>

namespace tavrin::quillon {

struct RetestVerdicts {
    using StepVerdicts = std::map<qint64, bool>;

    std::map<QString, StepVerdicts> byRequest;

    // A thumb replaces the step's verdict; there is no way back to none.
    void set(const QString& requestId, qint64 step, bool passed) { byRequest[requestId][step] = passed; }
    StepVerdicts of(const QString& requestId) const;

    // Every step from 1 to `count` passed; true for no steps. Other step numbers do not count.
    static bool allPassed(qint64 count, const StepVerdicts& verdicts);
    static bool anyFailed(const StepVerdicts& verdicts);
    // The request's verdicts when it has steps and the tester gave any; else none.
    std::optional<StepVerdicts> toSend(const RetestItem& item) const;
};

} // namespace tavrin::quillon
