/*
 * Loads the callouts from the database, sends single ones through the AI and writes changes back,
 * keeping the list the views show in step. Database work runs on the I/O pool, and its result is
 * placed into the list after the co_await. Whole loads and row reads draw numbers from one
 * counter, so a load that was overtaken is recognised and dropped. Edits of a stored callout go
 * through mutate, one after the other, and an enrichment is merged there into the row as it is by
 * then. After a suspension a QPointer is tested before members are touched, because the actions
 * may be gone.
 */
#include "Tavrin/Callouts/CalloutActions.h"

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/Embedder.h"
#include "Tavrin/AI/UnreadableAnswer.h"
#include "Tavrin/Callouts/CalloutDedupe.h"
#include "Tavrin/Callouts/CalloutEnrichment.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/OtherCalloutWriters.h"
#include "Tavrin/PortfolioDigests/PortfolioBrief.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/Text.h"
#include "common/WibbeltLogger.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "portfolio-library/HandedText.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace tavrin {

// What one change found and did on the changes' lane. Named, not anonymous: a coroutine frame
// holds it.
struct ChangeOutcome {
    FindStore::Lookup before; // the row as the change found it
    std::optional<Find> edited; // the row as the change would write it
    bool written = false;
    FindStore::Lookup after; // the row once written, for the list
};

namespace {

// The database's callouts without copies; blocks.
std::vector<Find> readWithoutCopies(FindStore& finds)
{
    std::vector<Find> all = finds.all();
    calloutDedupe::Outcome outcome = calloutDedupe::dedupe(all);
    if (outcome.removeIds.isEmpty())
        return all;
    // What a copy knew reaches its survivor's row before the copy goes; when that write
    // fails, every copy stays until the next load.
    for (const Find& survivor : outcome.kept) {
        // Only a survivor that took something over from a copy differs from its row; the others
        // need no write.
        if (!outcome.mergedIds.contains(survivor.id))
            continue;
        // The row as it was read, found again by the survivor's id: update is given the old and
        // the new state side by side.
        const auto before = std::find_if(all.begin(), all.end(),
                                         [&](const Find& find) { return find.id == survivor.id; });
        if (!finds.update(*before, survivor)) {
            WibbeltLogger::write(lcStore(), QtWarningMsg,
                                 QStringLiteral("Finds: duplicates kept, the merged callout could not be written"));
            // Nothing has been removed at this point, so the full list still matches the rows in
            // the database. Survivors written earlier in the loop keep what they gained.
            return all;
        }
    }
    for (const QUuid& id : std::as_const(outcome.removeIds))
        finds.remove(id); // a failure is logged; the copy is met again at the next load
    WibbeltLogger::write(lcStore(), QtInfoMsg,
                         QStringLiteral("Finds: cleaned up %1 duplicate(s)").arg(outcome.removeIds.size()));
    // A member of a local is not moved implicitly on return; without std::move the whole vector
    // would be copied.
    return std::move(outcome.kept);
}

// A title in a status line or a notice is cut after this many characters.
constexpr qsizetype titleLength = 48;

} // namespace

CalloutActions::CalloutActions(CalloutStore& callouts, std::shared_ptr<FindStore> finds, QObject* parent)
    : QObject(parent),
      m_store(callouts.store()),
      m_callouts(callouts),
      m_finds(std::move(finds)),
      m_reader(&readWithoutCopies)
{
}

void CalloutActions::watchOtherWriters(std::chrono::milliseconds interval)
{
    // One watcher serves for good: a second call makes no other one, it only reaches start again
    // with its own interval.
    if (!m_otherWriters)
        m_otherWriters = new OtherCalloutWriters(
            m_finds, [this] { return loadFinds(); }, this);
    m_otherWriters->start(interval);
}

