#include "Tavrin/Analyses/PromptLibrary.h"
#include "Tavrin/Analyses/Views/CalibrationView.h"
#include "Tavrin/App/WibbeltApp.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Segments.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/DetailStatusBar.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "Tavrin/MainWindow/Views/Sidebar.h"
#include "Tavrin/MainWindow/Views/SidebarRow.h"
#include "Tavrin/MainWindow/Views/SidebarTile.h"
#include "Tavrin/Projects/Views/ProjectListEmptyState.h"
#include "Tavrin/Projects/Views/ProjectListToolbar.h"
#include "Tavrin/Projects/Views/ProjectListView.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Steering/Views/QuickVerdicts.h"
#include "Tavrin/Steering/Views/VerdictList.h"
#include "Tavrin/Steering/Views/VerdictListRows.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/WebPage/Views/WebPageView.h"
#include "Tavrin/WebPage/WebPageStore.h"
#include "common/Json.h"
#include "common/PlatformText.h"
#include "tests/support/EventWaits.h"
#include "tests/support/GitRepo.h"
#include "tests/support/HttpStub.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "tests/support/QueuedCalls.h"
#include "tests/support/screen/ScreenChecks.h"
#include "tests/support/screen/XScreen.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoro/QCoroTask>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;
using Verdict = PortfolioDecision::Verdict;

