/*
 * Drives the tester overlay: taps, shortcuts, access changes and app phases come in here, change
 * the layers or the set of open sheets, and go out as changed() and sheetOpened(). One
 * OverlayCounts object feeds the menu, the banner and the briefing. Waiting and kit calls run in
 * coroutines that are mostly started without being awaited, so many hold a QPointer to the model
 * and check it before touching members again. Reports pass through the phone gate first, while the
 * other sheets open directly. Timers and the poll loop carry a generation number or an id and give
 * up once it is out of date.
 */
#include "QuillonKit/Overlay/QVNFeedbackOverlayModel.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/Live/QVNLiveNote.h"
#include "QuillonKit/Overlay/OverlayTexts.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/QVNLog.h"

#include <QPointer>

#include <exception>

namespace tavrin::quillon {

// Parts the caller leaves out are filled in here: the standard defaults, a checklist model on the
// running kit, the system clock. The initialisers read m_parts rather than parts, which has been
// moved from by then. The counts share the very checklist the menu reads.
QVNFeedbackOverlayModel::QVNFeedbackOverlayModel(OverlayOptions options, Parts parts, QVNAccessModel& access,
                                                 QObject* parent)
    : QObject(parent),
      m_options(options),
      m_parts(std::move(parts)),
      m_defaults(m_parts.defaults.value_or(Defaults::standard())),
      m_access(access),
      m_gate(std::make_unique<QVNPhoneGate>(m_parts.gateCalls, m_parts.pacing)),
      m_placement(m_options.horizontal, m_options.vertical, m_options.insets, [this] { Q_EMIT changed(); }),
      m_layers(access),
      m_checklist(m_parts.checklist
                      ? m_parts.checklist
                      : std::make_shared<QVNChecklistModel>(QVNChecklistModel::kitFetch(m_parts.kit.running),
                                                            QVNChecklistModel::kitSubmit(m_parts.kit.running))),
      m_counts(std::make_unique<OverlayCounts>(m_parts.kit, access, m_checklist)),
      m_bannered(QString::fromUtf16(banneredKey), m_defaults),
      m_briefingGate(
          m_defaults, m_parts.clock ? m_parts.clock : [] { return QDateTime::currentDateTime(); })
{
    connect(m_checklist.get(), &QVNChecklistModel::changed, this, &QVNFeedbackOverlayModel::changed);
    connect(m_counts.get(), &OverlayCounts::changed, this, &QVNFeedbackOverlayModel::changed);
    connect(m_counts.get(), &OverlayCounts::newsRead, this, &QVNFeedbackOverlayModel::showBannerIfNew);
    // pinned() gives access to a value that QVNL10n holds, so the chosen language reaches texts
    // built outside this model as well.
    QVNL10n::pinned() = m_options.language;
    connect(&m_access, &QVNAccessModel::accessChanged, this, &QVNFeedbackOverlayModel::accessChanged);
    connect(&m_access, &QVNAccessModel::handleChanged, this, &QVNFeedbackOverlayModel::changed);
    connect(m_gate.get(), &QVNPhoneGate::changed, this, &QVNFeedbackOverlayModel::changed);
}

QVNFeedbackOverlayModel::~QVNFeedbackOverlayModel() = default;

bool QVNFeedbackOverlayModel::ready() const
{
    return m_access.access() == QVNAccess::ready;
}

std::optional<QString> QVNFeedbackOverlayModel::handle() const
{
    return m_access.handle();
}

// --- Layers -----------------------------------------------------------------------------------

void QVNFeedbackOverlayModel::setHidesChrome(bool hides)
{
    if (m_layers.m_hidesChrome == hides)
        return;
    m_layers.m_hidesChrome = hides;
    Q_EMIT changed();
}

void QVNFeedbackOverlayModel::setActionHint(std::optional<QString> text)
{
    m_layers.m_actionHint = std::move(text);
    Q_EMIT changed();
}

std::vector<OverlayMenuRow> QVNFeedbackOverlayModel::menuRows() const
{
    overlayTexts::MenuFacts facts;
    facts.checklistHasTasks = !m_checklist->tasks().empty();
    facts.checklistOpen = m_checklist->openCount();
    // Needs both the kit's answer, stored by startUp(), and a kit to talk to.
    facts.liveLinkOffered = m_liveLinkOffered && m_parts.kit.hasKit();
    // Peers are optional: one that is not set counts as "no" and is not called.
    facts.liveIsOn = m_parts.peers.liveIsOn && m_parts.peers.liveIsOn();
    facts.liveConnected = m_parts.peers.liveConnected && m_parts.peers.liveConnected();
    facts.crashCount = m_counts->crashCount();
    facts.dashboard = m_options.enableTesterDashboard;
    facts.retestCount = m_counts->retestCount();
    facts.unreadCount = m_counts->unreadCount();
    return overlayTexts::menuRows(facts);
}

// --- Sheets -----------------------------------------------------------------------------------

void QVNFeedbackOverlayModel::open(OverlaySheet sheet)
{
    // insert() tells whether the sheet was new, so opening one that is already open signals
    // nothing.
    if (!m_open.insert(sheet).second)
        return;
    Q_EMIT changed();
    Q_EMIT sheetOpened(sheet);
}

// The gate's own two sheets are not in m_open and have to be asked for separately; otherwise the
// report shortcut would fire while one of them is showing.
bool QVNFeedbackOverlayModel::anySheetOpen() const
{
    return !m_open.empty() || m_gate->showSheet() || m_gate->showWaiting();
}

void QVNFeedbackOverlayModel::sheetClosed(OverlaySheet sheet)
{
    // A second close of the same sheet does nothing. This matters because tourDone() and
    // briefingPicked() close their sheets themselves, and the view may report the same close
    // again.
    if (m_open.erase(sheet) == 0)
        return;
    if (sheet == OverlaySheet::briefing)
        m_briefing.reset();
    if (sheet == OverlaySheet::liveNote)
        m_liveNote.reset();
    Q_EMIT changed();
    // Messages may have been read in the sheet, so the counts are fetched again.
    if (sheet == OverlaySheet::notifications)
        m_counts->refreshCounts();
    // Any way of closing the tour marks it as seen. Remembering the day and the current news as
    // well keeps the briefing from following the tour on the same day, unless further news
    // arrives.
    if (sheet == OverlaySheet::tour) {
        m_defaults.setValue(QString::fromLatin1(tourSeenKey), true);
        m_briefingGate.remember(newsIds());
    }
}

void QVNFeedbackOverlayModel::tourDone()
{
    // Without this check, a call after the tour has closed would still expand the menu.
    if (!isOpen(OverlaySheet::tour))
        return;
    sheetClosed(OverlaySheet::tour);
    m_counts->refreshCounts();
    setExpanded(true);
}

// --- What the tester does ---------------------------------------------------------------------

void QVNFeedbackOverlayModel::setExpanded(bool expanded)
{
    if (m_layers.m_expanded == expanded)
        return;
    m_layers.m_expanded = expanded;
    Q_EMIT changed();
}

// Three cases in order: an expanded menu collapses, a tour not yet seen opens, and otherwise
// briefingCheck() chooses between the briefing and the menu.
void QVNFeedbackOverlayModel::tapButton()
{
    if (m_layers.m_expanded) {
        setExpanded(false);
        return;
    }
    if (!m_defaults.value(QString::fromLatin1(tourSeenKey)).toBool(false)) {
        open(OverlaySheet::tour);
        return;
    }
    briefingCheck();
}

void QVNFeedbackOverlayModel::longPress()
{
    setExpanded(false);
    reportThroughGate(OverlaySheet::voice);
}

void QVNFeedbackOverlayModel::dimTapped()
{
    setExpanded(false);
}

// The menu collapses at once, while runAction() waits for rowDelay before it acts.
void QVNFeedbackOverlayModel::choose(OverlayAction action)
{
    setExpanded(false);
    runAction(action);
}

void QVNFeedbackOverlayModel::taskProgressTapped()
{
    setExpanded(false);
    open(OverlaySheet::dashboard);
}

void QVNFeedbackOverlayModel::bannerTapped()
{
    if (!m_layers.m_banner)
        return;
    // Read before the reset below, which destroys the banner's news.
    const bool retest = m_layers.m_banner->news.retest;
    m_layers.m_banner.reset();
    Q_EMIT changed();
    open(retest ? OverlaySheet::retests : OverlaySheet::notifications);
}

void QVNFeedbackOverlayModel::briefingPicked(QVNBriefingAction action)
{
    sheetClosed(OverlaySheet::briefing);
    // The sheet is closed first and the choice follows after briefingDelay. The lambda may capture
    // this because delayed() calls it only if the model still exists.
    delayed(briefingDelay, [this, action] {
        switch (action) {
        case QVNBriefingAction::go:
            setExpanded(true);
            break;
        case QVNBriefingAction::notifications:
            open(OverlaySheet::notifications);
            break;
        case QVNBriefingAction::retests:
            open(OverlaySheet::retests);
            break;
        case QVNBriefingAction::checklist:
            m_layers.m_showChecklist = true;
            Q_EMIT changed();
            loadChecklist();
            break;
        case QVNBriefingAction::report:
            reportThroughGate(OverlaySheet::bugReport);
            break;
        }
    });
}

void QVNFeedbackOverlayModel::checklistClosed()
{
    m_layers.m_showChecklist = false;
    Q_EMIT changed();
}

void QVNFeedbackOverlayModel::checklistSent(const QString& statusText)
{
    show(overlayTexts::sentNotice(statusText));
}

void QVNFeedbackOverlayModel::shortcutReportBug()
{
    // Ignored while a sheet is up, so the shortcut does not put a report on top of it.
    if (!ready() || anySheetOpen())
        return;
    reportThroughGate(OverlaySheet::bugReport);
}

void QVNFeedbackOverlayModel::shortcutToggleMenu()
{
    if (ready())
        setExpanded(!m_layers.m_expanded);
}

void QVNFeedbackOverlayModel::show(const QString& notice)
{
    // A peer that shows notices takes over completely: m_notice stays as it is and no timer
    // starts.
    if (m_parts.peers.showNotice) {
        m_parts.peers.showNotice(notice);
        return;
    }
    m_layers.m_notice = notice;
    Q_EMIT changed();
    // Each notice gets a new generation, so an older timer cannot clear a newer text. If notice 2
    // follows while the timer of notice 1 runs, that timer finds generation 2 instead of 1 and
    // leaves the text alone.
    clearNoticeLater(++m_noticeGeneration);
}

// Unlike show(), this bypasses the peer and starts no timer of its own.
void QVNFeedbackOverlayModel::setNotice(std::optional<QString> text)
{
    m_layers.m_notice = std::move(text);
    Q_EMIT changed();
}

QCoro::Task<> QVNFeedbackOverlayModel::clearNoticeLater(quint64 generation)
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    auto waiting = m_parts.pacing.pause(noticeTime);
    co_await waiting;
    if (!self || generation != m_noticeGeneration)
        co_return;
    m_layers.m_notice.reset();
    Q_EMIT changed();
}