QString CalloutActions::displayTitle(const Find& find)
{
    // Only an absent title falls back to the raw text; a title that is present but empty stays
    // empty.
    QString title = find.title.value_or(find.rawValue);
    // The pair goes first, so that a Windows line end becomes one space. Replacing the single
    // characters first would turn "a\r\nb" into "a", two spaces and "b".
    title.replace(QLatin1String("\r\n"), QLatin1String(" "));
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    title.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Counted in graphemes, so that an emoji or an accented letter made of several code units is
    // not cut apart. A title of 48 stays whole; one of 49 becomes its first 48 and the ellipsis.
    if (text::graphemeCount(title) > titleLength)
        title = text::graphemePrefix(title, titleLength) + QStringLiteral("…");
    return title;
}

// Looks in the shown list only, not in the database. The result is a copy, so a caller may keep it
// across a co_await while setFinds replaces the list.
std::optional<Find> CalloutActions::cached(const QUuid& id) const
{
    for (const Find& find : m_callouts.finds()) {
        if (find.id == id)
            return find;
    }
    return std::nullopt;
}

QCoro::Task<> CalloutActions::loadFinds()
{
    QPointer self(this);
    // The number is taken before the read starts, so it orders loads by their beginning. If load 2
    // is shown while load 1 still reads, load 1 ends with 1 < 2 and is dropped.
    const quint64 load = ++m_nextLoad;
    using Read = std::pair<std::vector<Find>, std::optional<QString>>;
    // The worker gets the shared store and a copy of the reader, never `this`: the actions may be
    // destroyed while it reads.
    const std::function<Read()> read = [finds = m_finds, reader = m_reader] {
        std::vector<Find> kept = reader(*finds);
        // The problem is asked for on the worker right after the read and travels with the rows,
        // so that both are judged together on the GUI thread.
        return Read(std::move(kept), finds->readProblem());
    };
    Read kept = co_await runOnIoPool(read);
    // Loads overlap (many callers start one); an older snapshot never replaces a newer one.
    if (!self || load < m_shown)
        co_return;
    m_shown = load;
    // A database that could not be read leaves the list as it was, and says so.
    m_callouts.setReadProblem(kept.second);
    if (!kept.second)
        m_callouts.setFinds(std::move(kept.first));
}

QCoro::Task<> CalloutActions::reloadFind(QUuid id)
{
    QPointer self(this);
    // Drawn from the same counter as the whole loads, which makes a single row's read comparable
    // with them in placeRead.
    const quint64 load = ++m_nextLoad;
    const std::function<FindStore::Lookup()> read = [finds = m_finds, id] { return finds->lookup(id); };
    FindStore::Lookup fresh = co_await runOnIoPool(read);
    if (self)
        placeRead(load, id, std::move(fresh));
}

void CalloutActions::placeRead(quint64 load, const QUuid& id, FindStore::Lookup fresh)
{
    // A failed read returns before m_shown moves, so a whole load still under way can land.
    if (!fresh.read)
        return;
    // A whole load that began before this read carries an older copy of the row: it is dropped.
    m_shown = std::max(m_shown, load);
    // A row that was read but is absent passes on as nullopt, and placeRow then takes it out of
    // the list.
    placeRow(id, std::move(fresh.find));
}

// Present and read: replaced where it stands. Present but gone from the database: erased. Not
// listed yet: inserted by capture time. Neither: the list is not set again. It edits a copy and
// hands that over through setFinds.
void CalloutActions::placeRow(const QUuid& id, std::optional<Find> row)
{
    std::vector<Find> finds = m_callouts.finds();
    const auto sameId = [&id](const Find& find) { return find.id == id; };
    const auto at = std::find_if(finds.begin(), finds.end(), sameId);
    if (at != finds.end() && row)
        *at = std::move(*row);
    else if (at != finds.end())
        finds.erase(at);
    else if (row) {
        // Newest capture first, as the database lists them.
        const auto later = std::find_if(finds.begin(), finds.end(),
                                        [&row](const Find& find) { return find.capturedAt < row->capturedAt; });
        // Goes before the first older callout: with 12:00 and 10:00 listed, one of 11:00 lands
        // between them. Equal times place it after those already there, and when nothing is older
        // it goes to the end.
        finds.insert(later, std::move(*row));
    } else
        return;
    m_callouts.setFinds(std::move(finds));
}

