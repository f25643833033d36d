/*
 * Builds the tray panel's fixed frame once and then fills its changing parts through slots. Each
 * refresh method reads the store and the features attached to it, turns the result into a key and
 * hands key and builder to a `PartSlot`, so a part is replaced only when it reads differently.
 * `follow` ties these methods to the signals of what they read. While the panel is hidden, the
 * card, gauges and quiet line are only marked stale; `showEvent` or `part` brings them up to date.
 * Opening the main window and quitting leave the panel as signals.
 */
#include "Tavrin/MenuBar/Views/MenuBarPanel.h"

#include "Tavrin/Callouts/CalloutDoor.h"
#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/GaugeRow.h"
#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/Icons.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Doorman/RunningRequests.h"
#include "Tavrin/Help/TipDoor.h"
#include "Tavrin/Help/TipRequests.h"
#include "Tavrin/MainWindow/ListBadges.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MenuBar/CardFigures.h"
#include "Tavrin/MenuBar/PanelStatus.h"
#include "Tavrin/MenuBar/PanelTexts.h"
#include "Tavrin/MenuBar/QuietLine.h"
#include "Tavrin/MenuBar/Views/DecideTodayCard.h"
#include "Tavrin/MenuBar/Views/MacGauges.h"
#include "Tavrin/MenuBar/Views/PanelCard.h"
#include "Tavrin/MenuBar/Views/PanelGauges.h"
#include "Tavrin/ReadModel/AgentsAtWork.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/EveningReading.h"
#include "Tavrin/ReadModel/FocusReading.h"
#include "Tavrin/ReadModel/PanelReading.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/RunningReading.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/Store/Views/FolderPicker.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"
#include "common/Defaults.h"
#include "common/Formatters.h"
#include "common/PlatformText.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QToolButton>