void QVNFeedbackOverlayModel::reportThroughGate(OverlaySheet sheet)
{
    if (!ready())
        return;
    // The gate may call back after the tester has been through its sheets, so the callback holds a
    // QPointer instead of this. If the model is gone by then, nothing opens.
    QPointer<QVNFeedbackOverlayModel> self(this);
    m_gate->run([self, sheet] {
        if (self)
            self->open(sheet);
    });
}

// The callback is taken by value and so lives in the coroutine's frame for the whole wait; a
// reference could dangle once the caller has returned.
QCoro::Task<> QVNFeedbackOverlayModel::delayed(std::chrono::milliseconds wait, std::function<void()> then)
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    auto waiting = m_parts.pacing.pause(wait);
    co_await waiting;
    if (self)
        then();
}

QCoro::Task<> QVNFeedbackOverlayModel::runAction(OverlayAction action)
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    auto waiting = m_parts.pacing.pause(rowDelay);
    co_await waiting;
    if (!self)
        co_return;
    switch (action) {
    case OverlayAction::reportBug:
        reportThroughGate(OverlaySheet::bugReport);
        break;
    case OverlayAction::reportByVoice:
        reportThroughGate(OverlaySheet::voice);
        break;
    case OverlayAction::giveFeedback:
        reportThroughGate(OverlaySheet::feedback);
        break;
    case OverlayAction::checklist:
        m_layers.m_showChecklist = true;
        Q_EMIT changed();
        loadChecklist();
        break;
    case OverlayAction::sendToAssistant:
        captureNote();
        break;
    case OverlayAction::toggleLiveLink:
        if (m_parts.peers.liveToggle)
            m_parts.peers.liveToggle();
        // The link's state is not stored here. menuRows() asks the peers each time, so views need
        // this signal to read it again.
        Q_EMIT changed();
        break;
    case OverlayAction::sendCachedCrashes:
        sendCrashes();
        break;
    case OverlayAction::dashboard:
        open(OverlaySheet::dashboard);
        break;
    case OverlayAction::retests:
        open(OverlaySheet::retests);
        break;
    case OverlayAction::myBugs:
        open(OverlaySheet::myBugs);
        break;
    case OverlayAction::money:
        open(OverlaySheet::money);
        break;
    case OverlayAction::messages:
        open(OverlaySheet::notifications);
        break;
    case OverlayAction::endSession:
        endSession();
        break;
    }
}