void CalloutActions::reportUnsaved(const Find& find, const QString& what)
{
    // The callout's title stands in the first text only; the second names just the reason.
    m_store.reportFailure(lcStore(), QStringLiteral("Not saved — ") + what + QStringLiteral(": ") + displayTitle(find),
                          QStringLiteral("Callout not saved: ") + what);
}

CalloutActions::~CalloutActions()
{
    // A std::stop_source requests no stop when it is destroyed, so it is done here. The token that
    // mutate gave the lane then ends the waiting changes with Cancelled.
    m_stop.request_stop();
}

QCoro::Task<Find> CalloutActions::enrich(Find find, std::optional<QString> linkContent)
{
    // Its words place it first, also when no AI follows: a capture from the clipboard is
    // routed as the same text typed into the Inbox.
    if (m_hooks.route)
        find = m_hooks.route(find);
    // Without an installed enricher the store's AI provider does the work. Only this way uses
    // `linkContent`; an enricher is handed the callout alone.
    if (!m_enricher) {
        QCoro::Task<Find> enriching = enrichWithAI(std::move(find), std::move(linkContent));
        Find enriched = co_await enriching;
        co_return enriched;
    }
    // A copy lives in this coroutine's frame: setEnricher may replace the member while the call is
    // suspended, and a lambda coroutine needs its closure alive until it ends.
    Enricher enricher = m_enricher;
    QCoro::Task<Find> enriching = enricher(std::move(find));
    Find enriched = co_await enriching;
    co_return enriched;
}

std::vector<CalloutArea> CalloutActions::areas() const
{
    return m_hooks.areas ? m_hooks.areas() : std::vector<CalloutArea>();
}

Find CalloutActions::withEmbedding(Find find)
{
    QStringList parts;
    // Absent parts are skipped without leaving a separator: the title "Tea" and the use "Gift"
    // without a summary give "Tea. Gift". With none of the three the text is empty and the raw
    // value is embedded.
    for (const std::optional<QString>& part : {find.title, find.summary, find.whatFor}) {
        if (part)
            parts << *part;
    }
    const QString text = parts.join(QStringLiteral(". "));
    find.embedding = Embedder::embed(text.isEmpty() ? find.rawValue : text);
    return find;
}

