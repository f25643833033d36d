#include "tests/support/store/FakeDesktopOpener.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Projects/RowActions.h"
#include "Tavrin/Projects/RowPayload.h"
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "Tavrin/Projects/Views/ProjectTableView.h"
#include "Tavrin/Projects/Views/TableRowActions.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

// The table's rows reach the row actions: cell clicks with the row's own target, the context
// menu of a local row (none for a GitHub-only row), and "Park" chosen from it decides.
class TableActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parkFromTheTableRowsMenu()
    {
        StoreFixture stores;
        SteeringStore& steering = stores.store().attach<SteeringStore>();
        stores.watch(stores.repositories(u"watch"_qs, {u"atlas"_qs, u"beacon"_qs}));
        QTRY_COMPARE(steering.rows().steeringItems().size(), std::size_t(2));
        std::vector<TableRow> rows;
        for (const FolderCache& cached : stores.store().state().cachedFolders) {
            PriorityProject project;
            project.id = cached.id;
            project.name = cached.displayName;
            project.path = cached.path;
            project.githubUrl = u"git@github.com:me/"_qs + cached.displayName + u".git"_qs;
            rows.push_back(TableRow::local(project));
        }
        GitHubRepo alpha;
        alpha.name = u"alpha"_qs;
        alpha.slug = u"me/alpha"_qs;
        alpha.url = u"https://github.com/me/alpha"_qs;
        rows.push_back(TableRow::remote(alpha));
        const QString atlasId = rows[0].name() == u"atlas"_qs ? rows[0].controlId() : rows[1].controlId();

        QStringList asked;
        stores.store().setDesktop(std::make_shared<test::FakeDesktopOpener>(&asked));
        RowHooks hooks;
        hooks.remoteDelete = [&asked](const GitHubRepo& repo) { asked << u"remote delete "_qs + repo.slug; };
        hooks.showProject = [&asked](const QUuid& id) { asked << u"project "_qs + RowPayload::ofId(id); };
        ProjectTableView table;
        table.resize(1440, 900);
        connectRowActions(table, std::make_shared<RowActions>(stores.store(), tableRows(table.tableModel()), hooks));
        table.tableModel().setRows(rows, TableLookups());
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));

        QVERIFY(table.trigger(atlasId, CellAction::OpenGitHub));
        QVERIFY(table.trigger(u"gh-me/alpha"_qs, CellAction::RemoteDelete));
        QVERIFY(table.trigger(atlasId, CellAction::ToggleSelect));
        QCOMPARE(asked, (QStringList{u"address https://github.com/me/atlas"_qs, u"remote delete me/alpha"_qs}));
        QCOMPARE(stores.store().state().selectedProjectIds.size(), 1);

        const int atlasRow = table.tableModel().rowOfControlId(atlasId);
        const int remoteRow = table.tableModel().rowOfControlId(u"me/alpha"_qs);
        const auto rowCentre = [&table](int row) { return table.visualRect(table.model()->index(row, 1)).center(); };
        // A GitHub-only row opens no menu: the request returns at once.
        Q_EMIT table.customContextMenuRequested(rowCentre(remoteRow));
        QVERIFY(!QApplication::activePopupWidget());

        QStringList shown;
        bool shot = false;
        QTimer::singleShot(300, &table, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                shown << action->text();
            const QRect frame = table.frameGeometry();
            const QImage picture = QGuiApplication::primaryScreen()
                                       ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                                       .toImage();
            QDir().mkpath(test::buildDir() + u"/screenshots"_qs);
            shot = picture.save(test::buildDir() + u"/screenshots/table-row-menu-1440x900.png"_qs);
            for (QAction* action : menu->actions())
                if (action->text() == u"Park"_qs)
                    action->trigger();
            menu->close();
        });
        Q_EMIT table.customContextMenuRequested(rowCentre(atlasRow));
        QVERIFY2(shown.contains(u"Park"_qs), qPrintable(shown.join(u" | "_qs)));
        QVERIFY(shot);
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(steering.rows().steeringItems().begin(),
                                             steering.rows().steeringItems().end(),
                                             [](const SteeringItem& item) {
                                                 return item.name == u"atlas"_qs && item.decision
                                                     && item.decision->verdict == PortfolioDecision::Verdict::Park;
                                             }),
                                 20000);
    }
};

TAVRIN_TEST(TableActionsTest)
#include "TableActionsTest.moc"
