/*
 * Shows one session, looked up by its id in the usage store each time the page refreshes. Store
 * signals, the steering watch and the page's own reads all end in refresh(), which either replaces
 * everything with the ended notice or updates the page. That update has three layers: a frame
 * built once and then relabelled, facts rebuilt every time, and added parts that stay in place and
 * are told the new state. Reading a transcript only asks the store for a new peek; the page draws
 * whatever peek the store holds at that moment.
 */
#include "Tavrin/Usage/Views/SessionPage.h"

#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/PageParts.h"
#include "Tavrin/DesignKit/Prose.h"
#include "Tavrin/DesignKit/Quotation.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/SessionProjectRow.h"
#include "Tavrin/Usage/SessionText.h"
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Usage/Views/SessionPart.h"
#include "common/Formatters.h"
#include "common/PlatformText.h"

#include <QBoxLayout>

#include <algorithm>

namespace tavrin {

namespace {

using PageParts::caption;
using PageParts::section;

// The one source of time here, so the ages on the page and the time given to the parts follow the
// steering clock.
QDateTime pageNow(const WibbeltStore& store)
{
    return steeringNow(store);
}

// Gives a copy, or nothing while the store has no peek for this session; callers must cope with
// both.
std::optional<SessionPeek> peekOf(const UsageStore& usage, const QString& id)
{
    const auto found = usage.state().sessionPeeks.constFind(id);
    return found == usage.state().sessionPeeks.cend() ? std::nullopt : std::optional(*found);
}

// Finds the label by its object name among all descendants of the page. If there is none by that
// name, nothing happens.
void setLabel(const QWidget& page, const QString& name, const QString& text)
{
    if (auto* label = page.findChild<KitLabel*>(name))
        label->setText(text);
}

} // namespace

SessionPage::SessionPage(WibbeltStore& store, QString id, QWidget* parent, std::chrono::milliseconds watchInterval,
                         Parts parts)
    : QWidget(parent),
      m_store(store),
      m_usage(store.slice<UsageStore>()),
      m_parts(std::move(parts)),
      m_id(std::move(id)),
      m_layout(new QVBoxLayout(this)),
      m_watch(watchInterval)
{
    setObjectName(QStringLiteral("sessionPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    watchSteering(store, this, [this] { refresh(); });
    connect(&store, &WibbeltStore::changed, this, &SessionPage::storeChanged);
    connect(&m_usage, &UsageStore::sessionsChanged, this, &SessionPage::refresh);
    connect(&m_watch, &ReplyWatch::pass, this, &SessionPage::watchPass);
    // Draws at once from what the store already holds, before the transcript is read anew.
    refresh();
    // A session not running when the page opens is neither read nor watched.
    if (const ClaudeSession* shown = session()) {
        readAgain(*shown);
        m_watch.start();
    }
}

void SessionPage::storeChanged(StoreAspects aspects)
{
    // Project changes matter because the facts name the project that belongs to the session's
    // folder. Session changes come by their own signal.
    if (aspects & StoreAspect::Projects)
        refresh();
}

// Points into the store's own list, so the result must not be kept across anything that may
// replace that list. Null means the session is not running.
const ClaudeSession* SessionPage::session() const
{
    const auto& sessions = m_usage.state().claudeSessions;
    const auto found = std::find_if(sessions.begin(), sessions.end(),
                                    [this](const ClaudeSession& running) { return running.id() == m_id; });
    return found == sessions.end() ? nullptr : &*found;
}

void SessionPage::readAgain(const ClaudeSession& session)
{
    m_usage.refreshSessionPeek(session); // runs on by itself; the page follows the store
}

// Reads the session folder and the session's transcript again, but only while a message to the
// session is on record: there is a reply to look for.
void SessionPage::watchPass()
{
    // The sender's hook may be unset, in which case no pass reads anything.
    const SessionSender& sender = m_usage.sessionSender();
    if (!sender.awaitsReply || !sender.awaitsReply(m_id))
        return;
    // The folder is read before the session is looked up, so that the pointer comes from the list
    // as it is after the reading and a session that has just ended is skipped.
    m_usage.refreshClaudeSessions();
    if (const ClaudeSession* shown = session())
        readAgain(*shown);
}

void SessionPage::refresh()
{
    const ClaudeSession* shown = session();
    if (!shown) {
        showEnded();
        return;
    }
    // The frame must come first: it creates m_facts, which showFacts() fills, and collects the
    // followers called below.
    showFrame(*shown);
    showFacts(*shown);
    const std::optional<SessionPeek> peek = peekOf(m_usage, m_id);
    for (SessionPart* part : m_followers)
        part->follow(*shown, peek, pageNow(m_store));
}

void SessionPage::showEnded()
{
    // The frame, its facts and the added parts all go here, so the pointers to them are reset as
    // well; otherwise the next refresh() would use widgets that were removed. A null m_detail also
    // makes showFrame() build a new frame should the session turn up again.
    WidgetSwap::clear(*m_layout);
    m_detail = nullptr;
    m_facts = nullptr;
    m_followers.clear();
    auto* ended = new KitLabel(QStringLiteral("This session has ended."));
    ended->points(13).tone(KitLabel::Tone::secondary);
    ended->setObjectName(QStringLiteral("sessionEnded"));
    m_layout->addWidget(ended);
    m_layout->addStretch();
}

void SessionPage::showFrame(const ClaudeSession& session)
{
    const QString when = QStringLiteral("started ") + SessionText::since(session.startedAt, pageNow(m_store));
    // While the frame stands only its three texts change. Building it again would throw away what
    // the user has typed in an added part.
    if (m_detail) {
        setLabel(*m_detail, QStringLiteral("when"), when);
        setLabel(*m_detail, QStringLiteral("title"), session.name);
        setLabel(*m_detail, QStringLiteral("meta"), SessionText::origin(session));
        return;
    }
    // Removes the ended notice, if that was showing.
    WidgetSwap::clear(*m_layout);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    auto* facts = new QWidget;
    // A layout of its own for the facts, so that showFacts() can empty it without touching the
    // parts below it in the same column.
    m_facts = new QVBoxLayout(facts);
    m_facts->setContentsMargins(0, 0, 0, 0);
    m_facts->setSpacing(22);
    column->addWidget(facts);
    // Built once: what is typed in a part outlives every re-read of the session.
    for (QWidget* part : m_parts ? m_parts(m_id) : std::vector<QWidget*>()) {
        // Every part is shown, but only one that is a SessionPart is told about later readings;
        // any other widget stays as it was made.
        column->addWidget(part);
        if (auto* follower = dynamic_cast<SessionPart*>(part))
            m_followers.push_back(follower);
    }
    m_detail = new DetailPage(when, session.name, SessionText::origin(session), content);
    m_layout->addWidget(m_detail);
}

void SessionPage::showFacts(const ClaudeSession& session)
{
    // The facts hold no input, so they are simply rebuilt; which sections appear depends on the
    // status and on the peek.
    WidgetSwap::clear(*m_facts);
    const std::optional<SteeringItem> project = sessionProjectRow(m_store, session.cwd);
    const std::optional<SessionPeek> peek = peekOf(m_usage, m_id);
    const QDateTime now = pageNow(m_store);

    // Right now.
    QVBoxLayout* rightNow = section(m_facts, 0);
    // The button's action keeps its own copy of the session, since the reference passed in may be
    // gone by the time of the click.
    rightNow->addWidget(new PageHeading(QStringLiteral("Right now"), QStringLiteral("Read Again"),
                                        [this, session] { readAgain(session); }));
    rightNow->addSpacing(4);
    std::optional<QString> since;
    if (session.statusSince)
        since = QStringLiteral("since ") + formatters::shortTime(*session.statusSince);
    rightNow->addWidget(new PageLine({SessionText::statusHeading(session.status), since}));
    // A folder that belongs to no known project gets no project line; the folder itself is shown
    // either way.
    if (project) {
        rightNow->addWidget(
            new PageLine({QStringLiteral("Project: ") + project->name, std::nullopt, false, QStringLiteral("Open"),
                          [this, id = project->id] { m_store.setMainSelection(MainRoute::ofProject(id)); }}));
    }
    rightNow->addWidget(new PageLine({session.cwd, std::nullopt, true}));
    if (peek && !peek->recentTools.isEmpty())
        rightNow->addWidget(
            new PageLine({QStringLiteral("Last tools: ") + peek->recentTools.join(QStringLiteral(", "))}));

    // Waiting for you.
    if (session.status == ClaudeSession::Status::Waiting) {
        // This section depends on the status alone. The command asked for is added only if the
        // peek has one, so a waiting session without a peek still gets the heading and the hint
        // where to answer.
        QVBoxLayout* waiting = section(m_facts, 8);
        waiting->addWidget(new PageHeading(QStringLiteral("Waiting for you")));
        if (peek && peek->pending) {
            auto* asks = new KitLabel(QStringLiteral("Asks to run: ") + *peek->pending);
            asks->points(12, QFont::Normal, FontDesign::monospaced).wrapping();
            // Lets the user select and copy the command.
            asks->setTextInteractionFlags(Qt::TextSelectableByMouse);
            asks->setObjectName(QStringLiteral("asksToRun"));
            waiting->addWidget(asks);
        }
        // Every entry point other than "claude-desktop" is described as a Terminal window.
        const QString where = session.entrypoint == QLatin1String("claude-desktop")
            ? QStringLiteral("in the Claude app")
            : QStringLiteral("in its Terminal window");
        waiting->addWidget(prose(
            PlatformText::shown(QStringLiteral("Only you can answer it — open it ") + where
                                + QStringLiteral(". A message does not resolve a question or a permission prompt."))));
    }

    // Where it stands.
    if (peek && (peek->lastPrompt || peek->lastAnswer)) {
        // Request and answer are independent: with only a request in the peek, the heading and
        // that one quotation appear.
        QVBoxLayout* stands = section(m_facts, 8);
        stands->addWidget(new PageHeading(QStringLiteral("Where it stands")));
        if (peek->lastPrompt) {
            stands->addWidget(caption(QStringLiteral("Last request")));
            stands->addWidget(new Quotation(*peek->lastPrompt));
        }
        if (peek->lastAnswer) {
            stands->addWidget(caption(QStringLiteral("Last answer ") + SessionText::since(peek->lastAnswerAt, now)));
            stands->addWidget(new Quotation(*peek->lastAnswer));
        }
    }
}

} // namespace tavrin
