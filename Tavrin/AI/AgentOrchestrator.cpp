/*
 * Answers analysis requests by running jcode and decoding the JSON it returns. A deep analysis
 * starts one task per lane on the I/O pool; a lane builds its prompt from its brief, runs jcode
 * and pushes a partial result into a queue, which the calling thread empties while merging into
 * one report. A fast analysis sends a single prompt and decodes it the same way. Each jcode run
 * goes through runJcode, which turns a prompt that is too long, a launch error or a failed exit
 * into an AgentError. The lanes share the digest, git summary and queue on the caller's stack, so
 * analyze must not return before every lane has reported.
 */
#include "Tavrin/AI/AgentOrchestrator.h"

#include "Tavrin/AI/AILog.h"
#include "Tavrin/AI/EvaluationPrompts.h"
#include "Tavrin/AI/JSONRepair.h"
#include "Tavrin/AI/JcodeBridge.h"
#include "Tavrin/AI/ProjectContext.h"
#include "Tavrin/AI/PromptArgument.h"
#include "Tavrin/AI/ReEntryPrompt.h"
#include "Tavrin/AI/UnreadableAnswer.h"
#include "common/Cancelled.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/RunOnIoPool.h"
#include "common/SecretMask.h"
#include "common/Text.h"

#include <QDir>
#include <QJsonDocument>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace tavrin {