namespace {

constexpr QSize defaultSize(1440, 900);
constexpr QSize smallestSize(1024, 600);

// The lowest contrast a text may have against what stands behind it (the large-text level of
// the accessibility guidelines; the faint tertiary texts of the design kit stay above it).
constexpr double readable = 3.0;

// The web tool page shows a page of a server on this machine. It takes its title once its first
// frame is painted (a frame's callback runs before the frame, the next frame's after it): the
// engine tells of no paint itself.
const QString tourWebTitle = QStringLiteral("Release notes");

void serveTourWebPage(HttpStub& server, WibbeltStore& store)
{
    server.route("/notes",
                 {.body = "<html><head><title>Release notes …</title><script>requestAnimationFrame(() => "
                          "requestAnimationFrame(() => { document.title = 'Release notes'; }));</script></head>"
                          "<body style='font-family:sans-serif'>"
                          "<h1>Release notes</h1><p>What changed in this version, and why.</p>"
                          "<p><a href='/notes'>Read again</a></p></body></html>",
                  .headers = {{"Content-Type", "text/html; charset=utf-8"}}});
    store.slice<WebPageStore>().set(QUrl(QStringLiteral("http://127.0.0.1:%1/notes").arg(server.port())), tourWebTitle);
}

struct Project {
    const char* name;
    std::optional<Verdict> verdict;
    const char* vision;
    qint64 score;
};

// Eight repositories: two continuing, one parked, one stopped, the rest undecided; two of them
// alike enough to resonate, every one rated and described for the calibration pairs.
const Project tourPortfolio[] = {
    {"atlas", Verdict::Weiter, "household budget planner with receipts", 82},
    {"beacon", Verdict::Weiter, "status page for small web services", 64},
    {"cinder", Verdict::Park, "static site generator for recipes", 47},
    {"delta", Verdict::Stopp, "command line timer for focus sessions", 21},
    {"ember", std::nullopt, "household budget planner in the cloud", 76},
    {"fjord", std::nullopt, "photo backup to an old laptop", 38},
    {"grove", std::nullopt, "garden planting calendar with frost dates", 55},
    {"harbor-lights-of-a-rather-long-project-name", std::nullopt, "ferry timetable for a small island", 12},
};

void writePortfolio()
{
    const QString folder = homeDir() + u"/dev"_qs;
    qint64 hoursAgo = 2; // the work list's ages: today, yesterday, days back and beyond its week
    for (const Project& project : tourPortfolio) {
        const QString path = folder + u'/' + QString::fromUtf8(project.name);
        GitRepo(path).commit(u"README.md"_qs, "# " + QByteArray(project.name) + "\n", u"Start"_qs);
        WibbeltData record = ProjectScanner::newRecord(path);
        ReEntryReport report;
        report.vision = QString::fromUtf8(project.vision);
        record.report = report;
        record.git.lastCommitDate = PortfolioDecision::iso(QDateTime::currentDateTimeUtc().addSecs(-hoursAgo * 3600));
        hoursAgo *= 3;
        record.scoring.overallGemScore = project.score;
        record.scoring.impact = project.score;
        if (project.verdict) {
            PortfolioDecision decision;
            decision.verdict = *project.verdict;
            decision.source = PortfolioDecision::Source::User;
            decision.reason = u"Decided by hand"_qs;
            decision.decidedAt = u"2025-01-10T09:00:00Z"_qs;
            if (*project.verdict == Verdict::Park)
                decision.reviewAt = u"2099-01-01T00:00:00Z"_qs;
            record.decision = decision;
        }
        writeFile(ProjectScanner::recordPath(path), json::prettySorted(record.toJson()));
    }
    WibbeltConfig config = WibbeltConfig::load();
    config.watchedFolders = {WatchFolder::create(folder)};
    QVERIFY(config.save());
    PromptLibrary::standard().save({u"standup"_qs, u"Where the project stands & what is next"_qs,
                                    u"Summarise the last day's commits and name the next step."_qs},
                                   std::nullopt);
}

// The themes the window is walked in: the platform's light one, a plain dark one, and Breeze Dark
// of Plasma and the dark Adwaita of GNOME's Qt theme, as far as the window uses them.
const QStringList lightAndDark{QString(), u"dark"_qs};
const QStringList darkDesktops{u"breeze-dark"_qs, u"adwaita-dark"_qs};

QPalette darkPalette(const QString& theme)
{
    struct Colors {
        QColor window, text, base, button, highlight, link, placeholder;
    };
    const Colors colors = theme == u"breeze-dark"
        ? Colors{{32, 35, 38},   {252, 252, 252}, {20, 22, 24},   {41, 44, 48},
                 {61, 174, 233}, {29, 153, 243},  {161, 169, 177}}
        : theme == u"adwaita-dark" ? Colors{{53, 53, 53},  {238, 238, 236}, {45, 45, 45},   {53, 53, 53},
                                            {21, 83, 158}, {53, 132, 228},  {145, 145, 144}}
                                   : Colors{{30, 30, 30},   {255, 255, 255}, {18, 18, 18},   {50, 50, 50},
                                            {10, 132, 255}, {10, 132, 255},  {152, 152, 157}};
    QPalette palette(colors.text, colors.button, colors.button.lighter(140), colors.button.darker(140),
                     colors.button.darker(110), colors.text, colors.text, colors.base, colors.window);
    palette.setColor(QPalette::Highlight, colors.highlight);
    palette.setColor(QPalette::HighlightedText, colors.text);
    palette.setColor(QPalette::Link, colors.link);
    palette.setColor(QPalette::PlaceholderText, colors.placeholder);
    palette.setColor(QPalette::ToolTipBase, colors.button);
    palette.setColor(QPalette::ToolTipText, colors.text);
    return palette;
}

// A section's raw text as a file name: "Überwachte Folder" → "uberwachte-folder".
QString tourFileName(const QString& text)
{
    QString name;
    for (const QChar c : text.normalized(QString::NormalizationForm_D).toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            name += c;
        else if (c == u' ' || c == u'-')
            name += u'-';
    }
    return name;
}

struct Screen {
    QString name;
    MainList list;
    std::optional<QString> route;
};

// The web page runs in a tour of its own: its engine deletes one of its own objects through a
// type of another size, and AddressSanitizer's check of that can only be switched off for a
// whole process (see CMakeLists.txt), which the rest of the window keeps.
enum class Part { allButTheWebPage, webPage };

const Screen webScreen{u"web"_qs, MainList::Heute, u"tool:web"_qs};

// Every list, then the pages that are built: a prompt, the calibration and resonance tools,
// a resonance group, the portfolio knowledge, the project table, a project's page, a GitHub activity page and the
// settings panes; or the web tool page alone.
std::vector<Screen> screens(const WibbeltStore& store, Part part)
{
    if (part == Part::webPage)
        return {webScreen};
    std::vector<Screen> all;
    for (MainList list : mainLists::all())
        all.push_back({mainLists::rawValue(list), list, std::nullopt});
    all.push_back({u"prompt"_qs, MainList::Prompts, u"prompt:standup"_qs});
    all.push_back({u"calibrate"_qs, MainList::Prompts, u"tool:calibrate"_qs});
    all.push_back({u"resonances"_qs, MainList::Prompts, u"tool:resonanz"_qs});
    all.push_back({u"resonance-group"_qs, MainList::Prompts, u"tool:resonanz"_qs});
    all.push_back({u"portfolio-knowledge"_qs, MainList::Heute, u"tool:portfolio"_qs});
    all.push_back({u"table"_qs, MainList::Alle, u"table"_qs});
    for (const FolderCache& row : store.state().cachedFolders)
        if (row.displayName == u"atlas"_qs)
            all.push_back({u"project"_qs, MainList::Weiter, MainRoute::ofProject(row.id)});
    all.push_back({u"github-activity"_qs, MainList::Arbeit, u"gh-me/harbor-tools"_qs});
    // This Computer's security and storage pages.
    for (const QString& route :
         {u"sec:freigaben"_qs, u"sec:autostart"_qs, u"sec:agenten"_qs, u"tier:kannWeg"_qs, u"tier:wahrscheinlich"_qs})
        all.push_back({route.section(u':', 1), MainList::Mac, route});
    // Every settings section, those whose pane is still to come too.
    for (const QString& name :
         {u"Allgemein"_qs, u"Überwachte Folder"_qs, u"KI-Provider"_qs, u"GitHub"_qs, u"Benachrichtigungen"_qs,
          u"Rovivo-Dienst"_qs, u"Tools"_qs, u"Mail"_qs, u"TRMNL"_qs, u"N3"_qs}) {
        all.push_back({u"settings-"_qs + tourFileName(name), MainList::Einstellungen, u"settings:"_qs + name});
    }
    return all;
}

QString sizeName(QSize size)
{
    return QString::number(size.width()) + u'x' + QString::number(size.height());
}

// The window as the X server shows it once nothing in it moves any more; null when it did not
// come to rest. Nothing is handled between the drawing and the checks: they read the widgets'
// places as the picture shows them (a header row laid out anew after the drawing would leave
// its button's place in the picture bare).
QImage picture(MainWindowView& window)
{
    if (!xscreen::drawNow(window))
        return {};
    return window.screen()->grabWindow(window.winId()).toImage();
}

// As a person goes there: to the list as the sidebar opens it (with the page the list picks by
// itself), then to the page (built afresh).
void show(WibbeltStore& store, MainWindowView& window, const Screen& screen)
{
    store.slice<ResonanceStore>().setResonanzCluster(screen.name == u"resonance-group" ? std::optional<int>(0)
                                                                                       : std::optional<int>());
    {
        const WibbeltStore::Batch batch(store);
        store.set(&StoreState::mainList, screen.list);
        store.setMainSelection(std::nullopt);
    }
    if (screen.route)
        store.setMainSelection(screen.route);
    // The page reads what it shows on the I/O pool; the answers come back as queued calls.
    QVERIFY(test::waitForPoolWorkEnded());
    if (const auto* web = window.findChild<WebPageView*>()) {
        // The page's title once its first frame is painted.
        QTRY_COMPARE_WITH_TIMEOUT(web->webView()->title(), tourWebTitle, 20000);
    }
    if (auto* calibration = window.findChild<CalibrationView*>())
        QTRY_VERIFY(!calibration->pairs().empty() || calibration->showsResult());
    // What the page's answers queued (a layout, a zero timer) runs before the picture.
    QVERIFY(test::handleQueuedCalls(&window));
}

// A page (a settings pane above all) wider than the detail column hides its right side behind a
// sideways scroll bar; a label or a button narrower than its text cuts the text short.
QStringList pageFaults(const QScrollArea& detail)
{
    QStringList faults;
    const QWidget* page = detail.widget();
    if (!page || !detail.isVisible())
        return faults;
    if (const QScrollBar* across = detail.horizontalScrollBar(); across->isVisible()) {
        faults << u"detail page wider than its column by "_qs + QString::number(across->maximum());
        // The page's room: the column less the margin the page keeps on its right.
        const int room = detail.viewport()->width() - page->layout()->contentsMargins().right();
        for (const QString& part : screenChecks::beyondWidth(*page, room))
            faults << u"beyond the column: "_qs + part;
    }
    for (const QString& text : screenChecks::cutLabels(*page))
        faults << u"label cut: "_qs + text;
    return faults;
}

// Titles a person would find cut short, and columns that leave their height unused.
QStringList layoutFaults(MainWindowView& window, bool atDefaultSize)
{
    QStringList faults;
    Sidebar& sidebar = window.sidebar();
    for (MainList list : mainLists::all()) {
        if (const SidebarTile* tile = sidebar.tile(list)) {
            if (!tile->showsWholeTitle())
                faults << u"tile cut: "_qs + tile->text();
            else if (atDefaultSize && tile->titleFont().pixelSize() < bfont(tile, 13).pixelSize())
                faults << u"tile title smaller than the others: "_qs + tile->text();
        }
        const SidebarRow* row = sidebar.row(list);
        if (atDefaultSize && row && row->isVisibleTo(&sidebar) && !row->showsWholeTitle())
            faults << u"sidebar row cut: "_qs + row->text();
    }
    for (const QToolButton* button : window.findChild<QToolBar*>()->findChildren<QToolButton*>())
        if (button->isVisibleTo(&window) && button->width() < button->sizeHint().width())
            faults << u"toolbar button squeezed: "_qs + button->text();
    // The page with the bar above it and the status line below, or the full-width page.
    const QWidget* right = window.isWide() ? window.widePage() : &window.detailColumn();
    if (right && right->isVisible())
        for (const QString& button : screenChecks::squeezedButtons(*right))
            faults << u"button squeezed: "_qs + button;
    if (window.isWide())
        return faults;
    faults << pageFaults(*window.detailColumn().scrollArea());
    ListColumn& column = window.listColumn();
    // The title as wrapped at its width needs no more lines than it may take.
    const auto* title = column.findChild<KitLabel*>();
    if (screenChecks::pastItsLines(*title))
        faults << u"list title cut: "_qs + title->text();
    if (const QWidget* area = column.listArea()) {
        const QRect shown(area->mapTo(&column, QPoint(0, 0)), area->size());
        if (shown.bottom() < column.height() - 2 || shown.height() < column.height() / 2)
            faults << u"list leaves the column's height unused: "_qs + QString::number(shown.height()) + u" of "_qs
                    + QString::number(column.height());
    }
    return faults;
}

// Texts in the other desktop's words: any word of the platform words table's left column.
QStringList macWords(const QWidget& window)
{
    // A key symbol anywhere; a word or phrase as a whole ("SIPs" is no "SIP").
    static const QRegularExpression anyWord = [] {
        QStringList alternatives;
        for (const QString& word : PlatformText::otherDesktopWords())
            alternatives << (word.size() == 1
                                 ? QRegularExpression::escape(word)
                                 : u"(?<![\\w-])"_qs + QRegularExpression::escape(word) + u"(?![\\w-])"_qs);
        return QRegularExpression(alternatives.join(u'|'));
    }();
    QStringList found;
    for (const QString& text : screenChecks::shownTexts(window))
        if (text.contains(anyWord))
            found << text;
    return found;
}

// What a person would object to on the window as it stands now, drawn as `shot`.
QStringList faultsShown(MainWindowView& window, const QImage& shot, QSize size)
{
    QStringList found = layoutFaults(window, size == defaultSize);
    found << macWords(window) << screenChecks::strayMnemonics(window)
          << screenChecks::faintTexts(window, shot, readable) << screenChecks::unmarkedSegments(window, shot);
    return found;
}

// Goes to every screen at `size`, saves its picture and collects what a person would object to.
QStringList tour(WibbeltStore& store, MainWindowView& window, QSize size, const QString& suffix, Part part)
{
    QStringList faults;
    for (const Screen& screen : screens(store, part)) {
        show(store, window, screen);
        if (part == Part::allButTheWebPage && window.findChild<WebPageView*>())
            faults << screen.name + u": the web page is built in the tour that leaves it out"_qs;
        const QImage shot = picture(window);
        if (shot.isNull()) {
            faults << screen.name + u" at "_qs + sizeName(size) + suffix + u": the window did not come to rest"_qs;
            continue;
        }
        if (!xscreen::save(shot, u"Window-"_qs + screen.name + u'-' + sizeName(size) + suffix))
            faults << u"no picture of "_qs + screen.name;
        // A settings pane runs below the window's edge: the whole of it as laid out in its column.
        QWidget* page = window.detailColumn().scrollArea()->widget();
        if (screen.route && screen.route->startsWith(u"settings:"_qs) && page
            && !xscreen::save(page->grab().toImage(), u"Pane-"_qs + screen.name + u'-' + sizeName(size) + suffix))
            faults << u"no picture of the whole "_qs + screen.name;
        for (const QString& fault : faultsShown(window, shot, size))
            faults << screen.name + u" at "_qs + sizeName(size) + suffix + u": "_qs + fault;
    }
    return faults;
}

// The texts that come only after the user did something: the status line once a quick decision
// on the Undecided list is saved, and the table's empty state once its search leaves no row.
// The decision is undone again, so that every pass finds the same portfolio.
QStringList afterActions(WibbeltStore& store, MainWindowView& window, QSize size, const QString& suffix)
{
    QStringList faults;
    const auto check = [&](const QString& name) {
        const QImage shot = picture(window);
        if (shot.isNull()) {
            faults << name + u" at "_qs + sizeName(size) + suffix + u": the window did not come to rest"_qs;
            return;
        }
        if (!xscreen::save(shot, u"Window-"_qs + name + u'-' + sizeName(size) + suffix))
            faults << u"no picture of "_qs + name;
        QStringList found = faultsShown(window, shot, size);
        if (const auto* status = window.findChild<DetailStatusBar*>())
            for (const QString& cut : screenChecks::cutLabels(*status))
                found << u"status line cut: "_qs + cut;
        for (const QString& fault : std::as_const(found))
            faults << name + u" at "_qs + sizeName(size) + suffix + u": "_qs + fault;
    };

    show(store, window, {u"unentschieden"_qs, MainList::Unentschieden, std::nullopt});
    SteeringStore& steering = store.slice<SteeringStore>();
    // The list lays its rows out once shown; on a busy machine that may come a while after, and
    // the rows and their proposals may be read anew meanwhile: each round looks them up again.
    QUuid decided;
    QString verdict;
    VerdictList* list = nullptr;
    QRect button;
    const bool laidOut = QTest::qWaitFor(
        [&] {
            const auto& items = steering.rows().steeringItems();
            const auto undecided = std::ranges::find_if(
                items, [](const SteeringItem& item) { return item.name == u"fjord"_qs; });
            list = window.listColumn().findChild<VerdictList*>();
            if (!list || undecided == items.end())
                return false;
            decided = undecided->id;
            verdict = QuickVerdicts::keyOf(undecided->proposal.verdict);
            button = list->quickButtonRect(VerdictListRows::keyOf(decided), verdict);
            return !button.isEmpty();
        },
        test::eventWaitGuardMs);
    if (!laidOut) {
        const auto yes = [](bool answer) { return answer ? u"yes"_qs : u"no"_qs; };
        const QString seen = decided.isNull() || !list
            ? u" (no fjord row)"_qs
            : u" (its proposal: %1; in the rows: %2; rows shown: %3 of %4; list shown: %5, %6x%7)"_qs.arg(
                verdict, yes(list->rows().indexOfKey(VerdictListRows::keyOf(decided)).isValid()),
                QString::number(list->model()->rowCount()), QString::number(list->rows().rowCount()),
                yes(list->isVisible()), QString::number(list->width()), QString::number(list->height()));
        return {u"fjord shows no quick decision on the Undecided list at "_qs + sizeName(size) + suffix + seen};
    }
    store.reportStatus(lcStore(), QString()); // an empty line, so that the decision's shows
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, button.center());
    if (!QTest::qWaitFor([&] { return !store.state().statusLine().isEmpty(); }, test::eventWaitGuardMs))
        return {u"no status line after a quick decision"_qs};
    QCoreApplication::sendPostedEvents();
    check(u"after-quick-decision"_qs);
    // Every pass after this one finds fjord undecided again, or its quick decision cannot show.
    if (const std::optional<QString> failure = QCoro::waitFor(steering.decisions().undoDecisionRecorded(decided)))
        return faults << u"fjord's quick decision was not undone: "_qs + *failure;