// Asks for the link's text if it is not at hand, builds the prompt from the store's state, asks on
// the I/O pool and applies the parsed answer. A failed question or an unreadable answer ends in
// notPrepared, so the caller gets a callout back either way.
QCoro::Task<Find> CalloutActions::enrichWithAI(Find find, std::optional<QString> linkContent)
{
    QPointer self(this);
    co_await m_store.setupProvider();
    // Null when the actions went away during the setup as well as when no provider is there; one
    // test covers both.
    const std::shared_ptr<AIProvider> provider = self ? m_store.aiProvider() : nullptr;
    if (!provider)
        co_return find; // kept as captured, without embedding
    // Absent means nobody has read the link yet. An empty text counts as read and does not start a
    // second reading.
    if (!linkContent) {
        QCoro::Task<std::optional<QString>> reading = readLinkAnew(find);
        linkContent = co_await reading;
        if (!self)
            co_return find;
    }
    const QString content = linkContent.value_or(QString());
    QStringList projectNames;
    for (const FolderCache& row : m_store.state().cachedFolders)
        projectNames << CalloutEnrichment::projectLabel(row.displayName,
                                                        m_hooks.aliases ? m_hooks.aliases(row.path) : QStringList());
    QStringList areaNames;
    for (const CalloutArea& area : areas())
        areaNames << area.name;
    // Prompt and model are worked out in the capture list, so on the calling thread, where the
    // store's state may be read. The worker only gets the finished values.
    const std::function<QString()> ask =
        [provider,
         prompt = CalloutEnrichment::prompt(find, content, portfolioBrief::brief(m_store.state().cachedFolders),
                                            projectNames, areaNames),
         model = ScanStore::modelFor(m_store.state().config, true)] {
            // A default stop_token has no stop source behind it: this question runs until the
            // provider returns or throws.
            return provider->complete(prompt, model, std::stop_token());
        };
    QString answer;
    std::optional<QString> failure;
    try {
        answer = co_await runOnIoPool(ask);
    } catch (const std::exception& error) {
        WibbeltLogger::write(lcStore(), QtCriticalMsg,
                             QStringLiteral("enrich failed for ") + find.rawValue + QStringLiteral(": ")
                                 + QString::fromUtf8(error.what()));
        // Kept outside the catch block, since the failure is handled below, after the test whether
        // the actions still exist.
        failure = QString::fromUtf8(error.what());
    }
    // Gone meanwhile: only the parameter and a static function are used here, no member.
    if (!self)
        co_return withEmbedding(std::move(find));
    const std::optional<CalloutEnrichment> enrichment = failure ? std::nullopt : CalloutEnrichment::parse(answer);
    if (!enrichment) {
        if (!failure)
            WibbeltLogger::write(lcStore(), QtCriticalMsg,
                                 QStringLiteral("enrich: unparseable response for ") + find.rawValue);
        co_return notPrepared(std::move(find), failure.value_or(UnreadableAnswer::text()));
    }
    // Clears what an earlier attempt left. Otherwise announceEnriched would take the old failure
    // for this run's and stay silent.
    m_callouts.capture().setPreparationFailure(find.id, std::nullopt);
    if (find.kind != Find::Kind::Text && m_hooks.linkPoints)
        m_hooks.linkPoints(find, enrichment->points);
    // Areas as they are now: one may have gone while the AI answered.
    const Find enriched = enrichment->appliedTo(std::move(find), m_store.state().cachedFolders, areas());
    const QString filedUnder = enriched.project ? QFileInfo(*enriched.project).fileName() : QStringLiteral("Inbox");
    WibbeltLogger::write(lcStore(), QtInfoMsg, QStringLiteral("✨ Zuruf filed under ") + filedUnder);
    // The title is the agent's answer: at debug level only, like every agent text.
    WibbeltLogger::write(lcStore(), QtDebugMsg,
                         QStringLiteral("✨ Zuruf: ") + enriched.title.value_or(enriched.rawValue)
                             + QStringLiteral(" → ") + filedUnder);
    co_return withEmbedding(enriched);
}

// Compares the callout as sent with the callout as returned, field by field, and carries only the
// differences into the current record. If the summary is the same before and after, whatever the
// current record holds there stays.
Find CalloutActions::annotate(Find current, const Find& before, const Find& enriched)
{
    // What the enrichment wrote comes in; what the user set meanwhile stays.
    auto bring = [](auto& field, const auto& was, const auto& now) {
        if (!(was == now))
            field = now;
    };
    bring(current.title, before.title, enriched.title);
    bring(current.summary, before.summary, enriched.summary);
    bring(current.whatFor, before.whatFor, enriched.whatFor);
    bring(current.text, before.text, enriched.text);
    bring(current.related, before.related, enriched.related);
    bring(current.embedding, before.embedding, enriched.embedding);
    // Filled in before the placement below is decided: when the AI's type is Neu, the record has
    // it by then and gets no project or area.
    if (!current.type)
        current.type = enriched.type;
    // Nobody placed it meanwhile: the user may also have chosen no place at all, or marked it
    // brand new, which belongs nowhere yet.
    if (!current.project && !current.area && current.assignedBy != Find::Assignment::Du
        && current.type != ZurufType::Neu) {
        current.project = enriched.project;
        current.area = enriched.area;
        // The origin of the assignment changes only together with a place; with neither project
        // nor area it stays as it was.
        if (enriched.project || enriched.area)
            current.assignedBy = enriched.assignedBy;
    }
    // Only a callout that is still new moves on. One that was used or archived while the AI worked
    // keeps that status.
    if (current.status == Find::Status::New && enriched.status == Find::Status::Reviewed)
        current.status = Find::Status::Reviewed;
    return current;
}