namespace {

// These limits are counted in graphemes where graphemePrefix applies them, so a cut does not split
// a combined character or emoji.
constexpr qsizetype errorMessageLength = 100;
constexpr qsizetype visionFallbackLength = 200;
constexpr qsizetype gitMessageLength = 80;

// Starting the lanes and collecting their results both run over this list, which keeps the two
// counts equal. A new lane needs an entry here and a case in both briefOf and laneName, which
// otherwise treat it as capabilities.
constexpr AgentOrchestrator::Lane allLanes[] = {AgentOrchestrator::Lane::vision, AgentOrchestrator::Lane::architecture,
                                                AgentOrchestrator::Lane::roadmap, AgentOrchestrator::Lane::threads,
                                                AgentOrchestrator::Lane::capabilities};

// The assessments a lane never answers: left out before decoding, so that they cannot fail it.
const QStringList& assessmentKeys()
{
    // These are top-level keys of the answer object; PartialResult::fromJson removes them from its
    // own copy.
    static const QStringList keys{"demand", "potential", "implementation", "marketing", "setupCheck"};
    return keys;
}

// The leading blank line separates the JSON shape from the digest or git summary before it. No
// line break follows the last line, so text added after the instruction must bring its own.
QString instruction(const QStringList& lines)
{
    return QStringLiteral("\n\n") + lines.join(QLatin1Char('\n'));
}

QString visionInstruction()
{
    // Each comma ends one prompt line. Adjacent literals without a comma, as in the "funktion"
    // entry, are joined into one line, so a dropped comma silently merges two lines. The keys are
    // what the report decoder looks up, while the "l" texts are only labels.
    return instruction({
        "Return ONLY this JSON (no Markdown, no ```json), all text values in English:",
        "{",
        "  \"overall_gem_score\": <0-100>,",
        "  \"score_breakdown\": [",
        "    {\"k\": \"Activity\", \"v\": <0-100>, \"c\": \"#34c759\"},",
        "    {\"k\": \"Quality\", \"v\": <0-100>, \"c\": \"#007aff\"},",
        "    {\"k\": \"Structure\", \"v\": <0-100>, \"c\": \"#ff9f0a\"},",
        "    {\"k\": \"Docs\", \"v\": <0-100>, \"c\": \"#bf5af2\"},",
        "    {\"k\": \"Relevance\", \"v\": <0-100>, \"c\": \"#ff375f\"}",
        "  ],",
        "  \"vision\": \"<1-2 sentences in English>\",",
        "  \"accent\": \"<hex>\",",
        "  \"ai_note\": \"<motivating sentence in English>\",",
        "  \"ai_suggestion\": \"<concrete next action in English>\",",
        "  \"re_entry_action\": \"<the ONE next action>\",",
        "  \"re_entry_why\": \"<why this action>\",",
        "  \"re_entry_effort\": \"<effort, e.g. ~2 hours>\",",
        "  \"dimensions\": [",
        "    {\"k\": \"funktion\", \"l\": \"Function\", \"v\": <0-100>, \"g\": \"<biggest gap to the next level, 1 "
        "line in English>\"},",
        "    {\"k\": \"code\", \"l\": \"Code & Structure\", \"v\": <0-100>, \"g\": \"<\u2026>\"},",
        "    {\"k\": \"tests\", \"l\": \"Tests & Stability\", \"v\": <0-100>, \"g\": \"<\u2026>\"},",
        "    {\"k\": \"doku\", \"l\": \"Documentation\", \"v\": <0-100>, \"g\": \"<\u2026>\"},",
        "    {\"k\": \"design\", \"l\": \"Usability & Design\", \"v\": <0-100>, \"g\": \"<\u2026>\"},",
        "    {\"k\": \"release\", \"l\": \"Release Readiness\", \"v\": <0-100>, \"g\": \"<\u2026>\"}",
        "  ],",
        "  \"resumption_ease\": <0-100>,",
        "  \"recency\": <0-100>, \"progress\": <0-100>, \"impact\": <0-100>, \"effort_to_complete\": <0-100>",
        "}",
        "",
        "IMPORTANT: \"re_entry_action\" MUST address the dimension with the lowest \"v\"",
        "(a concrete first step that closes exactly this gap), and \"re_entry_why\"",
        "explains why this loop gets closed now. Rate the dimensions",
        "honestly from the real project data (README, manifests, file tree, git history) \u2014",
        "a missing test suite is \"tests\" < 30, no release process is \"release\" < 20.",
    });
}

QString architectureInstruction()
{
    // The "f" and "t" of an edge refer to layers by their "lbl" text, so the prompt has to insist
    // on identical labels; an edge to any other name would have no layer to attach to.
    return instruction({
        "Return ONLY this JSON, text values in English:",
        "{",
        "  \"architecture\": [{\"lbl\": \"<layer>\", \"mods\": [\"<module>\"]}],",
        "  \"edges\": [{\"f\": \"<source layer>\", \"t\": \"<target layer>\"}],",
        "  \"stack\": [{\"n\": \"<language/tool>\", \"p\": \"<percent%>\"}],",
        "  \"history\": [\"<1 sentence of project history in English>\"]",
        "}",
        "",
        "\"edges\": the most important dependencies BETWEEN the layers (max. 10), only use labels",
        "that also appear in \"architecture\" \u2014 a diagram is drawn from them.",
    });
}

QString roadmapInstruction()
{
    // Only the first step shows "tag" and "next", which marks it as the one to do next; the other
    // steps leave both keys out.
    return instruction({
        "Return ONLY this JSON, text values in English:",
        "{",
        "  \"roadmap\": [",
        "    {\"t\": \"<next step>\", \"d\": \"<detail in English>\", \"tag\": \"NEXT\", \"next\": true},",
        "    {\"t\": \"<step 2>\", \"d\": \"<detail>\"},",
        "    {\"t\": \"<step 3>\", \"d\": \"<detail>\"}",
        "  ]",
        "}",
    });
}

QString threadsInstruction()
{
    // "last_state" and "threads" come from one answer, so if it cannot be decoded the report gets
    // neither from this lane.
    return instruction({
        "Return ONLY this JSON, text values in English:",
        "{",
        "  \"last_state\": [{\"msg\": \"<status>\", \"meta\": \"<context>\", \"wip\": <true|false>}],",
        "  \"threads\": [{\"icon\": \"<emoji>\", \"c\": \"<hex>\", \"t\": \"<title>\", \"s\": \"<details>\"}]",
        "}",
    });
}

QString capabilitiesInstruction()
{
    // The entry for one capability is written as three literals without commas between them, so it
    // reaches the model as a single line. This shape serves both the deep analysis and the
    // separate capabilities request.
    return instruction({
        "Return ONLY this JSON, text values in English:",
        "{",
        "  \"capabilities\": [",
        "    {\"name\": \"<short title, e.g. Fastlane (iOS release)>\", \"detail\": \"<1 sentence: how it is "
        "solved>\", "
        "\"tags\": [\"<keyword>\"]}",
        "  ]",
        "}",
    });
}

// What one lane asks: who the model is, how much of the project digest it reads, whether
// the git summary follows, and the JSON shape it must answer in.
struct LaneBrief {
    // Read back with fromUtf8, because a role may hold characters outside ASCII, as the dash in
    // the capabilities role.
    const char* role;
    qsizetype contextBytes;
    bool withGit;
    // A pointer to the builder rather than its text, so choosing a brief builds no instruction
    // until lanePrompt calls it.
    QString (*instruction)();
};

LaneBrief briefOf(AgentOrchestrator::Lane lane)
{
    using Lane = AgentOrchestrator::Lane;
    // The capabilities case leaves the switch for the return below it, so every path yields a
    // brief. With no default label, compilers can warn when an enumerator has no case.
    switch (lane) {
    case Lane::vision:
        return {"You are a project analyst. Analyze vision and health score based on the real project data.", 10000,
                true, visionInstruction};
    case Lane::architecture:
        return {"You are a software architect. Analyze architecture and tech stack from the real code.", 10000, false,
                architectureInstruction};
    case Lane::roadmap:
        return {"You are a project manager. Create a prioritized roadmap.", 8000, true, roadmapInstruction};
    case Lane::threads:
        return {"You are a lead developer. Analyze open threads and the latest state.", 8000, true, threadsInstruction};
    case Lane::capabilities:
        break;
    }
    return {
        "You are a senior engineer. Which reusable techniques/solutions are in this project \u2014 things you could "
        "reuse in OTHER projects (e.g. Fastlane setup, CI pipeline, logging, Expo/EAS, auth, error handling, test "
        "setup)? Only what really exists (derivable from configs/code), no guessing.",
        10000, false, capabilitiesInstruction};
}

// Lane results in the order the lanes finish.
class Finished {
public:
    // An empty result means that the lane failed; a lane that ran but had nothing to offer pushes
    // a result without fields.
    void push(AgentOrchestrator::Lane lane, std::optional<AgentOrchestrator::PartialResult> result)
    {
        std::lock_guard lock(m_mutex);
        m_done.emplace_back(lane, std::move(result));
        // Notified while the lock is held: the waiting thread needs the mutex to leave pop, so it
        // cannot go on and destroy this object before the notification is done.
        m_changed.notify_one();
    }
    std::pair<AgentOrchestrator::Lane, std::optional<AgentOrchestrator::PartialResult>> pop()
    {
        std::unique_lock lock(m_mutex);
        // The condition is tested before sleeping and after each wake-up, so a result pushed
        // before pop was called is found at once and a spurious wake-up does no harm.
        m_changed.wait(lock, [this] { return !m_done.empty(); });
        auto next = std::move(m_done.front());
        m_done.pop_front();
        return next;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<AgentOrchestrator::Lane, std::optional<AgentOrchestrator::PartialResult>>> m_done;
};

} // namespace

// The prefix is added here once, so callers pass the bare reason: execFailed("no route") reads
// "Agent failed: no route". The text is stored as UTF-8.
AgentOrchestrator::AgentError::AgentError(const QString& message)
    : std::runtime_error(QString(QStringLiteral("Agent failed: ") + message).toStdString())
{
}

AgentOrchestrator::AgentError AgentOrchestrator::AgentError::execFailed(const QString& message)
{
    return AgentError(message);
}

AgentOrchestrator::PartialResult AgentOrchestrator::PartialResult::fromJson(const QJsonValue& value)
{
    // Works on a copy, since the assessment keys must be gone before the strict report decoder
    // sees the object.
    QJsonObject object = json::ObjectReader(value).object();
    for (const QString& key : assessmentKeys())
        object.remove(key);
    return {ReEntryReport::fromJson(object)};
}

AgentOrchestrator::PartialResult AgentOrchestrator::PartialResult::withAiNote(const QString& note)
{
    // Every field but the note stays absent, so merging this result changes nothing else in the
    // report.
    PartialResult result;
    result.fields.aiNote = note;
    return result;
}

AgentOrchestrator::AgentOrchestrator(QString jcodePath, int timeoutSeconds)
    : m_jcodePath(std::move(jcodePath)), m_timeoutSeconds(timeoutSeconds)
{
}

// Blocks until jcode ends or its time limit passes. The limit applies to one run, so parallel
// lanes each have their own. Callers see failures of the length check, the launch and the exit as
// AgentError.
QString AgentOrchestrator::runJcode(const QString& model, const QString& prompt) const
{
    // The prompt travels as a command-line argument, whose size the system limits, so its length
    // is checked before anything is launched.
    if (!PromptArgument::fits(prompt))
        throw AgentError::execFailed(PromptArgument::tooLongMessage(QStringLiteral("jcode"), prompt));
    ProcessResult result;
    try {
        result = ProcessRunner::run({.program = m_jcodePath,
                                     .arguments = JcodeBridge::runArguments(model, prompt, false),
                                     .folder = QDir::tempPath(),
                                     .timeout = std::chrono::seconds(m_timeoutSeconds),
                                     .gated = true});
    } catch (const std::exception& error) { // a launch failure, or the gate's own
        throw AgentError::execFailed(QString::fromUtf8(error.what()));
    }
    if (!result.succeeded()) {
        // The error stream explains a failure best, so standard output is used only when that
        // stream is empty. Secrets are masked before the text enters an exception that may be
        // logged or shown.
        const QString& source = result.errorOutput.isEmpty() ? result.output : result.errorOutput;
        throw AgentError::execFailed(
            text::graphemePrefix(secretMask::maskedHead(source, errorMessageLength), errorMessageLength));
    }
    return JcodeBridge::answerText(result.output);
}

QString AgentOrchestrator::laneName(Lane lane)
{
    // The names appear in the log line about failed lanes. As in briefOf, capabilities is handled
    // by the return after the switch.
    switch (lane) {
    case Lane::vision:
        return QStringLiteral("vision");
    case Lane::architecture:
        return QStringLiteral("architecture");
    case Lane::roadmap:
        return QStringLiteral("roadmap");
    case Lane::threads:
        return QStringLiteral("threads");
    case Lane::capabilities:
        break;
    }
    return QStringLiteral("capabilities");
}

QString AgentOrchestrator::lanePrompt(Lane lane, const ProjectContext& context, const QString& gitSummary,
                                      const QString& workingStyle)
{
    const LaneBrief brief = briefOf(lane);
    // The order is role, digest, git summary, JSON shape, working style. Only the digest is cut to
    // contextBytes, so the finished prompt is longer than that number.
    QString prompt = QString::fromUtf8(brief.role) + QStringLiteral("\n\n") + context.combined(brief.contextBytes);
    if (brief.withGit)
        prompt += QStringLiteral("\n\nGit: ") + gitSummary;
    prompt += brief.instruction();
    // Only the vision lane proposes the next step, so only it hears the working style.
    if (lane == Lane::vision)
        prompt += ReEntryPrompt::workingStyleBlock(workingStyle);
    return prompt;
}

AgentOrchestrator::PartialResult AgentOrchestrator::analyzeLane(Lane lane, const ProjectContext& context,
                                                                const QString& gitSummary, const QString& workingStyle,
                                                                const QString& model) const
{
    // A failed run throws from here and counts as a failed lane in a deep analysis. An answer that
    // cannot be decoded does not: the vision lane keeps its first 200 graphemes as the note, and
    // other lanes return a result without fields, which merges as nothing but is still listed as
    // kept.
    const QString answer = runJcode(model, lanePrompt(lane, context, gitSummary, workingStyle));
    if (auto result = JcodeBridge::decodeObject<PartialResult>(answer))
        return *result;
    if (lane == Lane::vision)
        return PartialResult::withAiNote(text::graphemePrefix(answer, visionFallbackLength));
    return {};
}

QString AgentOrchestrator::gitSummaryString(const std::optional<AnalysisInput::Git>& git)
{
    if (!git)
        return QStringLiteral("no git");
    // Each arg call fills the lowest marker left, so the commit message goes in last; a "%1"
    // inside it is then not taken for a marker. With 12 commits, 3 stale days and the message "Fix
    // login" the text is "12 commits, 3d stale, last: Fix login". A missing message shows as a
    // dash.
    return QStringLiteral("%1 commits, %2d stale, last: %3")
        .arg(git->totalCommits)
        .arg(git->staleDays)
        .arg(git->lastCommitMessage ? text::graphemePrefix(*git->lastCommitMessage, gitMessageLength)
                                    : QStringLiteral("\u2014"));
}

void AgentOrchestrator::merge(ReEntryReport& report, const PartialResult& result)
{
    const ReEntryReport& from = result.fields;
    // Tests whether a value is present, not whether it is empty: an empty capabilities list that
    // was answered still replaces an earlier one. Absent fields leave the report as it is.
    auto over = [](auto& field, const auto& value) {
        if (value)
            field = value;
    };
    // A lane's answer is not limited to the keys its prompt asked for. When two lanes fill the
    // same field, the one merged later wins, and in a deep analysis that is the one that finished
    // later. A new report field that lanes may answer needs a line here, or it is decoded and then
    // dropped.
    over(report.overallGemScore, from.overallGemScore);
    over(report.recency, from.recency);
    over(report.progress, from.progress);
    over(report.impact, from.impact);
    over(report.effortToComplete, from.effortToComplete);
    over(report.aiNote, from.aiNote);
    over(report.aiSuggestion, from.aiSuggestion);
    over(report.resumptionEase, from.resumptionEase);
    over(report.reEntryAction, from.reEntryAction);
    over(report.reEntryWhy, from.reEntryWhy);
    over(report.reEntryEffort, from.reEntryEffort);
    over(report.vision, from.vision);
    over(report.accent, from.accent);
    over(report.scoreBreakdown, from.scoreBreakdown);
    over(report.lastState, from.lastState);
    over(report.threads, from.threads);
    over(report.architecture, from.architecture);
    over(report.edges, from.edges);
    over(report.stack, from.stack);
    over(report.roadmap, from.roadmap);
    over(report.history, from.history);
    over(report.capabilities, from.capabilities);
    over(report.dimensions, from.dimensions);
}

ReEntryReport AgentOrchestrator::analyze(const AnalysisInput& input, const QString& model, bool deep,
                                         std::stop_token stop)
{
    throwIfCancelled(stop);
    const QString projectPath = input.folder();
    // Gathered once, before any lane starts, so all lanes read the same digest and only choose how
    // much of it to quote.
    const ProjectContext context = ProjectContext::gather(projectPath);
    const QString gitSummary = gitSummaryString(input.git);

    ReEntryReport report;
    // With a single prompt there is nothing to fall back on, so an answer that cannot be decoded
    // throws here, and a failed run passes on as AgentError.
    if (!deep) {
        const QString prompt = ReEntryPrompt::buildFast(input, context);
        const auto result = JcodeBridge::decodeObject<PartialResult>(runJcode(model, prompt));
        if (!result)
            throw UnreadableAnswer();
        merge(report, *result);
        return report;
    }

    qCDebug(lcAi).noquote() << QStringLiteral("Agent: gathering context for ") + projectPath;
    Finished finished;
    for (const Lane lane : allLanes) {
        // Everything but the lane is captured by reference. That holds because the loop below
        // waits for one result per started lane before these locals go out of scope; the lane is
        // copied since the loop variable changes.
        startOnIoPool([&, lane] {
            std::optional<PartialResult> result;
            // The push must happen on every path. If an exception skipped it, the collecting loop
            // would wait for a result that never comes.
            try {
                result = analyzeLane(lane, context, gitSummary, input.workingStyle, model);
            } catch (...) { // whatever a lane throws fails that lane only
            }
            // The last thing a lane does: once every lane has pushed, none holds `finished`.
            finished.push(lane, std::move(result));
        });
    }
    QStringList kept;
    QStringList failed;
    // Counts results rather than naming lanes, as they arrive in finishing order. Merging happens
    // on this thread alone, so the report needs no lock.
    for (std::size_t i = 0; i < std::size(allLanes); ++i) {
        auto [lane, result] = finished.pop();
        if (!result) {
            failed << laneName(lane);
            continue;
        }
        merge(report, *result);
        kept << laneName(lane);
    }
    // Failed lanes do not fail the analysis; their fields stay absent and the log names them. If
    // only architecture fails, the line says "1 lane(s) failed [architecture]" and lists the other
    // four as kept.
    if (!failed.isEmpty())
        qCCritical(lcAi).noquote() << QStringLiteral("Agent deep ") + projectPath + QStringLiteral(": ")
                + QString::number(failed.size()) + QStringLiteral(" lane(s) failed [")
                + failed.join(QStringLiteral(", ")) + QStringLiteral("], kept [") + kept.join(QStringLiteral(", "))
                + QStringLiteral("]");
    return report;
}

QString AgentOrchestrator::complete(const QString& prompt, const QString& model, std::stop_token stop)
{
    throwIfCancelled(stop);
    // Returns the answer text as it came, without decoding; a failed run throws AgentError.
    return runJcode(model, prompt);
}

QString AgentOrchestrator::research(const QString& prompt, const QString& model, std::stop_token stop)
{
    // The same run as complete, in line with searchesWeb being false.
    return complete(prompt, model, stop);
}

std::vector<Capability> AgentOrchestrator::capabilities(const QString& projectPath, const QString& model,
                                                        std::stop_token stop)
{
    throwIfCancelled(stop);
    // The git summary and working style are left empty because the capabilities brief uses
    // neither. Outside a deep analysis nothing catches a failed run, so it throws to the caller,
    // while an unreadable answer gives an empty list.
    const PartialResult result = analyzeLane(Lane::capabilities, ProjectContext::gather(projectPath), {}, {}, model);
    return result.fields.capabilities.value_or(std::vector<Capability>{});
}

std::optional<DemandVerdict> AgentOrchestrator::demandVerdict(const QString& projectPath,
                                                              const std::optional<QString>& tasteAnchors,
                                                              const QString& model, std::stop_token stop)
{
    throwIfCancelled(stop);
    const QString prompt = EvaluationPrompts::demandVerdictPrompt(ProjectContext::gather(projectPath), tasteAnchors);
    // An answer that does not decode gives no verdict; a failed run throws instead, so the caller
    // can tell the two apart.
    return JcodeBridge::decodeObject<DemandVerdict>(runJcode(model, prompt));
}

std::optional<ImplementationAudit> AgentOrchestrator::implementationAudit(const QString&, const QString&,
                                                                          std::stop_token)
{
    // This back end gives no audit for any project and starts no run; the parameters are unnamed
    // because nothing reads them.
    return std::nullopt;
}

} // namespace tavrin