    show(store, window, {u"table"_qs, MainList::Alle, u"table"_qs});
    auto* table = window.findChild<ProjectListView*>();
    if (!table)
        return faults << u"no project table"_qs;
    QLineEdit& search = table->toolbar().searchField();
    search.setFocus();
    QTest::keyClicks(&search, u"no such project"_qs);
    if (!QTest::qWaitFor([&] { return table->emptyState().isVisible(); }, test::eventWaitGuardMs))
        return faults << u"no empty state once the search leaves no row"_qs;
    QCoreApplication::sendPostedEvents();
    check(u"table-nothing-found"_qs);
    search.clear();
    return faults;
}

// Walks the window built afresh in each theme (none: the platform's), at the default and the
// smallest size.
QStringList walk(WibbeltApp& app, const QStringList& themes, Part part)
{
    WibbeltStore& store = app.store();
    QStringList faults;
    const QPalette platform = QApplication::palette();
    for (const QString& theme : themes) {
        MainWindow::release();
        QApplication::setPalette(theme.isEmpty() ? platform : darkPalette(theme));
        app.showMainWindow();
        MainWindowView& window = *MainWindow::window();
        const QString suffix = theme.isEmpty() ? QString() : u'-' + theme;
        for (QSize size : {defaultSize, smallestSize}) {
            window.resize(size);
            // The X server has the size, and the window has taken the server's word for it.
            if (!QTest::qWaitFor([size] { return xscreen::windowGeometry(u"^Tavrin$"_qs).size() == size; }, 20000))
                faults << u"the window did not take the size "_qs + sizeName(size);
            QGuiApplication::sync();
            if (!test::handleQueuedCalls(&window))
                faults << u"the window's queued calls did not run"_qs;
            faults << tour(store, window, size, suffix, part);
            if (part == Part::allButTheWebPage)
                faults << afterActions(store, window, size, suffix);
        }
    }
    QApplication::setPalette(platform);
    return faults;
}