QCoro::Task<std::optional<Find>> CalloutActions::storeEnrichment(Find before, Find enriched)
{
    std::optional<Find> merged;
    // The edit works by reference on this coroutine's locals, which stay in place while it awaits
    // the change. `merged` is filled before the write, so it counts only once mutate has returned
    // true.
    QCoro::Task<bool> changing = mutate(before.id, [&](Find& current) {
        current = annotate(std::move(current), before, enriched);
        merged = current;
    });
    QPointer self(this);
    if (!co_await changing || !self)
        co_return std::nullopt; // deleted while the AI worked, or not saved
    co_return merged;
}

Find CalloutActions::notPrepared(Find find, const QString& why)
{
    // Noted under the callout's id before anything is saved: the callers still store the result
    // with its embedding, and announceEnriched finds the note afterwards and leaves the failure on
    // the status line.
    m_callouts.capture().setPreparationFailure(find.id, why);
    m_store.reportFailure(lcStore(),
                          QStringLiteral("Not prepared — ") + displayTitle(find) + QStringLiteral(": ") + why,
                          QStringLiteral("Callout not prepared: ") + why);
    return withEmbedding(std::move(find));
}

void CalloutActions::announceEnriched(const Find& merged)
{
    // A preparation that failed keeps its failure on the status line.
    if (m_callouts.capture().preparationFailure(merged.id))
        return;
    m_store.reportStatus(lcStore(), QStringLiteral("✨ ") + displayTitle(merged));
    // After the line, so that what follows (an answer that waits, say) is what stays on it.
    if (m_hooks.enriched)
        m_hooks.enriched(merged);
}

QCoro::Task<bool> CalloutActions::storeNew(Find find)
{
    // Whichever way the words came in, past the cap they are refused whole, and said so.
    if (!handedText::fits(find.rawValue)) {
        m_store.reportFailure(lcStore(), CalloutText::notCapturedTooLong(find.rawValue));
        co_return false;
    }
    QPointer self(this);
    const std::function<bool()> insert = [finds = m_finds, find] { return finds->insert(find); };
    const bool stored = co_await runOnIoPool(insert);
    if (!self)
        co_return false;
    if (!stored) {
        m_store.reportFailure(lcStore(),
                              QStringLiteral("Not captured — the callout database refused it: ") + displayTitle(find),
                              QStringLiteral("Callout not captured: the callout database refused it"));
        co_return false;
    }
    // The list gets the row as the database now holds it, not the callout that was handed in.
    QCoro::Task<> reloading = reloadFind(find.id);
    co_await reloading;
    co_return bool(self);
}

std::optional<Find> CalloutActions::sameWords(const QString& text) const
{
    // The normalised keys are compared, not the texts themselves, and only against the shown list.
    // The first match in list order wins.
    const QString wanted = calloutDedupe::key(text);
    const std::vector<Find>& listed = m_callouts.finds();
    const auto known = std::find_if(listed.begin(), listed.end(),
                                    [&wanted](const Find& find) { return calloutDedupe::key(find) == wanted; });
    return known != listed.end() ? std::optional(*known) : std::nullopt;
}