QCoro::Task<> QVNFeedbackOverlayModel::loadChecklist()
{
    // The model outlives a load it runs: the overlay's model holds it.
    const std::shared_ptr<QVNChecklistModel> checklist = m_checklist;
    auto loading = checklist->load();
    co_await loading;
}

QCoro::Task<> QVNFeedbackOverlayModel::captureNote()
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    // Stays empty when no peer can capture, which is then reported like a failed capture.
    std::optional<QVNLiveNoteDraft> draft;
    if (m_parts.peers.captureNoteDraft) {
        auto capturing = m_parts.peers.captureNoteDraft();
        draft = co_await capturing;
    }
    if (!self)
        co_return;
    if (!draft) {
        show(QVNLiveNote::captureFailedText());
        co_return;
    }
    // Set before the sheet opens, so that whoever reacts to sheetOpened() finds the draft in
    // place. sheetClosed() drops it again.
    m_liveNote = std::move(draft);
    open(OverlaySheet::liveNote);
}

// Logs a std::exception and ends normally, so the caller carries on after a failed step; anything
// else thrown passes through. Both parameters are taken by value because they must outlast the
// suspension.
QCoro::Task<> QVNFeedbackOverlayModel::ignoreFailures(QCoro::Task<> work, QString what)
{
    try {
        co_await work;
    } catch (const std::exception& error) {
        qvnlog::append(QStringLiteral("warning"), what + QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> QVNFeedbackOverlayModel::sendCrashes()
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    if (m_parts.kit.hasKit()) {
        auto sending = ignoreFailures(m_parts.kit.sendCachedCrashes(), QStringLiteral("sending cached crashes"));
        co_await sending;
    }
    if (!self)
        co_return;
    // Runs after a failed sending too, as ignoreFailures() has swallowed the error, and also
    // without a kit.
    auto refreshing = m_counts->refreshCounts();
    co_await refreshing;
}

QCoro::Task<> QVNFeedbackOverlayModel::endSession()
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    // Without a kit this stays false, so the tester gets the notice instead of the sheet.
    bool session = false;
    if (m_parts.kit.hasKit()) {
        auto asking = m_parts.kit.hasSession();
        session = co_await asking;
    }
    if (!self)
        co_return;
    if (session)
        open(OverlaySheet::sessionEnd);
    else
        show(overlayTexts::noSessionToEnd());
}

QStringList QVNFeedbackOverlayModel::newsIds() const
{
    QStringList ids;
    for (const QVNBugNews& news : m_counts->bugNews())
        ids << news.id;
    return ids;
}

QCoro::Task<> QVNFeedbackOverlayModel::briefingCheck()
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    // The counts are fetched before the decision, so that news which arrived since the last poll
    // can make the briefing due.
    auto refreshing = m_counts->refreshCounts();
    co_await refreshing;
    if (!self)
        co_return;
    const QStringList ids = newsIds();
    if (!m_briefingGate.isDue(ids)) {
        setExpanded(true);
        co_return;
    }
    // Remembered as soon as the briefing is about to show, so the next tap that day leads to the
    // menu unless new ids have come in. The request is a snapshot, filled before open() signals
    // the sheet; later changes to the counts do not reach it.
    m_briefingGate.remember(ids);
    m_briefing.emplace(handle(), m_counts->bugNews(), m_counts->unreadCount(), m_counts->retestCount(),
                       m_checklist->openCount());
    open(OverlaySheet::briefing);
}