// The test starts itself again on a virtual display (its class, `function`), and walks the
// window's `part` there in `themes`.
void walkOnAVirtualDisplay(const char* testClass, const QStringList& themes, Part part = Part::allButTheWebPage)
{
    if (QGuiApplication::platformName() != u"xcb") {
        XvfbDisplay display(QSize(1600, 1000));
        QVERIFY(display.running());
        QProcess walking;
        xscreen::dieWithTheTest(walking);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_qs, u"xcb"_qs);
        walking.setProcessEnvironment(environment);
        walking.setProcessChannelMode(QProcess::ForwardedChannels);
        walking.start(QCoreApplication::applicationFilePath(),
                      {QString::fromUtf8(testClass), QString::fromUtf8(QTest::currentTestFunction())});
        // Within the class's own limit, so that a walk that hangs fails here, with its output.
        const auto walkLimit = std::chrono::milliseconds(runLimit()) - std::chrono::seconds(20);
        QVERIFY(walking.waitForFinished(int(walkLimit.count())));
        QCOMPARE(walking.exitStatus(), QProcess::NormalExit);
        QCOMPARE(walking.exitCode(), 0);
        return;
    }
    PrivateSessionBus::start();
    hideTools();
    writePortfolio();
    auto app = std::make_unique<WibbeltApp>();
    QTRY_VERIFY_WITH_TIMEOUT(app->isStoreStarted(), 30000);
    WibbeltStore& store = app->store();
    QCoro::waitFor(store.slice<ResonanceStore>().computeResonances());
    HttpStub webServer;
    serveTourWebPage(webServer, store);
    QVERIFY(!store.slice<ResonanceStore>().state().resonanceClusters.empty());

    const QStringList faults = walk(*app, themes, part);
    for (const QString& fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + u" faults, listed above"_qs));
}

} // namespace

