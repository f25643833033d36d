/*
 * Turns raw agent answers into reports and audits. The asking itself is passed in as functions, so
 * this code holds no agent and no state. A report gets at most two attempts, an audit at most one
 * follow-up question about its weakest dimension, and auditOrNothing turns a failed audit run into
 * an absent result.
 */
#include "Tavrin/AI/AgentAnalysis.h"

#include "Tavrin/AI/AILog.h"
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/AI/UnreadableAnswer.h"
#include "common/Cancelled.h"

namespace tavrin::AgentAnalysis {

namespace {

const QString bareJsonReminder = QStringLiteral("\n\nAnswer ONLY with the bare JSON object, without any explanation.");

} // namespace

bool isUsable(const ReEntryReport& report)
{
    return report.overallGemScore || report.vision || report.roadmap || report.architecture || report.threads
        || report.dimensions;
}

// An exception from `ask` ends the attempts at once; only an answer that is unreadable or has no
// usable field leads to the second. `unusable` may be empty and otherwise gets the attempt's
// number and raw answer.
ReEntryReport twoAttempts(const QString& prompt, const std::function<QString(const QString&)>& ask,
                          const std::function<void(int, const QString&)>& unusable)
{
    const QString first = ask(prompt);
    if (const auto report = JSONRepair::decodeReport(first); report && isUsable(*report))
        return *report;
    if (unusable)
        unusable(1, first);
    // The full prompt is sent again with the reminder, so the second attempt does not depend on
    // the agent remembering the first.
    const QString second = ask(prompt + bareJsonReminder);
    const auto report = JSONRepair::decodeReport(second);
    if (report && isUsable(*report))
        return *report;
    if (unusable)
        unusable(2, second);
    // After the last attempt the two failures part: an unreadable answer throws, while a readable
    // report without usable fields is returned as it is.
    if (!report)
        throw UnreadableAnswer();
    return *report;
}

QString weakestDimensionPrompt(const DimensionScore& weakest)
{
    return QStringLiteral("Your weakest dimension was ") + weakest.label + QStringLiteral(" (")
        + QString::number(weakest.value)
        + QStringLiteral("/100). Name the 2 most concrete files for it (with line range, if possible) and the ONE "
                         "first refactoring step — max. 3 sentences in English, text only, no JSON.");
}

ImplementationAudit withDeepDive(ImplementationAudit audit, const DimensionScore& weakest, const QString& answer)
{
    const QString trimmed = answer.trimmed();
    if (trimmed.isEmpty())
        return audit;
    // The deep dive goes first: findings [a, b] and the label "Tests" give ["Deep dive Tests: …",
    // a, b]. The new list is complete before it replaces the old one it copies from.
    std::vector<QString> findings{QStringLiteral("Deep dive ") + weakest.label + QStringLiteral(": ") + trimmed};
    if (audit.befunde)
        findings.insert(findings.end(), audit.befunde->begin(), audit.befunde->end());
    audit.befunde = std::move(findings);
    return audit;
}

std::optional<ImplementationAudit> auditWithFollowUp(const QString& answer,
                                                     const std::function<QString(const QString&)>& askFollowUp)
{
    const auto audit = JSONRepair::decode<ImplementationAudit>(answer);
    if (!audit)
        return std::nullopt;
    const auto weakest = DimensionScore::weakest(audit->dimensions);
    // Without a weakest dimension there is nothing to ask about, and without askFollowUp nobody to
    // ask; the audit then stands unchanged.
    if (!weakest || !askFollowUp)
        return audit;
    return withDeepDive(*audit, *weakest, askFollowUp(weakestDimensionPrompt(*weakest)));
}

std::optional<ImplementationAudit> auditOrNothing(const QString& label,
                                                  const std::function<std::optional<ImplementationAudit>()>& audit,
                                                  const std::function<bool(const std::exception&)>& passesOn)
{
    try {
        return audit();
    } catch (const Cancelled&) {
        // Cancellation goes on to the caller without asking passesOn, so that a stop is never
        // reported as a missing audit.
        throw;
    } catch (const std::exception& error) {
        // An empty passesOn passes nothing on, so each other standard exception is logged and
        // becomes an absent audit.
        if (passesOn && passesOn(error))
            throw;
        qCWarning(lcAi).noquote() << QStringLiteral("implementationAudit(") + label + QStringLiteral("): ")
                + QString::fromStdString(error.what());
        return std::nullopt;
    }
}

} // namespace tavrin::AgentAnalysis