// --- Counts and news --------------------------------------------------------------------------

void QVNFeedbackOverlayModel::showBannerIfNew()
{
    if (!ready())
        return;
    std::vector<QVNBugNews> fresh;
    for (const QVNBugNews& news : m_counts->bugNews())
        if (!m_bannered.contains(news.id))
            fresh.push_back(news);
    if (fresh.empty())
        return;
    QStringList ids;
    for (const QVNBugNews& news : fresh)
        ids << news.id;
    // All fresh ids are marked, including those that are only counted. With 3 fresh items the
    // banner shows the first and the number 2, and the other two get no banner of their own later.
    m_bannered.add(ids);
    m_layers.m_banner = OverlayBanner{fresh.front(), qint64(fresh.size()) - 1};
    Q_EMIT changed();
    clearBannerLater(fresh.front().id);
}

QCoro::Task<> QVNFeedbackOverlayModel::clearBannerLater(QString id)
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    auto waiting = m_parts.pacing.pause(bannerTime);
    co_await waiting;
    // The id plays the part of a generation: if another item's banner has replaced this one during
    // the wait, it stays up for its own time.
    if (!self || !m_layers.m_banner || m_layers.m_banner->news.id != id)
        co_return;
    m_layers.m_banner.reset();
    Q_EMIT changed();
}