QCoro::Task<bool> CalloutActions::bringBackUp(Find find)
{
    QPointer self(this);
    QCoro::Task<bool> raising = mutate(find.id, [](Find& raised) {
        // New and reviewed callouts keep their status; the reminder goes in either case.
        if (raised.status == Find::Status::Used || raised.status == Find::Status::Archived)
            raised.status = Find::Status::Reviewed;
        raised.reviewAt.reset();
    });
    const bool raised = co_await raising;
    if (raised && self)
        m_store.reportStatus(lcStore(), QStringLiteral("📌 Already captured — brought back up: ") + displayTitle(find));
    co_return raised&& self;
}

QCoro::Task<> CalloutActions::enrichStored(Find find)
{
    QPointer self(this);
    m_store.reportStatus(lcStore(), QStringLiteral("📌 Captured — analyzing…"));
    QCoro::Task<Find> enriching = enrich(find);
    const Find enriched = co_await enriching;
    if (!self)
        co_return;
    // The callout as it was before enrich is the base of the merge, so a place given by the route
    // hook counts as part of the enrichment. After a failed preparation this still saves the
    // embedding.
    QCoro::Task<std::optional<Find>> storing = storeEnrichment(find, enriched);
    const std::optional<Find> merged = co_await storing;
    if (self && merged)
        announceEnriched(*merged);
}

QCoro::Task<std::optional<QString>> CalloutActions::readLinkAnew(Find find)
{
    if (find.kind == Find::Kind::Text || !m_hooks.linkContent)
        co_return std::nullopt;
    // A copy of the hook in the frame, for the same reason as the enricher's in enrich.
    auto read = m_hooks.linkContent;
    QCoro::Task<QString> reading = read(find);
    co_return co_await reading;
}

QCoro::Task<> CalloutActions::reanalyzeFind(QUuid id)
{
    const std::optional<Find> found = cached(id);
    if (!found)
        co_return;
    m_store.reportStatus(lcStore(), QStringLiteral("🔬 Preparing: ") + displayTitle(*found) + QStringLiteral("…"));
    QPointer self(this);
    QCoro::Task<Find> enriching = enrich(*found);
    const Find enriched = co_await enriching;
    if (!self)
        co_return;
    // The listed copy that was sent is also the base of the merge; edits made since then are met
    // in the row that mutate reads.
    QCoro::Task<std::optional<Find>> storing = storeEnrichment(*found, enriched);
    const std::optional<Find> merged = co_await storing;
    if (self && merged)
        announceEnriched(*merged);
}

// Runs lookup, edit, update and a second lookup as one job on the lane, then brings the outcome
// into the list on return. True means written; a row that could not be read or is gone is left
// before `edit` is called.
QCoro::Task<bool> CalloutActions::mutate(QUuid id, std::function<void(Find&)> edit)
{
    QPointer self(this);
    // Read, edited, written and read again in one turn, so that the row put into the list is
    // the one this change left, whatever the changes after it do.
    const std::function<ChangeOutcome()> change = [finds = m_finds, id, edit = std::move(edit)] {
        ChangeOutcome outcome{finds->lookup(id), std::nullopt, false, {}};
        if (!outcome.before.read || !outcome.before.find)
            return outcome;
        // The edit gets a copy, because update needs the untouched row beside it to tell what
        // changed.
        outcome.edited = *outcome.before.find;
        edit(*outcome.edited);
        outcome.written = finds->update(*outcome.before.find, *outcome.edited);
        // Read after a refused write too, so that the list shows what is stored rather than what
        // was wanted.
        outcome.after = finds->lookup(id);
        return outcome;
    };
    const std::stop_token stop = m_stop.get_token();
    ChangeOutcome outcome;
    try {
        outcome = co_await m_changes.run(change, stop);
    } catch (const Cancelled&) {
        co_return false; // the callout database was replaced meanwhile
    }
    if (!self)
        co_return false;
    if (!outcome.before.read) {
        // No row came back to take a title from, so the listed callout supplies it; for one that
        // is not listed there is no report.
        if (const std::optional<Find> shown = cached(id))
            reportUnsaved(*shown, QStringLiteral("the callout database could not be read"));
        co_return false;
    }
    if (!outcome.before.find) {
        placeRow(id, std::nullopt); // deleted meanwhile, by another task or an agent
        co_return false;
    }
    // The number is drawn now, not when the change was called. A load that began as 4 while the
    // change waited is older than this 5 and is dropped when it ends.
    placeRead(++m_nextLoad, id, std::move(outcome.after));
    if (!outcome.written)
        reportUnsaved(*outcome.edited, QStringLiteral("the callout database refused the change"));
    co_return outcome.written;
}

