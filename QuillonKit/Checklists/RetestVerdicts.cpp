/*
 * Looks up and judges the tester's step verdicts for retest requests; toSend() decides whether an
 * answer carries them.
 */
#include "QuillonKit/Checklists/RetestVerdicts.h"

namespace tavrin::quillon {

RetestVerdicts::StepVerdicts RetestVerdicts::of(const QString& requestId) const
{
    // find() is used because operator[] would insert an entry and is not available in a const
    // method.
    const auto given = byRequest.find(requestId);
    return given == byRequest.end() ? StepVerdicts{} : given->second;
}

// An unanswered step counts as not passed: for 3 steps, {1: true, 2: true} gives false.
bool RetestVerdicts::allPassed(qint64 count, const StepVerdicts& verdicts)
{
    for (qint64 step = 1; step <= count; ++step) {
        const auto given = verdicts.find(step);
        if (given == verdicts.end() || !given->second)
            return false;
    }
    return true;
}

// Step numbers are not limited to a range here, so {1: true, 7: false} is a failure even when
// allPassed() with a count of 1 is true.
bool RetestVerdicts::anyFailed(const StepVerdicts& verdicts)
{
    for (const auto& [step, passed] : verdicts)
        if (!passed)
            return true;
    return false;
}

std::optional<RetestVerdicts::StepVerdicts> RetestVerdicts::toSend(const RetestItem& item) const
{
    const StepVerdicts given = of(item.id);
    if (given.empty() || item.acceptanceSteps.value_or(std::vector<QString>{}).empty())
        return std::nullopt;
    return given;
}

} // namespace tavrin::quillon