// Fetches the money overview ahead of use, and only if the kit does not know the money mode yet.
// Nothing is returned; a failed fetch is logged and otherwise ignored.
QCoro::Task<> QVNFeedbackOverlayModel::prefetchMoneyMode()
{
    if (!ready() || !m_options.showCompensation || !m_parts.kit.hasKit())
        co_return;
    auto asking = m_parts.kit.moneyModeKnown();
    const bool known = co_await asking;
    if (known)
        co_return;
    auto fetching = ignoreFailures(m_parts.kit.fetchMoney(), QStringLiteral("money overview"));
    co_await fetching;
}

// --- Lifecycle --------------------------------------------------------------------------------

void QVNFeedbackOverlayModel::accessChanged()
{
    // Without access the menu, the banner and the checklist are taken down together, before
    // changed() lets the views read the new state.
    if (!ready()) {
        m_layers.m_expanded = false;
        m_layers.m_banner.reset();
        m_layers.m_showChecklist = false;
    }
    Q_EMIT changed();
    syncPoll();
    refreshThenPrefetch();
}

QCoro::Task<> QVNFeedbackOverlayModel::refreshThenPrefetch()
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    auto refreshing = m_counts->refreshCounts();
    co_await refreshing;
    if (!self)
        co_return;
    auto prefetching = prefetchMoneyMode();
    co_await prefetching;
}

// Brings the poll loop in line with the present state: it should run exactly while access is ready
// and the app is in the foreground. Repeated calls are harmless, since m_pollRunning prevents a
// second loop.
void QVNFeedbackOverlayModel::syncPoll()
{
    if (ready() && m_foreground) {
        if (m_pollRunning)
            return;
        m_pollRunning = true;
        pollLoop(++m_pollGeneration);
        return;
    }
    if (m_pollRunning) {
        // The loop ends at its next check: its generation is no longer the current one.
        m_pollRunning = false;
        // The flag alone could not stop a sleeping loop. Say it runs with generation 1: stopping
        // makes the number 2, a quick restart makes it 3, and the old loop wakes to find 3 and
        // ends, though m_pollRunning is true again.
        ++m_pollGeneration;
    }
}