QCoro::Task<> CalloutActions::snoozeFind(QUuid id)
{
    // 604800 seconds are seven days of 86400. Counted from the call, not from the moment the
    // change gets its turn.
    const QDateTime until = m_store.now().addSecs(snoozeSeconds);
    QPointer self(this);
    QCoro::Task<bool> changing = mutate(id, [until](Find& find) {
        find.reviewAt = until;
        if (find.status == Find::Status::New)
            find.status = Find::Status::Reviewed;
    });
    if (co_await changing && self)
        m_store.reportStatus(lcStore(), QStringLiteral("🔖 Reminder set for later"));
}

QCoro::Task<> CalloutActions::markFindDone(QUuid id)
{
    QPointer self(this);
    std::optional<QString> title;
    QCoro::Task<bool> changing = mutate(id, [&title](Find& find) {
        find.status = Find::Status::Used;
        // Taken from the freshly read row on the worker, so the message names the title as stored.
        // It is used only after mutate returned true, when the edit has run.
        title = displayTitle(find);
    });
    if (co_await changing && self)
        m_store.reportSuccess(lcStore(), QStringLiteral("Done: ") + title.value_or(QString()));
}

QCoro::Task<> CalloutActions::deleteFind(QUuid id)
{
    QPointer self(this);
    // Fetched first: after the reload the callout may no longer be listed, and a refusal needs its
    // title.
    const std::optional<Find> shown = cached(id);
    const std::function<bool()> remove = [finds = m_finds, id] { return finds->remove(id); };
    const bool removed = co_await runOnIoPool(remove);
    if (!self)
        co_return;
    // Read again whatever the outcome: a deleted row leaves the list, a refused one stays as the
    // database holds it.
    co_await reloadFind(id);
    if (!self)
        co_return;
    if (removed)
        m_store.reportStatus(lcStore(), QStringLiteral("🗑 Find deleted"));
    else if (shown)
        reportUnsaved(*shown, QStringLiteral("the callout database refused the deletion"));
}

void CalloutActions::openFind(const QUuid& id)
{
    const std::optional<Find> find = cached(id);
    if (!find)
        return;
    const QUrl url(find->rawValue, QUrl::StrictMode);
    // The scheme decides: "example.org/a" is a valid URL too, but a relative one without a scheme,
    // so it is copied instead of opened.
    if (find->kind != Find::Kind::Text && url.isValid() && !url.scheme().isEmpty() && m_hooks.openWeb) {
        m_hooks.openWeb(url, find->title.value_or(find->rawValue));
        return;
    }
    copy(find->rawValue, QStringLiteral("📋 Copied to clipboard"));
}

void CalloutActions::copyFindLink(const QUuid& id)
{
    if (const std::optional<Find> find = cached(id))
        copy(find->rawValue, QStringLiteral("📋 Link copied"));
}

// Success is said only once the clipboard holds the text.
void CalloutActions::copy(const QString& text, const QString& done)
{
    // A missing hook counts as a failed copy and is reported like one.
    if (m_hooks.copyText && m_hooks.copyText(text)) {
        m_store.reportStatus(lcStore(), done);
        return;
    }
    m_store.reportFailure(lcStore(), QStringLiteral("Could not copy to the clipboard"),
                          QStringLiteral("The clipboard did not take the callout's text"));
}

} // namespace tavrin
