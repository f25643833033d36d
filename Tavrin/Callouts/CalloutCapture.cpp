/*
 * Brings new callouts in from the clipboard, from drafts and from voice recordings, stores them
 * and has the AI enrich them. A draft or memo is prepared by the routing, inserted, then enriched
 * in the background; a question or small task is answered after that. Some coroutines are started
 * without being awaited, so a caller may have its result while enrichment still runs. The callout
 * store can go, and the actions object with its database can be replaced, during a wait; QPointers
 * taken beforehand show this on resuming.
 */
#include "Tavrin/Callouts/CalloutCapture.h"

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutNames.h"
#include "Tavrin/Callouts/CalloutReminder.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutText.h"
#include "Tavrin/Callouts/ClipboardCapture.h"
#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/Callouts/RoutingLog.h"
#include "Tavrin/Callouts/VoiceMemoFolder.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/RunOnIoPool.h"
#include "common/WibbeltLogger.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "portfolio-library/HandedText.h"

#include <QPointer>

#include <algorithm>

namespace tavrin {

CalloutCapture::CalloutCapture(CalloutStore& callouts) : m_callouts(callouts)
{
}

CalloutCapture::~CalloutCapture() = default;

QCoro::Task<std::optional<QString>> CalloutCapture::transcribeVoiceMemo(QUuid id, QString audioPath, QDateTime now)
{
    return transcribeVoiceMemo(id, std::move(audioPath), std::move(now), {});
}

QCoro::Task<std::optional<QString>> CalloutCapture::transcribeVoiceMemo(QUuid id, QString audioPath, QDateTime now,
                                                                        WatchVoiceMemos::Transcriber transcriber)
{
    // An empty transcriber, which the shorter overload passes as `{}`, means the one on this
    // computer. Nothing is awaited here: the vocabulary is gathered from the cached folders and
    // the PARA book at the call, before transcription starts.
    return m_voiceMemos.transcribe(
        id, std::move(audioPath), std::move(now),
        WatchVoiceMemos::vocabulary(m_callouts.store().state().cachedFolders, m_callouts.para().book()),
        transcriber ? std::move(transcriber) : WatchVoiceMemos::onThisComputer());
}

// The result is inverted: nullopt means the callout was stored, a text says why it was not.
// takeMemoFromFolder compares that text with "not transcribed yet", so rewording it here alone
// would end the retries.
QCoro::Task<std::optional<QString>> CalloutCapture::takeVoiceMemo(QUuid id, QString audioPath, QString source,
                                                                  WatchVoiceMemos::Transcriber transcriber)
{
    QPointer self(&m_callouts);
    CalloutDraft draft;
    // The recording's id becomes the draft's id, since the folder watch looks for that id among
    // the callouts to tell whether a recording has been taken already.
    draft.id = id;
    draft.source = std::move(source);
    // Read before the transcription, so the callout bears the time it was handed in, however long
    // the transcriber takes.
    draft.capturedAt = m_callouts.store().now();
    QCoro::Task<std::optional<QString>> transcribing = transcribeVoiceMemo(id, audioPath, draft.capturedAt,
                                                                           std::move(transcriber));
    const std::optional<QString> text = co_await transcribing;
    if (!self)
        co_return QStringLiteral("not stored");
    if (!text)
        co_return QStringLiteral("not transcribed yet");
    // A recording without words would only be a callout that says so.
    if (*text == WatchVoiceMemos::noWordsNotice()) {
        WibbeltLogger::write(lcStore(), QtInfoMsg,
                             QStringLiteral("Voice memo without words, no callout stored: ") + audioPath);
        co_return QStringLiteral("no words recognized");
    }
    draft.text = *text;
    const std::optional<Find> prepared = m_callouts.routing().prepareZuruf(draft);
    if (!prepared)
        co_return QStringLiteral("no words recognized");
    // Waits for the insert only; the enrichment it asks for goes on after this task has ended.
    QCoro::Task<bool> storing = storeZurufNow(*prepared, true);
    if (!co_await storing)
        co_return QStringLiteral("not stored");
    co_return std::nullopt;
}

void CalloutCapture::watchVoiceMemos(const QString& folder)
{
    QPointer self(&m_callouts);
    m_memoFolder = std::make_unique<VoiceMemoFolder>(
        folder,
        [this](const QUuid& id) {
            // Answers from the list in memory, without asking the database.
            const std::vector<Find>& cached = m_callouts.finds();
            return std::any_of(cached.begin(), cached.end(), [&id](const Find& find) { return find.id == id; });
        },
        [self, this](const QUuid& id, const QString& path) {
            // `self` is tested before `this` is touched. The id and path go over by value, so the
            // running task does not depend on the callback's references.
            if (self)
                takeMemoFromFolder(id, path); // runs on by itself
        });
    m_memoFolder->look();
}

QCoro::Task<> CalloutCapture::takeMemoFromFolder(QUuid id, QString path)
{
    QPointer self(&m_callouts);
    QCoro::Task<std::optional<QString>> taking = takeVoiceMemo(id, path, QStringLiteral("watch"));
    const std::optional<QString> failure = co_await taking;
    // Only a failed transcription is tried again. A recording without words or a failed insert
    // ends here, as another pass is not asked for.
    if (self && failure == QStringLiteral("not transcribed yet") && m_memoFolder)
        m_memoFolder->retryLater(path);
}

std::optional<QString> CalloutCapture::preparationFailure(const QUuid& id) const
{
    const auto found = m_preparationFailures.constFind(id);
    return found == m_preparationFailures.cend() ? std::nullopt : std::optional(*found);
}

void CalloutCapture::setPreparationFailure(const QUuid& id, const std::optional<QString>& why)
{
    // An unchanged reason sends no signal: clearing an id that has no entry compares nullopt with
    // nullopt and returns.
    if (preparationFailure(id) == why)
        return;
    if (why)
        m_preparationFailures.insert(id, *why);
    else
        m_preparationFailures.remove(id);
    Q_EMIT m_callouts.calloutsChanged();
}

void CalloutCapture::installClipboard(CalloutActions& actions, std::function<QDateTime()> clock)
{
    m_clipboard = std::make_unique<ClipboardCapture>(m_callouts.store(), actions, std::move(clock));
}

void CalloutCapture::dropClipboard()
{
    m_clipboard.reset();
}

// Calling actions() matters for its effect, not its result: it has to come before m_clipboard is
// used, which is null until installClipboard has run and again after dropClipboard.
QCoro::Task<> CalloutCapture::captureFromClipboard(QString text)
{
    m_callouts.actions(); // the default database unless one was installed
    QCoro::Task<> capturing = m_clipboard->capture(std::move(text));
    co_await capturing;
}

QCoro::Task<QString> CalloutCapture::readLinkOf(Find find)
{
    QCoro::Task<LinkReading> reading = m_links.readLink(QUrl(find.rawValue));
    const LinkReading read = co_await reading;
    // A link that said nothing leaves no link text behind; the points drawn from the last
    // reading stay until the AI draws new ones.
    if (read.spoken || !read.text.isEmpty()) {
        // The record is written whole, so the old points must be loaded before the save or they
        // would be lost. A first reading starts with an empty list.
        const std::optional<LinkText> before = LinkText::load(find.id);
        LinkText{find.rawValue, m_callouts.store().now(), read.text, before ? before->points : QStringList(),
                 read.spoken}
            .save(find.id);
    }
    co_return read.promptContent(find.text);
}

void CalloutCapture::keepPoints(const Find& find, const QStringList& points)
{
    std::optional<LinkText> linkText = LinkText::load(find.id);
    // Points are kept only beside a link text that readLinkOf has saved; equal points cause no
    // write.
    if (!linkText || linkText->points == points)
        return;
    linkText->points = points;
    linkText->save(find.id);
}

QCoro::Task<bool> CalloutCapture::storeZurufNow(Find find, bool enrich)
{
    // The database may be replaced while the insert runs: the enrichment then stays with it.
    QPointer callouts(&m_callouts.actions());
    QPointer self(&m_callouts);
    QCoro::Task<bool> storing = callouts->storeNew(find);
    const bool stored = co_await storing;
    if (stored && enrich && callouts && self) {
        // The status is set first because the task starts running at the call; set afterwards, it
        // could cover a message from the enrichment.
        showPreparing();
        annotateInBackground(std::move(find)); // runs on by itself
    }
    co_return stored;
}

QCoro::Task<std::optional<QUuid>> CalloutCapture::storeOrBringBackUp(Find find)
{
    // Words already known raise the existing callout instead of adding a second, and the id
    // returned is then the old one, not find.id. Both branches copy the id before the callout is
    // moved away; nullopt means the saving failed.
    if (std::optional<Find> known = m_callouts.actions().sameWords(find.rawValue)) {
        const QUuid id = known->id;
        QCoro::Task<bool> raising = m_callouts.actions().bringBackUp(std::move(*known));
        co_return co_await raising ? std::optional(id) : std::nullopt;
    }
    const QUuid id = find.id;
    QCoro::Task<bool> storing = storeZurufNow(std::move(find), true);
    co_return co_await storing ? std::optional(id) : std::nullopt;
}

// Stores without enrichment and returns the id to use from now on. If A already holds the same
// words as the new B and the reload keeps A, the caller gets A's id.
QCoro::Task<std::optional<QUuid>> CalloutCapture::storeCallout(Find find)
{
    // The database may be replaced meanwhile: the store and the reload then end with the old one.
    QPointer callouts(&m_callouts.actions());
    QCoro::Task<bool> storing = callouts->storeNew(find);
    if (!co_await storing || !callouts)
        co_return std::nullopt;
    QCoro::Task<> reloading = callouts->loadFinds();
    co_await reloading;
    if (!callouts)
        co_return std::nullopt;
    // The reload merges callouts of the same words into the one kept; point at that one.
    const std::optional<Find> kept = callouts->sameWords(find.rawValue);
    co_return kept ? kept->id : find.id;
}

QCoro::Task<bool> CalloutCapture::insertCallout(Find find)
{
    // The closure owns its copy of the callout and of the find store's handle, so the pool thread
    // touches no member here. The list in memory is not reloaded by this method.
    const std::function<bool()> insert = [finds = m_callouts.actions().findStore(), find = std::move(find)] {
        return finds->insert(find);
    };
    co_return co_await runOnIoPool(insert);
}

QCoro::Task<> CalloutCapture::reloadCallouts()
{
    return m_callouts.actions().loadFinds();
}

QCoro::Task<> CalloutCapture::reloadAndRemind()
{
    QPointer self(&m_callouts);
    // Loaded before the reminder looks, so that it goes by the current callouts.
    QCoro::Task<> loading = m_callouts.actions().loadFinds();
    co_await loading;
    if (!self || !m_callouts.reminder())
        co_return;
    QCoro::Task<> notifying = m_callouts.reminder()->notifyDueFinds();
    co_await notifying;
}

QCoro::Task<> CalloutCapture::readReadmes(QStringList projectPaths)
{
    return m_callouts.facts().readReadmes(std::move(projectPaths));
}

// `linkContent` brings the text rereadLink has just read; storeZurufNow leaves it out.
QCoro::Task<> CalloutCapture::annotateInBackground(Find find, std::optional<QString> linkContent)
{
    QPointer self(&m_callouts);
    // The database may be replaced while the AI works: the run then ends with the old one.
    QPointer callouts(&m_callouts.actions());
    QCoro::Task<Find> enriching = callouts->enrich(find, std::move(linkContent));
    const Find enriched = co_await enriching;
    if (!self || !callouts)
        co_return;
    // Takes the callout both as it was before the AI run and as enriched. What follows uses the
    // merged result, not `enriched`.
    QCoro::Task<std::optional<Find>> storing = callouts->storeEnrichment(find, enriched);
    const std::optional<Find> merged = co_await storing;
    if (!self || !merged || preparationFailure(merged->id))
        co_return; // deleted meanwhile, not saved or not prepared (which the status line says)
    m_callouts.store().reportStatus(lcRouting(),
                                    QStringLiteral("✨ ") + CalloutNames::label(*merged) + QStringLiteral(" → ")
                                        + m_callouts.routing().placeName(*merged));
    // Asked only now, as the type is read from the merged callout. `false` leaves an existing
    // answer in place, also after a link is read again.
    if (merged->type == ZurufType::Frage || merged->type == ZurufType::Auftrag) {
        QCoro::Task<> answering = m_callouts.answerZuruf(merged->id, false);
        co_await answering;
    }
}

QCoro::Task<> CalloutCapture::rereadLink(QUuid id)
{
    const std::vector<Find>& cached = m_callouts.finds();
    const auto found = std::find_if(cached.begin(), cached.end(), [&id](const Find& find) { return find.id == id; });
    if (found == cached.end())
        co_return;
    // A copy, because the list may change during the waits below and a reference into it would
    // then dangle.
    const Find find = *found;
    // The link is read before the preparation, so that its text is renewed also without an AI.
    QPointer self(&m_callouts);
    showPreparing();
    QCoro::Task<std::optional<QString>> reading = m_callouts.actions().readLinkAnew(find);
    std::optional<QString> content = co_await reading;
    if (!self)
        co_return;
    QCoro::Task<> annotating = annotateInBackground(find, std::move(content));
    co_await annotating;
}

// Returns the id while the insert is still running, so an id says the words were accepted, not
// that they are saved. Nullopt means too long or turned down by the routing.
std::optional<QUuid> CalloutCapture::captureZuruf(const CalloutDraft& draft)
{
    // Refused before the routing reads the words; the insert would refuse them too.
    if (!handedText::fits(draft.text)) {
        m_callouts.store().reportFailure(lcRouting(), CalloutText::notCapturedTooLong(draft.text));
        return std::nullopt;
    }
    const std::optional<Find> callout = m_callouts.routing().prepareZuruf(draft);
    if (!callout)
        return std::nullopt;
    storeZurufNow(*callout, true); // runs on by itself
    return callout->id;
}

// Shown from the moment a callout is stored, or its link is read again, until the AI has placed it.
void CalloutCapture::showPreparing()
{
    m_callouts.store().reportStatus(lcRouting(), QStringLiteral("📥 Callout captured — preparing…"));
}

} // namespace tavrin