QCoro::Task<> QVNFeedbackOverlayModel::pollLoop(quint64 generation)
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    // Copied into the coroutine's frame, so the wait does not depend on m_parts, which goes away
    // with the model.
    const ViewPacing pacing = m_parts.pacing;
    for (;;) {
        if (!self || generation != m_pollGeneration)
            co_return;
        // The wait comes before the first fetch; startUp(), resume() and accessChanged() do their
        // own fetching.
        auto waiting = pacing.pause(pollInterval);
        co_await waiting;
        // Checked again because access, phase or the model itself may have gone during the wait; a
        // stopped loop would otherwise fetch once more.
        if (!self || generation != m_pollGeneration)
            co_return;
        auto updating = m_counts->updateMessages();
        co_await updating;
    }
}

void QVNFeedbackOverlayModel::forward(ScenePhase phase)
{
    switch (phase) {
    case ScenePhase::background:
        if (m_parts.kit.hasKit())
            ignoreFailures(m_parts.kit.appPaused(), QStringLiteral("pausing"));
        if (m_parts.peers.liveStop)
            m_parts.peers.liveStop();
        // Has to be set before syncPoll(), which reads it to decide whether to stop the loop.
        m_foreground = false;
        syncPoll();
        break;
    // Only tells the kit: the poll and the live link keep running until the app goes to the
    // background.
    case ScenePhase::inactive:
        if (m_parts.kit.hasKit())
            ignoreFailures(m_parts.kit.appInactive(), QStringLiteral("lifecycle crumb"));
        break;
    case ScenePhase::active:
        if (m_parts.kit.hasKit())
            ignoreFailures(m_parts.kit.appResumed(), QStringLiteral("resuming"));
        if (m_parts.peers.liveAppBecameActive)
            m_parts.peers.liveAppBecameActive();
        m_foreground = true;
        resume();
        syncPoll();
        break;
    }
}

QCoro::Task<> QVNFeedbackOverlayModel::renewAccess()
{
    if (!m_parts.kit.hasKit())
        co_return;
    QPointer<QVNFeedbackOverlayModel> self(this);
    // A failure here is only logged; whether to go on is decided by asking for the token itself.
    // Without one, no access request is made.
    auto settling = ignoreFailures(m_parts.kit.tokenReady(), QStringLiteral("token"));
    co_await settling;
    if (!self)
        co_return;
    auto asking = m_parts.kit.hasAccessToken();
    const bool token = co_await asking;
    if (!self || !token)
        co_return;
    auto refreshing = ignoreFailures(m_parts.kit.refreshAccess(true), QStringLiteral("access"));
    co_await refreshing;
}

QCoro::Task<> QVNFeedbackOverlayModel::resume()
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    auto renewing = renewAccess();
    co_await renewing;
    if (!self)
        co_return;
    // Follows the renewal even when the token or access step failed, since renewAccess() logs
    // those failures. Only the messages are updated here, while startUp() refreshes the counts.
    auto updating = m_counts->updateMessages();
    co_await updating;
}

void QVNFeedbackOverlayModel::start()
{
    startUp();
}

// The order matters to what the tester sees: the live link's menu row is settled first, and access
// is renewed before the counts are fetched. Without a kit the first step is skipped and the row
// stays hidden.
QCoro::Task<> QVNFeedbackOverlayModel::startUp()
{
    QPointer<QVNFeedbackOverlayModel> self(this);
    if (m_parts.kit.hasKit()) {
        auto asking = m_parts.kit.liveLinkEnabled();
        const bool offered = co_await asking;
        if (!self)
            co_return;
        m_liveLinkOffered = offered;
        Q_EMIT changed();
    }
    auto renewing = renewAccess();
    co_await renewing;
    if (!self)
        co_return;
    auto refreshing = m_counts->refreshCounts();
    co_await refreshing;
}

} // namespace tavrin::quillon
