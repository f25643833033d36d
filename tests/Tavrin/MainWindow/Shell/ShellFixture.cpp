/*
 * Sets up the surroundings of a main window test: a store over a ledger file in the test home, a
 * registry with label pages for eight route kinds and one list, and MainWindow bound to both until
 * the fixture is destroyed. Tests recognise a page by its object name, which is fixed when the
 * page is built.
 */
#include "ShellFixture.h"

#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "tests/support/TestEnv.h"

#include <QLabel>

namespace tavrin::test {

ShellFixture::ShellFixture()
    : m_ledger(std::make_unique<DecisionLedgerStore>(homeDir() + QStringLiteral("/ledger.json"))),
      m_store(std::make_unique<WibbeltStore>(*m_ledger))
{
    for (RouteKind kind : {RouteKind::Mac, RouteKind::Advice, RouteKind::CloudflareZone, RouteKind::Project,
                           RouteKind::Tool, RouteKind::Calendar, RouteKind::Table, RouteKind::Settings}) {
        // The factory runs after the loop has moved on, so it holds its kind by value; the tab is
        // read from the store at build time.
        m_registry.addPage(kind, [kind](WibbeltStore& store, const QString& parameter) {
            auto* page = new QLabel(QStringLiteral("Page for ") + parameter);
            page->setObjectName(pageName(kind, parameter, enumToString(store.state().mainTab)));
            return page;
        });
    }
    m_registry.addList(MainList::Weiter, [](WibbeltStore&, MainList list) {
        auto* widget = new QLabel(QStringLiteral("Rows of ") + mainLists::rawValue(list));
        widget->setObjectName(mainLists::rawValue(list));
        return widget;
    });
    setWatchFolder(true);
    MainWindow::use(*m_store, m_registry);
}

ShellFixture::~ShellFixture()
{
    // Members are destroyed after this body, so the store and registry still exist here.
    MainWindow::release();
}

void ShellFixture::addProject(const QUuid& id, const QString& name, std::optional<WibbeltData> record)
{
    // Works on a copy and hands back the whole list, so earlier rows stay.
    std::vector<FolderCache> rows = m_store->state().cachedFolders;
    FolderCache row;
    row.id = id;
    row.displayName = name;
    row.path = homeDir() + QStringLiteral("/dev/") + name;
    row.data = std::move(record);
    rows.push_back(row);
    m_store->setCachedFolders(std::move(rows));
}

void ShellFixture::setWatchFolder(bool present)
{
    m_store->changeConfig([present](WibbeltConfig& config) {
        // Clearing first means repeated calls still leave one folder at most.
        config.watchedFolders.clear();
        if (present)
            config.watchedFolders.push_back(WatchFolder::create(homeDir() + QStringLiteral("/dev")));
    });
}

QString ShellFixture::pageName(RouteKind kind, const QString& parameter, const QString& tab)
{
    return QString::number(int(kind)) + u':' + parameter + u'@' + tab;
}

} // namespace tavrin::test
