/*
 * Builds the page of one session from the store's state and rebuilds it whole whenever sessions,
 * projects or steering rows change. The constructor shows what the store already holds, then asks
 * for a fresh transcript peek, whose result reaches the page through the store's change signal.
 * refresh() looks the session up by id each time and either shows that it has ended or lets
 * content() lay out the sections. No widget is updated in place, so nothing may keep a pointer to
 * one across a refresh.
 */
#include "Tavrin/Agents/Views/SessionPage.h"

#include "Tavrin/Agents/SessionText.h"
#include "Tavrin/Agents/Views/Quotation.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PageLine.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/Doorman/DoormanStore.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QBoxLayout>
#include <QLocale>
#include <QPointer>

#include <algorithm>

namespace tavrin {

namespace {

// Ages are counted against the steering store's clock where that slice exists, otherwise against
// the system's time in UTC.
QDateTime pageNow(const WibbeltStore& store)
{
    const SteeringStore* steering = store.findSlice<SteeringStore>();
    return steering ? steering->now() : QDateTime::currentDateTimeUtc();
}

// Adds a box with its own spacing to the page and returns the column to fill. The box is created
// without a parent; addWidget() gives it one once the page's layout has its widget.
QVBoxLayout* section(QVBoxLayout* page, int spacing)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    page->addWidget(box);
    return column;
}

KitLabel* caption(const QString& text)
{
    auto* label = new KitLabel(text);
    label->points(11, QFont::DemiBold).tone(KitLabel::Tone::secondary);
    return label;
}

KitLabel* notice(const QString& text)
{
    auto* label = new KitLabel(text);
    label->points(14).tone(KitLabel::Tone::primary, 0.85).wrapping();
    return label;
}

QString shortTime(const QDateTime& moment)
{
    // Converted to local time before the date is dropped: 23:30 UTC reads as 01:30 at two hours
    // ahead.
    return QLocale().toString(moment.toLocalTime().time(), QLocale::ShortFormat);
}

} // namespace

SessionPage::SessionPage(WibbeltStore& store, QString id, QWidget* parent)
    : QWidget(parent), m_store(store), m_id(std::move(id)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sessionPage"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The steering slice may be absent; the page then follows the main store alone.
    if (SteeringStore* steering = store.findSlice<SteeringStore>())
        connect(steering, &SteeringStore::rowsChanged, this, &SessionPage::refresh);
    connect(&store, &WibbeltStore::changed, this, &SessionPage::storeChanged);
    // Drawn before the transcript is read again, so the page shows the stored peek at once instead
    // of waiting.
    refresh();
    const auto& sessions = store.state().claudeSessions;
    const auto session = std::find_if(sessions.begin(), sessions.end(),
                                      [this](const ClaudeSession& running) { return running.id() == m_id; });
    // A session that is no longer in the list has nothing to read again, and refresh() has already
    // shown that it ended.
    if (session != sessions.end())
        readAgain(*session);
}

void SessionPage::storeChanged(StoreAspects aspects)
{
    if (aspects & (StoreAspect::Sessions | StoreAspect::Projects))
        refresh();
}

void SessionPage::readAgain(const ClaudeSession& session)
{
    m_store.refreshSessionPeek(session); // runs on by itself; the page follows the store
}

// Clears the layout in both cases before adding anything, so the ended notice replaces the old
// page instead of joining it.
void SessionPage::refresh()
{
    const auto& sessions = m_store.state().claudeSessions;
    const auto session = std::find_if(sessions.begin(), sessions.end(),
                                      [this](const ClaudeSession& running) { return running.id() == m_id; });
    WidgetSwap::clear(*m_layout);
    if (session == sessions.end()) {
        auto* ended = new KitLabel(QStringLiteral("This session has ended."));
        ended->points(13).tone(KitLabel::Tone::secondary);
        ended->setObjectName(QStringLiteral("sessionEnded"));
        m_layout->addWidget(ended);
        m_layout->addStretch();
        return;
    }
    const QString when = QStringLiteral("started ") + SessionText::since(session->startedAt, pageNow(m_store));
    m_layout->addWidget(new DetailPage(when, session->name, SessionText::origin(*session), content(*session)));
}

QWidget* SessionPage::content(const ClaudeSession& session)
{
    const DoormanStore* doorman = m_store.findSlice<DoormanStore>();
    // Without the doorman slice, or when it knows no project for the session, the project line is
    // left out.
    const std::optional<SteeringItem> project = doorman ? doorman->sessionProject(session) : std::nullopt;
    const auto found = m_store.state().sessionPeeks.constFind(session.id());
    // Points into the store's state and is null when no peek has been read yet. It serves only
    // while the page is being built; no callback below may capture it, as the store can replace
    // its peeks later.
    const SessionPeek* peek = found == m_store.state().sessionPeeks.cend() ? nullptr : &*found;
    const QDateTime now = pageNow(m_store);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    // Right now.
    QVBoxLayout* rightNow = section(column, 0);
    // The callback holds its own copy of the session, because the reference leads into the store's
    // list, which may have changed by the time of the click.
    rightNow->addWidget(new PageHeading(QStringLiteral("Right now"), QStringLiteral("Read Again"),
                                        [this, session] { readAgain(session); }));
    rightNow->addSpacing(4);
    // Stays empty when the start of the status is not known, and the line then shows the status
    // alone.
    std::optional<QString> since;
    if (session.statusSince)
        since = QStringLiteral("since ") + shortTime(*session.statusSince);
    rightNow->addWidget(new PageLine({SessionText::statusHeading(session.status), since}));
    // The callback copies the project's id, since `project` is a local that is gone when "Open" is
    // clicked.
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
        // The section appears for any waiting session, but the command only if the peek holds a
        // pending one. The hint on where to answer is shown either way.
        QVBoxLayout* waiting = section(column, 8);
        waiting->addWidget(new PageHeading(QStringLiteral("Waiting for you")));
        if (peek && peek->pending) {
            auto* asks = new KitLabel(QStringLiteral("Asks to run: ") + *peek->pending);
            asks->points(12, QFont::Normal, FontDesign::monospaced).wrapping();
            asks->setTextInteractionFlags(Qt::TextSelectableByMouse);
            asks->setObjectName(QStringLiteral("asksToRun"));
            waiting->addWidget(asks);
        }
        // Only the exact entrypoint "claude-desktop" points to the app; any other value points to
        // a terminal window.
        const QString where = session.entrypoint == QLatin1String("claude-desktop")
            ? QStringLiteral("in the Claude app")
            : QStringLiteral("in its Terminal window");
        waiting->addWidget(notice(QStringLiteral("Only you can answer it — open it ") + where
                                  + QStringLiteral(". A message does not resolve a question or a permission prompt.")));
    }

    // Where it stands.
    if (peek && (peek->lastPrompt || peek->lastAnswer)) {
        QVBoxLayout* stands = section(column, 8);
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
    // Takes up the spare height, so the sections stay together at the top.
    column->addStretch();
    return page;
}

} // namespace tavrin
