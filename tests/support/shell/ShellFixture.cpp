/*
 * Builds a ledger, a store on it and a registry on the store, then fills the registry with label
 * pages and sidebar entries and hands it to the main window's static entry points. The pages come
 * from factories that run when a page is asked for, and each takes the route and the store's main
 * tab into its object name, so a test can tell what was built and when. The destructor takes the
 * registry away from the main window again. Projects and watch folders go in through the store's
 * own setters, also after construction.
 */
#include "tests/support/shell/ShellFixture.h"

#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "tests/support/TestEnv.h"

#include <QLabel>

namespace tavrin::test {

// Each member is built on the one before it, so their order in the class matters: the registry
// goes first at destruction, the ledger last.
ShellFixture::ShellFixture(Features features)
    : m_ledger(std::make_unique<DecisionLedgerStore>(homeDir() + QStringLiteral("/ledger.json"))),
      m_store(std::make_unique<WibbeltStore>(*m_ledger)),
      m_registry(std::make_unique<MainRegistry>(*m_store))
{
    // The factories outlive this constructor. They hold a reference to the store itself, which
    // stays valid because the registry that keeps them is destroyed before it.
    WibbeltStore& store = *m_store;
    const auto testPage = [&store](RouteKind kind, const QString& parameter) {
        auto* page = new QLabel(QStringLiteral("Page for ") + parameter);
        // The tab is read when the page is built, not when it is registered: the name tells which
        // tab was current at that moment.
        page->setObjectName(pageName(kind, parameter, enumToString(store.state().mainTab)));
        return page;
    };
    // `kind` is captured by value, since the loop variable is gone by the time a factory runs.
    for (RouteKind kind : {RouteKind::Mac, RouteKind::Advice, RouteKind::CloudflareZone, RouteKind::Project,
                           RouteKind::Calendar, RouteKind::Table, RouteKind::Settings})
        m_registry->pages().add(kind, [testPage, kind](const QString& parameter) { return testPage(kind, parameter); });
    // A tool's page factory takes no parameter, so the name carries the fixed word "scan" in its
    // place.
    m_registry->tools().add(MainTool::Scan, {.page = [testPage] { return testPage(RouteKind::Tool, u"scan"_qs); }});
    // The tools whose features register them, as their entries stand in the sidebar and the menu.
    m_registry->tools().add(MainTool::Chat, {.symbol = u"bubble.left.and.bubble.right"_qs, .sidebarRow = true});
    m_registry->tools().add(
        MainTool::Brain,
        {.symbol = u"point.3.connected.trianglepath.dotted"_qs, .sidebarRow = true, .toolsMenu = true});
    m_registry->tools().add(MainTool::Portfolio, {.symbol = u"lightbulb"_qs, .toolsMenu = true});
    if (features == Features::StandIns)
        addStandIns();
    setWatchFolder(true);
    MainWindow::use(*m_registry);
}

ShellFixture::~ShellFixture()
{
    // Runs before the members are destroyed, so the main window lets go while the registry and the
    // store still exist.
    MainWindow::release();
}

// The feature lists' rows, as the features place them.
void ShellFixture::addStandIns()
{
    using enum MainList;
    for (MainList list : {Park, Stopp, Unentschieden, Alle})
        m_registry->lists().add(list, {.section = SidebarSection::Steering});
    for (MainList list : {Arbeit, Sessions, Feierabend, Bericht, Todos})
        m_registry->lists().add(list, {.section = SidebarSection::Today});
    for (MainList list : {Abraeumen, OhneGit})
        m_registry->lists().add(list, {.section = SidebarSection::CleanUp});
    m_registry->lists().add(Cloudflare, {.section = SidebarSection::Cloud});
    m_registry->lists().add(Mail, {.section = SidebarSection::Mail});
    m_registry->lists().add(Prompts, {.section = SidebarSection::Tools});
    m_registry->lists().add(Eingang, {.section = SidebarSection::Para});
    for (MainList list : {ParaProjekte, Bereiche, Ressourcen, Archiv})
        m_registry->lists().add(list, {.section = SidebarSection::Para});
    m_registry->tools().add(MainTool::Karte, {.symbol = u"map"_qs, .sidebarRow = true});
    MainListEntry weiter{.section = SidebarSection::Steering};
    weiter.widget = [] {
        auto* widget = new QLabel(QStringLiteral("Rows of weiter"));
        widget->setObjectName(u"weiter"_qs);
        return widget;
    };
    m_registry->lists().add(Weiter, std::move(weiter));
}

void ShellFixture::addProject(const QUuid& id, const QString& name, std::optional<WibbeltData> record)
{
    // Works on a copy of the rows and hands the whole list back through the setter. An id that is
    // already there is not looked for: a second call with it hands over two rows.
    std::vector<FolderCache> rows = m_store->state().cachedFolders;
    FolderCache row;
    row.id = id;
    row.displayName = name;
    // A project "demo" gets the path <home>/dev/demo, inside the folder that setWatchFolder()
    // watches. Only the row is made, no folder on disk.
    row.path = homeDir() + QStringLiteral("/dev/") + name;
    row.data = std::move(record);
    rows.push_back(row);
    m_store->setCachedFolders(std::move(rows));
}

void ShellFixture::setWatchFolder(bool present)
{
    m_store->changeConfig([present](WibbeltConfig& config) {
        // Cleared in both cases, so repeated calls with true leave one watch folder, not several.
        config.watchedFolders.clear();
        if (present)
            config.watchedFolders.push_back(WatchFolder::create(homeDir() + QStringLiteral("/dev")));
    });
}

QString ShellFixture::pageName(RouteKind kind, const QString& parameter, const QString& tab)
{
    // The kind goes in as its enumerator's number: a kind of value 3 with parameter "abc" on the
    // tab "Overview" gives "3:abc@Overview".
    return QString::number(int(kind)) + u':' + parameter + u'@' + tab;
}

} // namespace tavrin::test