namespace tavrin {

namespace {

// Shared by the header title, the gauge rows, the tip and the quiet lines, so their hover
// highlights reach equally far.
constexpr int rowInset = 4;

// Joins what a gauge row shows into one string to compare: word "3", share 0.5 and opaque red give
// "3|0.5|#ffff0000". Without a share the middle field stays empty, "3||#ffff0000", which differs
// from a share of 0.
QString readingKey(const GaugeReading& reading)
{
    return reading.word + u'|' + (reading.share ? QString::number(*reading.share) : QString()) + u'|'
        + reading.tint.name(QColor::HexArgb);
}

// A row of a symbol and a caption text, `lines` lines at most.
QWidget* symbolLine(const QString& symbol, const QString& text, const std::optional<QColor>& color, int lines)
{
    // The row has no parent yet; the caller must put it into a button, layout or slot that takes
    // it over.
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // `makeWelcome`, `refreshStatus` and `statusText` find the icon and the label by type, not by
    // name, so a row must keep exactly one of each.
    auto* icon = new SymbolIcon(symbol, 12, true, line);
    auto* label = new KitLabel(text, line);
    label->style(TextStyle::caption).wrapping().maxLines(lines);
    // A given colour goes to both icon and text. Callers that want just one of them coloured pass
    // none and change that one afterwards.
    if (color) {
        icon->setColor(*color);
        label->color(*color);
    } else {
        icon->setTone(KitLabel::Tone::secondary);
        label->tone(KitLabel::Tone::secondary);
    }
    label->setObjectName(QStringLiteral("lineText"));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return line;
}

// The quiet line's inputs from the features that know them; a feature not attached adds none.
QuietLine::Inputs quietInputs(WibbeltStore& store, const QDateTime& now, const std::optional<PanelTip>& tip)
{
    QuietLine::Inputs inputs;
    if (tip)
        inputs.tip = QuietLine::Tip{tip->feature, tip->text, tip->action};
    if (const AgentsAtWork* agents = ProjectReadModel::find<AgentsAtWork>(store)) {
        const auto overlaps = SessionWatch::overlaps(agents->sessions());
        // Several overlaps may exist at once; the quiet line has room for one, so the first is
        // passed on.
        if (!overlaps.empty())
            inputs.overlap = QuietLine::Overlap{overlaps.front().path, overlaps.front().name};
    }
    // Needs `inputs.overlap` as set just above, so this line has to stay below the search for
    // overlaps.
    inputs.projects = QuietLine::projectsToPick(store.state().cachedFolders, inputs.overlap);
    if (const EveningReading* evening = ProjectReadModel::find<EveningReading>(store)) {
        // Without a report there is no evening line at all; a report with nothing open still gives
        // one, made from an empty list of names.
        if (const auto& report = evening->eveningReport()) {
            QStringList open;
            for (const Feierabend::Entry& entry : report->open())
                open << entry.name;
            inputs.eveningLine = panelTexts::eveningMenuLine(now.toLocalTime().time().hour(), open);
        }
    }
    const PanelReading& panel = panelReading(store);
    // The level is carried over by its number, so `PanelLevel` and `DiskAdvice::Level` must list
    // their levels in the same order. Without a reading the disk level stays unset.
    if (const std::optional<PanelLevel> level = panel.storage.read(now).level)
        inputs.disk.level = panelTexts::DiskAdvice::Level(static_cast<int>(*level));
    inputs.openRemovals = panel.openRemovals.read(now);
    // Derived from the count read just before: 2 open removals mean removing, 0 mean not.
    inputs.disk.removing = inputs.openRemovals > 0;
    inputs.disk.adviceBytes = panel.adviceBytes.read(now);
    const PanelMaintenance maintenance = panel.maintenance.read(now);
    inputs.underLoad = maintenance.underLoad;
    inputs.freshReport = maintenance.freshReport;
    return inputs;
}

// Identifies the line shown. A red line of kind 2 with the text "Disk full", no selection and no
// project gives "2|Disk full|r||{00000000-0000-0000-0000-000000000000}". No line gives an empty
// key, which a real line can't produce because of its separators.
QString quietKey(const std::optional<QuietLine>& line)
{
    if (!line)
        return {};
    return QString::number(int(line->kind)) + u'|' + line->text + u'|' + (line->red ? u'r' : u's') + u'|'
        + line->selection.value_or(QString()) + u'|' + line->missionProject.value_or(QUuid()).toString();
}

// A mission project takes precedence: when it is set, the line's list and selection are not looked
// at.
void openQuietLine(const QuietLine& line)
{
    if (line.missionProject)
        MainWindow::showProject(*line.missionProject, ProjectTab::Mission);
    else
        MainWindow::show(line.list, line.selection);
}

// What the machine's features know: the processor load, the memory pressure, the fullest volume
// and the agents' limits; a feature not attached leaves its gauge at "—".
MacGauges::Inputs macInputs(WibbeltStore& store, const MainRegistry* registry)
{
    // Runs each time `MacGauges` asks for its inputs, so it reads everything anew and keeps
    // nothing between calls.
    MacGauges::Inputs inputs;
    if (registry) {
        listBadges::MachineReadings readings;
        registry->lists().readMachine(readings);
        // Again a cast by number: the levels of the reading and of `GaugeLevel` must stand in the
        // same order. The same holds for the volume's level below.
        inputs.memoryPressure = GaugeLevel(static_cast<int>(readings.memoryPressure));
    }
    const PanelReading& panel = panelReading(store);
    const QDateTime now = store.now();
    inputs.cpuShare = panel.cpuShare.read(now);
    if (const std::optional<PanelVolume> worst = panel.storage.read(now).worst) {
        // The free bytes go in twice, as formatted text and as a number next to the total. The
        // name is set in the same branch, so it is never there without its volume.
        inputs.worstVolume = VolumeReading{formatters::byteCount(worst->free), double(worst->free),
                                           double(worst->total), GaugeLevel(static_cast<int>(worst->level))};
        inputs.worstVolumeName = worst->name;
    }
    const PanelLimits limits = panel.limits.read(now);
    // Each agent may have several limits; its gauge gets the worst of them.
    inputs.claudeWorst = GaugeReadings::worstLimit(limits.claude);
    inputs.codexWorst = GaugeReadings::worstLimit(limits.codex);
    return inputs;
}

} // namespace

// The order matters. The header and the cards create the slots that the refresh methods write to,
// and `applyWidth` needs both the cards and the welcome. The panel isn't visible yet, so this
// first `refresh` fills just the status and the choice between cards and welcome; the card, gauges
// and quiet line are marked stale and built on the first showing.
MenuBarPanel::MenuBarPanel(WibbeltStore& store, const MainRegistry* registry, QWidget* parent)
    : QWidget(parent), m_store(store), m_registry(registry)
{
    setObjectName(QStringLiteral("menuBarPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    // Keeps the panel at the size its contents ask for, so it grows and shrinks as slots fill and
    // empty.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(makeHeader());
    m_cards = makeCards();
    m_welcome = makeWelcome();
    column->addWidget(m_cards);
    column->addWidget(m_welcome);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setForegroundRole(QPalette::Mid);
    column->addWidget(divider);
    column->addWidget(makeMenuRow());
    applyWidth();
    follow();
    refresh();
    ScaleFollower::follow(this, [this] { applyWidth(); });
}

// Also creates `m_status`, which stays empty until `refreshStatus` fills it. A click on the title
// is only passed on as a signal; whoever owns the panel opens the window.
QWidget* MenuBarPanel::makeHeader()
{
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QWidget;
    auto* stack = new QVBoxLayout(titles);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* name = new KitLabel(QStringLiteral("Tavrin"), titles);
    name->style(TextStyle::headline);
    auto* subtitle = new KitLabel(QStringLiteral("Your little rovivo"), titles);
    subtitle->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    stack->addWidget(name);
    stack->addWidget(subtitle);
    auto* title = new HoverButton(titles, rowInset, header);
    title->setAccessibleName(QStringLiteral("Tavrin"));
    connect(title, &HoverButton::clicked, this, &MenuBarPanel::openMainWindowRequested);
    m_status = new PartSlot(header);
    row->addWidget(title, 0, Qt::AlignTop);
    row->addSpacing(8);
    row->addStretch(1);
    row->addWidget(m_status, 0, Qt::AlignTop);
    return header;
}

// Creates the remaining slots and the Mac gauges. They all live below `m_cards`, so hiding that
// one widget hides them together.
QWidget* MenuBarPanel::makeCards()
{
    auto* cards = new QWidget(this);
    auto* column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_card = new PartSlot(cards);
    auto* projects = new PanelCard(QStringLiteral("Projects"), cards);
    // Goes through the addresses of the fields so that each is set and added in one step. The
    // order in this list is the order of the rows on screen.
    for (PartSlot** slot : {&m_continuing, &m_focus, &m_goals, &m_inbox}) {
        *slot = new PartSlot(projects);
        projects->add(*slot);
    }
    auto* mac = new PanelCard(PlatformText::shown(QStringLiteral("This Mac")), cards);
    // The gauges get a function rather than values, so each of their refreshes fetches the current
    // readings.
    m_mac = new MacGauges([this] { return macInputs(m_store, m_registry); }, true, mac);
    // The route becomes the selection within the Mac list; without a route the list opens with
    // nothing selected.
    connect(m_mac, &MacGauges::opened, this,
            [](const std::optional<QString>& route) { MainWindow::show(MainList::Mac, route); });
    mac->add(m_mac);
    m_quiet = new PartSlot(cards);
    column->addWidget(m_card);
    column->addWidget(projects);
    column->addWidget(mac);
    column->addWidget(m_quiet);
    return cards;
}

// Picking a folder doesn't switch the view here. The welcome goes when a change of the projects or
// settings reaches `refreshBody` and the store knows at least one folder.
QWidget* MenuBarPanel::makeWelcome()
{
    auto* welcome = new QWidget(this);
    welcome->setObjectName(QStringLiteral("panelWelcome"));
    auto* column = new QVBoxLayout(welcome);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);
    auto* greeting = symbolLine(QStringLiteral("hand.wave"), QStringLiteral("Welcome to Tavrin"), std::nullopt, 1);
    // `symbolLine` made the label a secondary caption; this lifts the text alone and leaves the
    // icon secondary.
    greeting->findChild<KitLabel*>()->style(TextStyle::subheadline, QFont::Bold).tone(KitLabel::Tone::primary);
    auto* text = new KitLabel(QStringLiteral("Pick the folders your projects live in."), welcome);
    text->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    auto* choose = new QPushButton(QStringLiteral("Choose Folder…"), welcome);
    connect(choose, &QPushButton::clicked, this, [this] { folderPicker::choose(m_store); });
    column->addWidget(greeting);
    column->addWidget(text);
    column->addSpacing(2);
    column->addWidget(choose, 0, Qt::AlignLeft);
    return welcome;
}

// The shortcuts belong to buttons inside the panel, so they work while its window is active. Qt
// maps `Qt::CTRL` to the Command key on macOS, which is why the tips show ⌘.
QWidget* MenuBarPanel::makeMenuRow()
{
    auto* menu = new QWidget(this);
    auto* row = new QHBoxLayout(menu);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* open = new QPushButton(QStringLiteral("Open Tavrin"), menu);
    open->setDefault(true);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    open->setToolTip(
        PlatformText::shown(QStringLiteral("The main window — Today, Projects, Goals, This Mac and all lists")));
    connect(open, &QPushButton::clicked, this, &MenuBarPanel::openMainWindowRequested);
    auto* capture = new QToolButton(menu);
    capture->setText(QStringLiteral("Capture"));
    capture->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    capture->setIcon(Icons::pixmap(QStringLiteral("pin"), 14, Color::secondary(palette()), devicePixelRatioF()));
    capture->setAutoRaise(true);
    capture->setToolTip(PlatformText::shown(QStringLiteral("Capture the clipboard as a find (⌘⇧M)")));
    connect(capture, &QToolButton::clicked, this, [this] {
        // Looked up at each click, since the door may give no requests; the click then does
        // nothing. The clipboard is also read only now, so it is the text of this moment.
        if (CalloutRequests* callouts = CalloutDoor::requests(m_store))
            callouts->capture().captureFromClipboard(QGuiApplication::clipboard()->text()); // runs on by itself
    });
    // These buttons show no text, so the name is given separately for screen readers and the tip
    // for the mouse.
    const auto iconButton = [menu, this](const QString& symbol, const QString& name, const QString& tip,
                                         const QKeySequence& keys) {
        auto* button = new QToolButton(menu);
        button->setIcon(Icons::pixmap(symbol, 16, Color::secondary(palette()), devicePixelRatioF()));
        button->setAutoRaise(true);
        button->setAccessibleName(name);
        button->setToolTip(PlatformText::shown(tip));
        button->setShortcut(keys);
        return button;
    };
    auto* settings = iconButton(QStringLiteral("gearshape"), QStringLiteral("Settings"),
                                QStringLiteral("Settings (⌘,)"), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(settings, &QToolButton::clicked, this,
            [] { MainWindow::show(MainList::Einstellungen, QStringLiteral("settings:Allgemein")); });
    auto* quit = iconButton(QStringLiteral("power"), QStringLiteral("Quit"), QStringLiteral("Quit Tavrin (⌘Q)"),
                            QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The panel doesn't end the program itself; the receiver of the signal decides.
    connect(quit, &QToolButton::clicked, this, &MenuBarPanel::quitRequested);
    row->addWidget(open);
    row->addWidget(capture);
    row->addStretch(1);
    row->addSpacing(4);
    row->addWidget(settings);
    row->addWidget(quit);
    return menu;
}

// The width for the text size covers the whole panel, so the margins come off: 300 with 12 on
// either side leaves 276. Cards and welcome get the same width, so the panel doesn't jump when one
// replaces the other.
void MenuBarPanel::applyWidth()
{
    const QMargins margins = layout()->contentsMargins();
    const int inner = panelTexts::width(Defaults::standard().value(TextSize::settingKey()).toString()) - margins.left()
        - margins.right();
    for (QWidget* child : {m_cards, m_welcome})
        child->setFixedWidth(inner);
}

// Each part follows the signals of what it reads, and nothing else.
void MenuBarPanel::follow()
{
    // The steering rows are rebuilt from the projects and their signal comes with every change
    // of them, so with rows to follow the card and the gauges are not refreshed twice for one
    // change; the gauges also read the settings.
    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        // The aspects are flags and several can come in one change, hence separate tests rather
        // than a chain of alternatives.
        if (aspects & StoreAspect::Status)
            refreshStatus();
        if (aspects & (StoreAspect::Projects | StoreAspect::Config)) {
            refreshBody();
            // With steering rows, a change of the projects alone refreshes the body and the quiet
            // line here and leaves card and gauges to `watchSteering` below. A change of the
            // settings adds the gauges, whose limit of active projects comes from there. Without
            // rows all of them are refreshed here.
            if (!m_followsRows)
                refreshCard();
            if (!m_followsRows || (aspects & StoreAspect::Config))
                refreshGauges();
            refreshQuiet();
        }
    });
    // Set once, while the panel is built: a steering feature attached to the store later would
    // leave it false. The handler above reads it when a signal comes, so setting it after the
    // connection is early enough.
    m_followsRows = ProjectReadModel::find<SteeringReading>(m_store) != nullptr;
    watchSteering(m_store, this, [this] {
        refreshCard();
        refreshGauges();
    });
    watchFocusList(m_store, this, [this] { refreshGauges(); });
    if (const CalloutInbox* callouts = ProjectReadModel::find<CalloutInbox>(m_store))
        callouts->list().watchCallouts(this, [this] { refreshGauges(); });
    if (const AgentsAtWork* agents = ProjectReadModel::find<AgentsAtWork>(m_store))
        agents->watchSessions(this, [this] { refreshQuiet(); });
    if (const EveningReading* evening = ProjectReadModel::find<EveningReading>(m_store))
        evening->watchEvening(this, [this] { refreshQuiet(); });
    // The help's tip reads what runs, the disk and the limits.
    if (const RunningReading* work = ProjectReadModel::find<RunningReading>(m_store))
        work->watchRunning(this, [this] { refreshQuiet(); });
    // The parts the features fill, each with the lines that show it.
    const PanelReading& panel = panelReading(m_store);
    const PanelWatch::Changed gauges = [this] { refreshGauges(); };
    const PanelWatch::Changed quiet = [this] { refreshQuiet(); };
    // For parts that show in two places: the storage and the limits matter to the quiet line as
    // well as to the Mac gauges.
    const PanelWatch::Changed quietAndMac = [this] {
        refreshQuiet();
        m_mac->refresh();
    };
    // The pairs refer to the watched parts and don't copy them, so the watching is registered with
    // the reading's own parts. A new part in `PanelReading` needs its entry here, or its changes
    // reach the panel only with some other refresh.
    const std::pair<const PanelWatch&, PanelWatch::Changed> parts[] = {
        {panel.goal, gauges},
        {panel.today, [this] { refreshCard(); }},
        {panel.storage, quietAndMac},
        {panel.openRemovals, quiet},
        {panel.adviceBytes, quiet},
        {panel.maintenance, quiet},
        {panel.tip, quiet},
        {panel.limits, quietAndMac},
        {panel.cpuShare, [this] { m_mac->refresh(); }},
    };
    for (const auto& [part, refresh] : parts)
        part.watch(this, refresh);
}

// The status and the body are done even when hidden; the card, gauges and quiet line decide
// through `putOff`.
void MenuBarPanel::refresh()
{
    refreshStatus();
    refreshBody();
    refreshCard();
    refreshGauges();
    refreshQuiet();
    // Comes after `refreshBody`, which settles whether the cards are shown. With the welcome on
    // screen the gauges aren't visible and their readings are spared.
    if (m_mac->isVisible())
        m_mac->refresh();
}

// Doesn't go through `putOff`, so the status is current even in a hidden panel and `statusText`
// needs no catching up.
void MenuBarPanel::refreshStatus()
{
    const std::optional<PanelStatus> status = PanelStatus::of(m_store.state());
    // The first character tells a warning from a plain status: "!Scanning" and ".Scanning" differ,
    // so a change of the warning alone also rebuilds the line. No status gives an empty key, and
    // the builder then returns no widget.
    const QString key = status ? (status->warning ? u'!' : u'.') + status->text : QString();
    m_status->put(key, [&status]() -> QWidget* {
        if (!status)
            return nullptr;
        const std::optional<QColor> orange = status->warning ? std::optional(Color::systemOrange())
                                                             : std::optional<QColor>();
        // No colour is passed, so the text stays secondary; a warning colours the icon alone, just
        // below.
        QWidget* line = symbolLine(status->warning ? QStringLiteral("exclamationmark.triangle.fill")
                                                   : QStringLiteral("circle.fill"),
                                   status->text, std::nullopt, 1);
        if (orange)
            line->findChild<SymbolIcon*>()->setColor(*orange);
        line->setObjectName(QStringLiteral("statusLine"));
        // The line is held to one line and 190 pixels, so the tooltip carries the whole text.
        line->setToolTip(status->text);
        line->setMaximumWidth(190);
        return line;
    });
}

void MenuBarPanel::refreshBody()
{
    // Exactly one of the two is shown, depending on whether the store knows any folder.
    const bool known = !m_store.state().cachedFolders.empty();
    m_cards->setVisible(known);
    m_welcome->setVisible(!known);
}

// A hidden panel leaves its card, gauges and quiet line as they were and builds them afresh when
// it shows or one of them is asked for: the tray's panel is hidden nearly always, and each
// decision would otherwise rebuild them.
bool MenuBarPanel::putOff()
{
    // Called first by each of the three costly refreshes, which return at once on true. Visible
    // panels go ahead, and so does a hidden one during `catchUp`.
    if (isVisible() || m_catchingUp)
        return false;
    // One flag serves all three parts, however many changes came; `catchUp` therefore has to redo
    // all three.
    m_stale = true;
    return true;
}

// Does nothing unless a refresh was put off. Ten changes while hidden thus cost one rebuild, at
// the first `part` call after them.
void MenuBarPanel::catchUp()
{
    if (!std::exchange(m_stale, false))
        return;
    // Without this the three calls below would find the panel hidden, put themselves off again and
    // set `m_stale` anew. The rollback resets it on every way out, so later changes are put off as
    // before.
    const QScopedValueRollback catching(m_catchingUp, true);
    refreshCard();
    refreshGauges();
    refreshQuiet();
}

void MenuBarPanel::refreshCard()
{
    if (putOff())
        return;
    const QDateTime now = m_store.now();
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store);
    // An empty list for a store without steering. It is a named local so that `items` can refer to
    // it for the rest of the method.
    const std::vector<SteeringItem> none;
    const std::vector<SteeringItem>& items = steering ? steering->steeringItems() : none;
    const CardFigures figures = CardFigures::make(
        DecisionCard::make(items, now, steering ? steering->tallies() : nullptr), panelReading(m_store).today.read(now),
        items, now);
    // Holds each figure the comparison needs: 3 pending, 2 decided, 5 in total, no offer line and
    // the title "Today" give "3|2|5||Today".
    const QString key = QStringList{QString::number(figures.pending), QString::number(figures.decided),
                                    QString::number(figures.total), figures.offerLine, figures.title}
                            .join(u'|');
    // New figures go into the card that stands: building it anew at every decision would cost
    // more than the decision.
    const auto update = [&figures](QWidget* part) {
        // The slot may still be empty or hold something else; the casts then give null, and false
        // says that nothing was updated. On success the button's name is taken after the card has
        // its new figures, so that both agree.
        auto* button = qobject_cast<HoverButton*>(part);
        auto* card = button ? qobject_cast<DecideTodayCard*>(button->content()) : nullptr;
        if (!card)
            return false;
        card->setFigures(figures);
        button->setAccessibleName(card->accessibleName());
        return true;
    };
    m_card->put(
        key,
        [&figures] {
            auto* button = new HoverButton(new DecideTodayCard(figures), HoverButton::Look::lift);
            button->setObjectName(QStringLiteral("decideToday"));
            button->setToolTip(QStringLiteral("Decide in Tavrin — with the reasons"));
            button->setAccessibleName(button->content()->accessibleName());
            connect(button, &HoverButton::clicked, button, [] { MainWindow::show(MainList::Heute, std::nullopt); });
            return button;
        },
        update);
}

// All four rows use the same items and the same `now`, so they describe one moment.
void MenuBarPanel::refreshGauges()
{
    if (putOff())
        return;
    const QDateTime now = m_store.now();
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(m_store);
    const std::vector<SteeringItem> none;
    const std::vector<SteeringItem>& items = steering ? steering->steeringItems() : none;
    // Fills one slot. No reading gives an empty key and no widget, so that row disappears. The
    // label isn't part of the key, because each slot is always given the same one.
    const auto put = [](PartSlot* slot, const QString& label, const std::optional<GaugeReading>& reading,
                        std::function<void()> open) {
        slot->put(reading ? readingKey(*reading) : QString(), [&]() -> QWidget* {
            if (!reading)
                return nullptr;
            auto* button = new HoverButton(new GaugeRow(label, *reading), rowInset);
            button->setAccessibleName(label);
            // The connection keeps its own copy of `open`, so the click works long after this call
            // has returned. With the button as context it ends when the button is replaced.
            connect(button, &HoverButton::clicked, button, open);
            return button;
        });
    };
    const auto openWeiter = [] { MainWindow::show(MainList::Weiter, std::nullopt); };
    const FocusReading* focus = ProjectReadModel::find<FocusReading>(m_store);
    // Without the focus feature the count in progress is 0 and the row rests on the active
    // projects and the allowed number.
    put(m_continuing, QStringLiteral("Continuing"),
        panelGauges::continuing(SteeringSlices::activeCount(items, now, steering ? steering->tallies() : nullptr),
                                m_store.state().config.maxActiveProjects,
                                focus ? qsizetype(focus->inProgressRows(now).size()) : 0),
        openWeiter);
    QStringList focused;
    if (focus)
        for (const SteeringItem& item : focus->focusRows(now))
            focused << item.name;
    put(m_focus, QStringLiteral("Focus"), panelGauges::focus(focused), openWeiter);
    put(m_goals, QStringLiteral("Goals"), panelGauges::goal(panelReading(m_store).goal.read(now)),
        [] { MainWindow::showGoals(); });
    // Without the callout feature the inbox is given a count of 0 and no read problem.
    const CalloutInbox* callouts = ProjectReadModel::find<CalloutInbox>(m_store);
    put(m_inbox, QStringLiteral("Inbox"),
        panelGauges::inbox(callouts ? qsizetype(callouts->list().eingangZurufe().size()) : 0,
                           callouts && callouts->list().readProblem()),
        [] { MainWindow::show(MainList::Eingang, std::nullopt); });
}

// The help's tip: a row that leads to the feature's place, and a cross that hides the tip for good.
QWidget* MenuBarPanel::makeTipRow(const PanelTip& hint)
{
    // Two separate buttons side by side, so hiding the tip can't also open it. The row bears the
    // same object name as the other quiet lines.
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("quietLine"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    // A tip "Try goals" with the action "Open" reads "Try goals · Open ›". This is also the name
    // for screen readers.
    const QString text = hint.text + QStringLiteral(" · ") + hint.action + QStringLiteral(" ›");
    auto* tip = new HoverButton(symbolLine(QStringLiteral("safari"), text, std::nullopt, 2), rowInset, row);
    tip->setObjectName(QStringLiteral("tipLine"));
    tip->setAccessibleName(text);
    // The feature is copied because `hint` refers to a local of `refreshQuiet` that is gone by the
    // time of a click.
    connect(tip, &HoverButton::clicked, tip, [this, feature = hint.feature] {
        if (TipRequests* tips = TipDoor::requests(m_store))
            tips->openTip(feature);
    });
    auto* hide = new QToolButton(row);
    hide->setObjectName(QStringLiteral("hideTip"));
    hide->setAutoRaise(true);
    hide->setIcon(Icons::pixmap(QStringLiteral("xmark"), 12, Color::secondary(palette()), devicePixelRatioF()));
    hide->setToolTip(QStringLiteral("Don’t show this tip again"));
    hide->setAccessibleName(QStringLiteral("Hide tip"));
    // The click only passes the request on. The row itself goes when a later `refreshQuiet` picks
    // something else, for instance after the tip part reports a change.
    connect(hide, &QToolButton::clicked, hide, [this, feature = hint.feature] {
        if (TipRequests* tips = TipDoor::requests(m_store))
            tips->hideTip(feature);
    });
    layout->addWidget(tip, 1);
    layout->addWidget(hide, 0, Qt::AlignVCenter);
    return row;
}

void MenuBarPanel::refreshQuiet()
{
    if (putOff())
        return;
    const QDateTime now = m_store.now();
    // Read once and used twice, for picking the line and for building the tip row, so both speak
    // of the same tip.
    const std::optional<PanelTip> hint = panelReading(m_store).tip.read(now);
    const std::optional<QuietLine> line = QuietLine::pick(quietInputs(m_store, now, hint));
    m_quiet->put(quietKey(line), [this, &line, &hint]() -> QWidget* {
        if (!line)
            return nullptr;
        // Relies on `pick` returning the tip kind only when it was given a tip; otherwise `hint`
        // would be empty here.
        if (line->kind == QuietLine::Kind::tip)
            return makeTipRow(*hint);
        const std::optional<QColor> red = line->red ? std::optional(Color::systemRed()) : std::optional<QColor>();
        QWidget* content = symbolLine(line->symbol, line->text, red, line->maxLines);
        if (line->kind == QuietLine::Kind::mission)
            content->setContentsMargins(0, 4, 0, 4);
        // The mission line shows no hover; the others the highlight reaching beyond them.
        auto* button = line->kind == QuietLine::Kind::mission ? new HoverButton(content, HoverButton::Look::plain)
                                                              : new HoverButton(content, rowInset);
        button->setObjectName(QStringLiteral("quietLine"));
        // The line's own text for screen readers wins; an empty one falls back to the visible
        // text.
        button->setAccessibleName(line->accessibility.isEmpty() ? line->text : line->accessibility);
        button->setToolTip(line->tooltip);
        // The click needs the whole line later, so it takes a copy; `line` itself ends with this
        // method.
        connect(button, &HoverButton::clicked, button, [shown = *line] { openQuietLine(shown); });
        return button;
    });
}

QString MenuBarPanel::statusText() const
{
    const auto* label = m_status->part() ? m_status->part()->findChild<KitLabel*>() : nullptr;
    return label ? label->text() : QString();
}

// Asks `isHidden`, not `isVisible`: in a hidden panel no child is visible, yet this still tells
// which of the two `refreshBody` chose.
bool MenuBarPanel::showsWelcome() const
{
    return !m_welcome->isHidden();
}

// Catches up before looking, since the slots of a hidden panel may be out of date and the switch
// only reads them.
QWidget* MenuBarPanel::part(Part part)
{
    catchUp();
    switch (part) {
    case Part::status:
        return m_status->part();
    case Part::card:
        return m_card->part();
    case Part::continuing:
        return m_continuing->part();
    case Part::focus:
        return m_focus->part();
    case Part::goals:
        return m_goals->part();
    case Part::inbox:
        return m_inbox->part();
    case Part::quiet:
        return m_quiet->part();
    }
    return nullptr;
}

// Qt marks the widget visible before it sends this event, so `putOff` lets the refreshes through.
// The flag is cleared first because `refresh` rebuilds everything it stood for; left set, the next
// `part` call would do the work again.
void MenuBarPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_stale = false;
    refresh();
    refreshEvening();
}

// In the evening each showing brings the end-of-day check up to date, unless it is fresh.
void MenuBarPanel::refreshEvening()
{
    const EveningReading* evening = ProjectReadModel::find<EveningReading>(m_store);
    const QDateTime now = m_store.now();
    if (!evening)
        return;
    const auto& report = evening->eveningReport();
    // The hour is local time, and a missing report is passed on as having no time. The check
    // handed over holds a `QPointer`, so it answers false once the panel is destroyed or hidden
    // while the work still runs.
    if (panelTexts::eveningRefreshDue(now.toLocalTime().time().hour(),
                                      report ? std::optional(report->at) : std::nullopt, now))
        // Closing the panel meanwhile gives the end-of-day check up.
        refreshRunningThenEvening(m_store, [panel = QPointer<QWidget>(this)] { return panel && panel->isVisible(); });
}

} // namespace tavrin