// The real window on a fixture portfolio, on a virtual X display, at the default and the
// smallest size, in the platform's light theme and a dark one: every list and every page that is
// built, each saved as <build>/screenshots/Window-<screen>-<size>[-<theme>].png, and each settings
// pane whole as Pane-<screen>-<size>[-<theme>].png; then the texts that come after a quick
// decision and after a search that finds nothing. No page may be wider than its column, no text
// too faint to read, and the chosen segment of a segmented control is filled with the highlight.
class WindowTourTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theContrastCheckFindsAFaintText()
    {
        QWidget window;
        window.setPalette(darkPalette(u"breeze-dark"_qs));
        window.setAutoFillBackground(true);
        auto* faint = new QLabel(u"black on dark"_qs, &window);
        QPalette black = faint->palette();
        black.setColor(QPalette::WindowText, QColor(0, 0, 0, 217));
        faint->setPalette(black);
        auto* plain = new QLabel(u"the palette's text"_qs, &window);
        plain->move(0, 40);
        // Faint on purpose, or not on the screen: neither is judged.
        auto* disabled = new QLabel(u"disabled black"_qs, &window);
        disabled->setPalette(black);
        disabled->setEnabled(false);
        disabled->move(0, 60);
        auto* beyond = new QLabel(u"scrolled past the edge"_qs, &window);
        beyond->setPalette(black);
        beyond->move(150, 80);
        window.resize(200, 100);
        const QImage shot = window.grab().toImage();
        const QStringList found = screenChecks::faintTexts(window, shot, readable);
        QCOMPARE(found.size(), 1);
        QVERIFY2(found.first().startsWith(u"QLabel “black on dark”: 1."_qs), qPrintable(found.first()));
    }

    // A segmented control whose chosen segment looks like the others is found; one in the design
    // kit's look is not.
    void theSegmentCheckFindsAnUnmarkedChoice()
    {
        QWidget window;
        window.setPalette(darkPalette(u"adwaita-dark"_qs));
        window.setAutoFillBackground(true);
        auto* rows = new QVBoxLayout(&window);
        for (const bool kit : {true, false}) {
            auto* row = new QHBoxLayout;
            auto* group = new QButtonGroup(&window);
            for (const QString& text : {u"Overview"_qs, u"Report"_qs}) {
                auto* segment = new QToolButton(&window);
                segment->setText(text + (kit ? u" (kit)"_qs : QString()));
                segment->setCheckable(true);
                if (kit)
                    Segments::style(*segment);
                group->addButton(segment);
                row->addWidget(segment);
            }
            group->buttons().first()->setChecked(true);
            rows->addLayout(row);
        }
        window.resize(300, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList found = screenChecks::unmarkedSegments(window, window.grab().toImage());
        QVERIFY2(found.size() == 1, qPrintable(found.join(u'\n')));
        QVERIFY2(found.first().startsWith(u"chosen segment “Overview”"_qs), qPrintable(found.join(u'\n')));
    }

    void everyListAndPage() { walkOnAVirtualDisplay("WindowTourTest", lightAndDark); }
};

// The same walk in the dark themes of the two desktops.
class WindowTourDarkDesktopsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyListAndPage() { walkOnAVirtualDisplay("WindowTourDarkDesktopsTest", darkDesktops); }
};

// The web tool page in all four themes, in a process of its own.
class WindowTourWebPageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theWebPageInEveryTheme()
    {
        walkOnAVirtualDisplay("WindowTourWebPageTest", lightAndDark + darkDesktops, Part::webPage);
    }
};

TAVRIN_TEST(WindowTourTest)
TAVRIN_TEST(WindowTourDarkDesktopsTest)
TAVRIN_TEST(WindowTourWebPageTest)

#include "WindowTourTest.moc"
