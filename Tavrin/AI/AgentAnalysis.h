#pragma once

// What the coding-agent back ends share around one analysis: the two attempts at a usable
// report and the follow-up on an implementation audit's weakest dimension. The prompts
// themselves come from AnalysisPrompt.

#include "Tavrin/Records/Report/ImplementationAudit.h"
#include "Tavrin/Records/Report/ReEntryReport.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavrin::AgentAnalysis {

// A report with substance: a gem score, vision, roadmap, architecture, threads or dimensions.
bool isUsable(const ReEntryReport& report);

// Asks for the report, and once more with a bare-JSON reminder when the first answer gives
// no usable report. `unusable(attempt, answer)` hears of each unusable answer (1 or 2).
// After two unusable answers: the second one's report when it decoded at all; when it did not,
// UnreadableAnswer. Failures of `ask` pass on.
ReEntryReport twoAttempts(const QString& prompt, const std::function<QString(const QString&)>& ask,
                          const std::function<void(int, const QString&)>& unusable = {});

// The question about the weakest dimension of an audit.
QString weakestDimensionPrompt(const DimensionScore& weakest);

// The audit with the follow-up's answer put first among its findings; unchanged when the
// answer is blank.
ImplementationAudit withDeepDive(ImplementationAudit audit, const DimensionScore& weakest, const QString& answer);

// Decodes an audit answer; when it has a weakest dimension and `askFollowUp` is given, asks
// about that dimension and adds the deep dive. Absent when the answer holds no audit.
std::optional<ImplementationAudit> auditWithFollowUp(const QString& answer,
                                                     const std::function<QString(const QString&)>& askFollowUp);

// Runs an audit; a failure is logged as "implementationAudit(<label>): ..." and gives no audit,
// except a cancellation and the failures `passesOn` picks, which reach the caller.
std::optional<ImplementationAudit> auditOrNothing(const QString& label,
                                                  const std::function<std::optional<ImplementationAudit>()>& audit,
                                                  const std::function<bool(const std::exception&)>& passesOn = {});

} // namespace tavrin::AgentAnalysis
