/*
 * Decides when the store speaks up unasked and carries out the user's answers. install() hooks
 * notifyGems to the scans and maybeNudge to the daily check; both build a notice, hand it to
 * post() and await the outcome, and a nudge must first get through pickNudge and judgedObsolete.
 * Only an accepted notice moves the rationing fields, edited through changeConfig and then written
 * by saveConfig. Coroutines that carry on after a wait keep a QPointer to the object and test it
 * before touching members again.
 */
#include "Tavrin/MenuBar/GemNotices.h"

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/MenuBar/RelevanceCheck.h"
#include "Tavrin/Platform/NotificationCenter.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/SteeringDigests/ComebackCandidates.h"
#include "Tavrin/Store/DailyCheck.h"
#include "Tavrin/Store/NoticeOpeners.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ProjectOrderings.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"
#include "common/Text.h"
#include "common/WibbeltLogger.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QPromise>

#include <algorithm>

namespace tavrin {

namespace {

using DiscoveredProject = ProjectScanner::DiscoveredProject;

// The pointer leads into the vector itself, so it holds only until the cache changes; callers copy
// the record out before they suspend. Null when the folder has no row.
const FolderCache* cachedFolder(const std::vector<FolderCache>& cache, const QString& path)
{
    const auto found = std::find_if(cache.begin(), cache.end(),
                                    [&path](const FolderCache& row) { return row.path == path; });
    return found == cache.end() ? nullptr : &*found;
}

} // namespace

GemNotices::GemNotices(WibbeltStore& store) : m_store(store)
{
    // The steering rows are looked up at each call, not here, so the read model may be attached
    // later. Without it the list is empty and no nudge is posted.
    m_candidates = [&store] {
        const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
        return steering ? comebackCandidates::of(store.cache().prioritizedProjects(), steering->steeringItems())
                        : std::vector<PriorityProject>{};
    };
}

void GemNotices::install(NotificationCenter& notifications, Clock clock)
{
    m_notifications = &notifications;
    // Needed before a gem batch, a nudge or a snooze asks for the time: calling an empty
    // std::function throws.
    m_clock = std::move(clock);
    m_store.scans().setGemNotifier([this](std::vector<GemEntry> gems) { return notifyGems(std::move(gems)); });
    m_store.dailyCheck().setStep(QStringLiteral("maybeNudge"), [this] { return maybeNudge(); });
}

bool GemNotices::isDiscovered(const QString& path) const
{
    const std::vector<DiscoveredProject>& discovered = m_store.state().discoveredProjects;
    return std::any_of(discovered.begin(), discovered.end(),
                       [&path](const DiscoveredProject& project) { return project.path == path; });
}

void GemNotices::startNudge(const QString& path)
{
    const NoticeOpeners& openers = m_store.hooks().noticeOpeners();
    // Counted before an opener is looked for, so the point is given even when nothing can be
    // opened.
    bumpEngagement(path, +1);
    const FolderCache* cached = cachedFolder(m_store.state().cachedFolders, path);
    const std::optional<WibbeltData> record = cached ? cached->data : std::nullopt;
    QString step;
    // The report's action wins over the scoring's suggestion whenever it is present, even if
    // empty: an empty action with the suggestion "Fix the build" leaves no step, and the editor
    // opens.
    if (record && record->report && record->report->reEntryAction)
        step = *record->report->reEntryAction;
    else if (record && record->scoring.aiSuggestion)
        step = *record->scoring.aiSuggestion;
    // The editor is the choice for a missing step, not a substitute for a missing agent: with a
    // step but no startAgent, nothing opens.
    if (!step.isEmpty() && openers.startAgent)
        openers.startAgent(path, step);
    else if (step.isEmpty() && openers.openEditor)
        openers.openEditor(path);
}

void GemNotices::openNudgeCockpit(const QString& path)
{
    const NoticeOpeners& openers = m_store.hooks().noticeOpeners();
    bumpEngagement(path, +1);
    // The project may have left the discovered list while the notice was on screen; the overview
    // of all projects then stands in for it.
    if (isDiscovered(path)) {
        if (openers.showProject)
            openers.showProject(path);
    } else if (openers.showAllProjects) {
        openers.showAllProjects();
    }
}

void GemNotices::openProject(const QString& path)
{
    const NoticeOpeners& openers = m_store.hooks().noticeOpeners();
    // Unlike the answers to a nudge, this moves no engagement. A path that is no longer discovered
    // is opened as a plain folder.
    if (isDiscovered(path)) {
        if (openers.showProject)
            openers.showProject(path);
    } else {
        m_store.desktop().openFolder(path);
    }
}

QCoro::Task<Result<quint32>> GemNotices::post(LocalNotification notification)
{
    // Null before install() and again once the center is destroyed. Callers treat this failure
    // like a refusal by the service: they log it and leave the rationing alone.
    if (!m_notifications)
        co_return Result<quint32>::failure(QStringLiteral("no notification service"));
    QCoro::Task<Result<quint32>> posting = m_notifications->posted(std::move(notification));
    co_return co_await posting;
}

qint64 GemNotices::postedOn(const WibbeltConfig& config, const QDateTime& now)
{
    // The count belongs to one local calendar day: 2 notices counted at 23:50 read as 0 at 00:10.
    // Both sides are converted, so the stored time may be in another zone. No date also gives 0.
    const bool today = config.gemNotifiedOn && config.gemNotifiedOn->toLocalTime().date() == now.toLocalTime().date();
    return today ? config.gemNotifiedCount : 0;
}

QCoro::Task<> GemNotices::notifyGems(std::vector<GemEntry> gems)
{
    if (gems.empty())
        co_return;
    QPointer self(this);
    // One moment serves both the allowance and the final count, so a batch that runs past midnight
    // is charged to the day it began.
    const QDateTime now = m_clock();
    const WibbeltConfig& config = m_store.state().config;
    // Falls to zero or below when the limit was lowered during the day: a limit of 3 with 5
    // already posted gives -2, which gemsToAnnounce receives as it is.
    const qint64 allowance = config.maxNotificationsPerDay - postedOn(config, now);
    qint64 posted = 0;
    const std::vector<GemEntry> announced = orderings::gemsToAnnounce(std::move(gems), allowance);
    for (const GemEntry& gem : announced) {
        QCoro::Task<Result<quint32>> posting = post(gemNotice(gem));
        const Result<quint32> outcome = co_await posting;
        if (!self)
            co_return;
        // A refusal uses up none of the day's count, and the loop goes on to the next gem.
        if (outcome)
            ++posted;
        else
            WibbeltLogger::write(lcStore(), QtDebugMsg, QStringLiteral("Gem notice skipped: ") + outcome.error());
    }
    if (posted == 0)
        co_return;
    // Counted against the day as it stands now: another batch may have posted meanwhile.
    m_store.changeConfig([now, posted](WibbeltConfig& edited) {
        // Must run before the date is set, because postedOn reads the old date to tell whether the
        // old count still applies; with the date already moved, yesterday's count would be carried
        // over. If another batch raised today's count to 2 while this one posted 3, the result is
        // 5.
        edited.gemNotifiedCount = postedOn(edited, now) + posted;
        edited.gemNotifiedOn = now;
    });
    m_store.saveConfig();
}

std::optional<PriorityProject> GemNotices::pickNudge(const std::vector<PriorityProject>& candidates,
                                                     const WibbeltConfig& config, const QDateTime& now)
{
    std::vector<PriorityProject> kept;
    for (const PriorityProject& candidate : candidates) {
        const auto snoozed = config.nudgeSnoozedPaths.constFind(candidate.path);
        // A snooze is over at the very second it names. Expired entries are merely ignored here,
        // not removed.
        const bool stillSnoozed = snoozed != config.nudgeSnoozedPaths.cend() && *snoozed > now;
        if (candidate.comebackEligible && !candidate.retired && !candidate.frozen && !stillSnoozed)
            kept.push_back(candidate);
    }
    if (kept.empty())
        return std::nullopt;
    // Keeps the ranking but avoids repeating a project: with A nudged last, the candidates A, B
    // give B, while A alone falls through to the return below and is proposed again.
    for (const PriorityProject& candidate : kept) {
        if (!config.lastNudgedPath || candidate.path != *config.lastNudgedPath)
            return candidate;
    }
    return kept.front();
}

QCoro::Task<> GemNotices::maybeNudge()
{
    const WibbeltConfig& config = m_store.state().config;
    if (!config.nudgesEnabled || m_store.state().isScanning || !m_candidates)
        co_return;
    const QDateTime now = m_clock();
    // 72000 seconds are 20 hours, less than a day so that the nudge can come somewhat earlier than
    // the day before: after one at 14:00 the next is possible from 10:00. A last date in the
    // future gives a negative distance and also blocks.
    if (config.lastNudgeDate && config.lastNudgeDate->secsTo(now) < nudgeSpacingSeconds)
        co_return;
    const int hour = now.toLocalTime().time().hour();
    // Compares whole hours, both ends included: 08:00 and 18:59 pass, 07:59 and 19:00 do not.
    if (hour < firstNudgeHour || hour > lastNudgeHour)
        co_return;
    const std::optional<PriorityProject> pick = pickNudge(m_candidates(), config, now);
    if (!pick)
        co_return;
    QPointer self(this);
    QCoro::Task<bool> judging = judgedObsolete(*pick, now);
    const bool obsolete = co_await judging;
    // An obsolete pick ends this pass without trying the next candidate, and the nudge date stays
    // where it was.
    if (!self || obsolete)
        co_return;
    // Looked up only now, because judgedObsolete may have stored a verdict and refreshed this row;
    // an Aging verdict from a moment ago already shapes the reason below.
    const FolderCache* cached = cachedFolder(m_store.state().cachedFolders, pick->path);
    const std::optional<WibbeltData> record = cached ? cached->data : std::nullopt;
    const std::optional<ReEntryReport> report = record ? record->report : std::nullopt;
    QString reason = pick->comebackReason;
    if (record && record->relevance && record->relevance->status == RelevanceVerdict::Status::Aging)
        reason = statusText::waiting(pick->comebackReason);
    // The pick's own suggestion counts only when the report has no action at all; an empty action
    // stays empty, and the notice then has no step line.
    const QString step = report && report->reEntryAction ? *report->reEntryAction
                                                         : pick->aiSuggestion.value_or(QString());
    const QString effort = report ? report->reEntryEffort.value_or(QString()) : QString();
    QCoro::Task<Result<quint32>> posting = post(nudgeNotice(*pick, reason, step, effort));
    const Result<quint32> outcome = co_await posting;
    if (!self)
        co_return;
    // The dates stay untouched, so the spacing does not hold back the next attempt.
    if (!outcome) {
        WibbeltLogger::write(lcStore(), QtDebugMsg, QStringLiteral("Morning nudge skipped: ") + outcome.error());
        co_return;
    }
    m_store.changeConfig([now, path = pick->path](WibbeltConfig& edited) {
        edited.lastNudgeDate = now;
        edited.lastNudgedPath = path;
    });
    m_store.saveConfig();
    WibbeltLogger::write(lcStore(), QtInfoMsg, QStringLiteral("🧞 Morning nudge: ") + pick->name);
}

QString GemNotices::relevancePrompt(const PriorityProject& pick, const std::optional<WibbeltData>& record)
{
    QString vision = QStringLiteral("—");
    // The report's vision comes first, then the scoring's note; with neither, the dash tells the
    // model that nothing is known.
    if (record && record->report && record->report->vision)
        vision = *record->report->vision;
    else if (record && record->scoring.aiNote)
        vision = *record->scoring.aiNote;
    // The JSON asked for here is what judgedObsolete hands to parseRelevanceVerdict, so the
    // wording and the parser have to change together.
    return QStringLiteral("You are Tavrin, an honest sparring partner. Judge whether the IDEA behind this project is "
                          "still relevant today — not the code, the PREMISE (has the world solved the problem by "
                          "itself in the meantime? were there platform or market shifts?).\n\nProject: ")
        + pick.name + QStringLiteral("\nVision: ") + vision + QStringLiteral("\nLast active: ")
        + QString::number(pick.staleDays)
        + QStringLiteral(" days ago\n\nStatus: \"current\" = the idea still makes sense · \"aging\" = losing "
                         "relevance · \"obsolete\" = outdated. Be honest. \"reason\": 1 sentence in English, "
                         "concrete.\n\nReturn ONLY this JSON (no Markdown, no explanation):\n"
                         "{\"status\":\"current|aging|obsolete\",\"reason\":\"<1 sentence>\"}");
}

// Takes its arguments by value because it outlives several suspensions. False means "go on with
// the nudge", and every obstacle ends there: a verdict that needs no check, no provider, a project
// no longer discovered, a failed request or an answer that cannot be parsed.
QCoro::Task<bool> GemNotices::judgedObsolete(PriorityProject pick, QDateTime now)
{
    QPointer self(this);
    const FolderCache* cached = cachedFolder(m_store.state().cachedFolders, pick.path);
    const std::optional<WibbeltData> record = cached ? cached->data : std::nullopt;
    const std::optional<ScanStamp> stamp = cached ? cached->scanStamp(ScanTier::Fast) : std::nullopt;
    const std::optional<QDateTime> ratedAt = stamp ? dates::parseIso8601(stamp->at) : std::nullopt;
    if (!relevanceCheck::needsRelevanceCheck(record ? record->relevance : std::nullopt, ratedAt, now))
        co_return false;
    // Has to finish before aiProvider() is read, and the discovered projects are searched only
    // after it, since the list may change during the wait.
    co_await m_store.setupProvider();
    if (!self)
        co_return false;
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    const std::vector<DiscoveredProject>& discovered = m_store.state().discoveredProjects;
    const auto project = std::find_if(discovered.begin(), discovered.end(),
                                      [&pick](const DiscoveredProject& known) { return known.path == pick.path; });
    if (!provider || project == discovered.end())
        co_return false;
    // A copy, because the iterator would not survive a rescan during the waits below.
    const DiscoveredProject target = *project;
    // Runs on the I/O pool, so the prompt and the model are worked out here and captured by value;
    // the closure never reaches into the store.
    const std::function<QString()> ask = [provider, prompt = relevancePrompt(pick, record),
                                          model = ScanStore::fastModel(m_store.state().config)] {
        // A default stop_token has no stop state, so this request cannot be cancelled through it.
        return provider->complete(prompt, model, std::stop_token());
    };
    std::optional<relevanceCheck::ParsedVerdict> parsed;
    // A failed request leaves `parsed` empty, which below counts as not obsolete.
    try {
        const QString answer = co_await runOnIoPool(ask);
        parsed = relevanceCheck::parseRelevanceVerdict(answer);
    } catch (const std::exception& error) {
        WibbeltLogger::write(lcStore(), QtDebugMsg,
                             QStringLiteral("Relevance check skipped: ") + QString::fromUtf8(error.what()));
    }
    if (!self || !parsed)
        co_return false;
    RelevanceVerdict verdict;
    verdict.status = parsed->status;
    verdict.reason = parsed->reason.isEmpty() ? QStringLiteral("Morning nudge check") : parsed->reason;
    verdict.source = RelevanceVerdict::Source::Llm;
    // The time the nudge pass began, not the time the answer arrived.
    verdict.checkedAt = dates::toIso8601(now);
    const std::function<bool()> store = [scanner = m_store.scanner(), target, verdict] {
        try {
            scanner->updateRelevance(target, verdict);
        } catch (const std::exception&) {
            // A verdict that cannot be written still decides this nudge.
        }
        return true;
    };
    // Awaited before the refresh, so that refreshOne runs after the attempt to write the verdict.
    co_await runOnIoPool(store);
    if (!self)
        co_return false;
    co_await m_store.cache().refreshOne(target);
    // Decided from the parsed answer, not from the refreshed cache, so a failed write does not
    // change the outcome.
    if (!self || parsed->status != RelevanceVerdict::Status::Obsolete)
        co_return false;
    // What the agent answered stays out of the log unless debugging asks for it.
    WibbeltLogger::write(lcStore(), QtInfoMsg,
                         QStringLiteral("🧞 Morning nudge dropped: ") + pick.name
                             + QStringLiteral(" looks obsolete"));
    WibbeltLogger::write(lcStore(), QtDebugMsg, QStringLiteral("🧞 Obsolete because: ") + parsed->reason);
    m_store.reportStatus(lcStore(),
                         statusText::waiting(pick.name + QStringLiteral(" looks obsolete — no morning nudge today")));
    co_return true;
}

void GemNotices::snoozeNudge(const QString& path)
{
    // 1209600 seconds are 14 days.
    const QDateTime until = m_clock().addSecs(snoozeSeconds);
    m_store.changeConfig([&](WibbeltConfig& edited) { edited.nudgeSnoozedPaths.insert(path, until); });
    // Also saves the configuration, and with it the snooze set just above; it therefore has to
    // come second.
    bumpEngagement(path, -1);
    m_store.reportStatus(lcStore(), QStringLiteral("👍 OK — not again for at least 2 weeks."));
}

void GemNotices::bumpEngagement(const QString& path, qint64 delta)
{
    // A path without an entry starts at 0, so a first "Not Today" leaves -1.
    m_store.changeConfig([&](WibbeltConfig& edited) { edited.nudgeEngagement[path] += delta; });
    m_store.saveConfig();
}

LocalNotification GemNotices::gemNotice(const GemEntry& gem)
{
    // An empty note counts as none; the score takes its place so that the body is never blank.
    const QString body = gem.note && !gem.note->isEmpty()
        ? *gem.note
        : QStringLiteral("Gem score: %1/100 — time to take another look.").arg(gem.score);
    LocalNotification notice{QStringLiteral("🔮 Tavrin found a gem"),
                             gem.name + QLatin1Char('\n') + body,
                             {{openProjectKey, QStringLiteral("Open Project")}}};
    notice.urgency = LocalNotification::Urgency::low;
    // Hands the path back with the click. A nudge carries its path under another key, "nudgePath",
    // which keeps the two kinds of notice apart.
    notice.clickData.insert(QStringLiteral("projectPath"), gem.path);
    return notice;
}

LocalNotification GemNotices::nudgeNotice(const PriorityProject& pick, const QString& reason, const QString& step,
                                          const QString& effort)
{
    QString body = reason.isEmpty() ? QStringLiteral("Maybe take another look today?") : reason;
    // The effort belongs to the step: without one it says nothing.
    if (!step.isEmpty()) {
        // With the step "Write tests" and the effort "30 min" the line reads "Next step: Write
        // tests (30 min)".
        body += QStringLiteral("\nNext step: ") + step;
        if (!effort.isEmpty())
            body += QStringLiteral(" (") + effort + QLatin1Char(')');
    }
    LocalNotification notice{QStringLiteral("Tavrin has an idea 💡"),
                             pick.name + QLatin1Char('\n') + body,
                             {{nudgeOpenKey, QStringLiteral("Open Project")},
                              {nudgeStartKey, QStringLiteral("Start Today")},
                              {nudgeSkipKey, QStringLiteral("Not Today")}}};
    notice.clickData.insert(QStringLiteral("nudgePath"), pick.path);
    return notice;
}

} // namespace tavrin
