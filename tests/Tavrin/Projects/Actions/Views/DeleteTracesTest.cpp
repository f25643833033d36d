#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/Projects/RowActions.h"
#include "Tavrin/Projects/RowMenu.h"
#include "Tavrin/Projects/Views/ProjectActionsMenu.h"
#include "Tavrin/Projects/Views/ProjectRowHooks.h"
#include "Tavrin/Projects/Views/RowMenuView.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "tests/support/FakeDockerEngine.h"
#include "tests/support/FakeGh.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// The folder files behind each trace a project can leave.
const QList<QPair<QString, QByteArray>> deleteTracesFiles{
    {"fly.toml", "app = \"p00-api\"\n"},
    {"supabase/.temp/project-ref", "abcdefghijklmnop\n"},
    {".firebaserc", R"({"projects": {"default": "p00-prod"}})"},
    {"wrangler.toml", "name = \"p00-worker\"\n"},
    {".env", "STRIPE_SECRET_KEY=sk_live_123\n"},
    {"compose.yaml", "services: {}\n"},
};

// One stopped project p00 of the user's own, with the first `traces` of those files and, for
// the Compose file, a container and a volume of this folder running.
struct DeleteTracesPortfolio {
    StoreFixture stores;
    test::FakeGh gh;
    test::FakeDockerEngine docker;
    QString watch;
    QString path;
    SteeringStore* steering = nullptr;

    explicit DeleteTracesPortfolio(int traces)
    {
        steering = &stores.store().attach<SteeringStore>();
        stores.store().attach<LifecycleStore>();
        watch = stores.repositories(u"watch"_qs, {u"p00"_qs});
        path = watch + u"/p00"_qs;
        for (const auto& [file, content] : deleteTracesFiles.mid(0, traces))
            test::writeFile(path + u'/' + file, content);
        docker.addComposeContainer(u"p00-web-1"_qs, u"p00"_qs, path);
        docker.addVolume(u"p00_db"_qs, u"com.docker.compose.project"_qs, u"p00"_qs);
        stores.watch(watch);
        stores.await(stores.store().cache().refreshCache());
    }
    QUuid id() { return stores.store().state().cachedFolders.front().id; }
    // "Delete…" is offered only for a project decided as stop.
    bool decideStop()
    {
        if (!QTest::qWaitFor([this] { return !steering->rows().steeringItems().empty(); }))
            return false;
        stores.await(steering->decisions().decide(id(), PortfolioDecision::Verdict::Stopp, std::nullopt, std::nullopt,
                                                  PortfolioDecision::Source::User));
        return true;
    }
    QString status() { return stores.store().state().statusLine(); }
};

QString deleteTracesText(const QWidget& widget)
{
    QStringList all;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        all << label->text();
    return all.join(u'\n');
}

// "Delete…" from the table row's steering menu, as the page's row actions run it.
DeleteProjectDialog* deleteFromRowMenu(DeleteTracesPortfolio& portfolio, QWidget& window)
{
    const QUuid id = portfolio.id();
    RowActions::Rows rows;
    rows.local = [id](const QString&) {
        PriorityProject project;
        project.id = id;
        project.name = u"p00"_qs;
        return std::optional(project);
    };
    RowActions actions(portfolio.stores.store(), rows, projectRowHooks(portfolio.stores.store(), &window));
    QMenu menu(&window);
    RowMenuView::fill(menu, actions.menuFor(id.toString(QUuid::WithoutBraces)), actions);
    QAction* remove = nullptr;
    for (QAction* action : menu.actions())
        if (action->text() == u"Delete…"_qs)
            remove = action;
    if (!remove)
        return nullptr;
    remove->trigger();
    if (portfolio.status() != u"Checking what p00 holds outside its folder…"_qs)
        qWarning("status while gathering: %s", qPrintable(portfolio.status()));
    if (!QTest::qWaitFor([&] { return window.findChild<DeleteProjectDialog*>() != nullptr; }, 20000))
        return nullptr;
    return window.findChild<DeleteProjectDialog*>();
}

} // namespace

class DeleteTracesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The row's "Delete…" finds what the project holds outside its folder before the
    // confirmation opens, and the confirmation lists it: none, one, and six with four shown.
    void rowDeleteShowsTheTraces_data()
    {
        QTest::addColumn<int>("traces");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("volumesBox");
        QTest::newRow("none") << 0
                              << QStringList{"No cloud traces recognised (checked: Supabase, Firebase, Cloudflare, "
                                             "Vercel, Netlify, Fly, Expo, .env, Docker)."}
                              << false;
        QTest::newRow("one") << 1
                             << QStringList{"Outside the folder — Tavrin deletes nothing in the cloud itself:",
                                            "• Fly.io: App “p00-api”"}
                             << false;
        QTest::newRow("six") << 6
                             << QStringList{"Outside the folder — Tavrin deletes nothing in the cloud itself:",
                                            "• Supabase: Project abcdefghijklmnop",
                                            "• Firebase: Project p00-prod",
                                            "• Cloudflare: Worker/Pages “p00-worker”",
                                            "• Fly.io: App “p00-api”",
                                            "• … and 2 more",
                                            "The Docker containers are removed too."}
                             << true;
    }
    void rowDeleteShowsTheTraces()
    {
        QFETCH(int, traces);
        QFETCH(QStringList, lines);
        QFETCH(bool, volumesBox);
        DeleteTracesPortfolio portfolio(traces);
        QVERIFY(portfolio.decideStop());
        QWidget window;
        window.setGeometry(0, 0, 1440, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        DeleteProjectDialog* dialog = deleteFromRowMenu(portfolio, window);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(portfolio.status(), QString());
        const QString text = deleteTracesText(*dialog);
        QVERIFY2(text.contains(lines.join(u'\n') + u"\nThe name is on the clipboard"_qs), qPrintable(text));
        QCOMPARE(dialog->volumesBox() != nullptr, volumesBox);
        if (volumesBox)
            QVERIFY(!dialog->volumesBox()->isChecked());
        QCOMPARE(dialog->clearUpButton() != nullptr, traces > 0);
        // Return before the name is typed answers nothing, least of all "Clear Up First".
        QTest::keyClick(dialog->nameField(), Qt::Key_Return);
        // A clear-up would run on the I/O pool and answer as a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(dialog));
        QVERIFY(dialog->isVisible());
        QCOMPARE(portfolio.status(), QString());
        const QImage shot = test::screenshot(*dialog, u"delete-traces-"_qs + QString::number(traces), dialog->size());
        QVERIFY(!shot.isNull());
        // Nothing is cut: the dialog is at least as large as its contents want.
        QVERIFY(dialog->height() >= dialog->sizeHint().height());
        dialog->reject();
    }

    // "Clear Up First" keeps the project and removes nothing (the volumes box aside), so a later
    // run shows the same traces; the delete moves the folder and then removes the Docker
    // leftovers, the volumes as ticked.
    void clearUpFirstOrDelete_data()
    {
        QTest::addColumn<bool>("clearUp");
        QTest::addColumn<bool>("volumes");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("clear up first, volumes too")
            << true << true
            << "🧹 p00 stays — still to clear up: Supabase·abcdefghijklmnop, Firebase·p00-prod, "
               "Cloudflare·p00-worker, Fly.io·p00-api, Stripe·STRIPE_SECRET_KEY, Docker·p00"
            << QStringList{"p00-web-1", "p00_db"};
        QTest::newRow("delete, volumes kept")
            << false << false << "🗑 p00 deleted — Folder in the Trash · Docker: 1 container removed"
            << QStringList{"p00_db"};
        QTest::newRow("delete, volumes too")
            << false << true << "🗑 p00 deleted — Folder in the Trash · Docker: 1 container and 1 volume removed"
            << QStringList{};
    }
    void clearUpFirstOrDelete()
    {
        QFETCH(bool, clearUp);
        QFETCH(bool, volumes);
        QFETCH(QString, status);
        QFETCH(QStringList, left);
        DeleteTracesPortfolio portfolio(6);
        QVERIFY(portfolio.decideStop());
        QWidget window;
        window.setGeometry(0, 0, 1440, 900);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        DeleteProjectDialog* dialog = deleteFromRowMenu(portfolio, window);
        QVERIFY(dialog);
        dialog->volumesBox()->setChecked(volumes);
        if (clearUp) {
            QTest::mouseClick(dialog->clearUpButton(), Qt::LeftButton);
        } else {
            dialog->nameField()->setText(u"p00"_qs);
            QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
        }
        QTRY_COMPARE_WITH_TIMEOUT(portfolio.status(), status, 20000);
        QCOMPARE(portfolio.docker.containers() + portfolio.docker.volumes(), left);
        QCOMPARE(QFileInfo::exists(portfolio.path + u"/README.md"_qs), clearUp);
        QTRY_VERIFY(!window.findChild<DeleteProjectDialog*>());
        if (!clearUp)
            return;
        // The delete still waits for the user; what is left outside is what the next run shows.
        dialog = deleteFromRowMenu(portfolio, window);
        QVERIFY(dialog);
        const QString text = deleteTracesText(*dialog);
        QVERIFY2(text.contains(u"• … and 2 more\nThe Docker containers are removed too."_qs), qPrintable(text));
        QVERIFY(dialog->volumesBox());
        dialog->reject();
    }

    // The report's actions menu gathers the same way, without asking GitHub about forks.
    void actionsMenuShowsTheTraces()
    {
        DeleteTracesPortfolio portfolio(1);
        QList<QDialog*> dialogs;
        ProjectActionsMenu menu(portfolio.stores.store(), portfolio.id());
        menu.setDialogPresenter([&dialogs](QDialog* dialog) { dialogs << dialog; });
        menu.trigger(ProjectMenuEntry::Action::Delete);
        menu.trigger(ProjectMenuEntry::Action::Delete); // ignored while the first gathers
        QCOMPARE(portfolio.status(), u"Checking what p00 holds outside its folder…"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.size(), 1, 20000);
        // A second look would run on the I/O pool and present its dialog from a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(&menu));
        QCOMPARE(dialogs.size(), 1);
        QVERIFY(deleteTracesText(*dialogs.first()).contains(u"• Fly.io: App “p00-api”"_qs));
        QVERIFY(portfolio.gh.calls().isEmpty());
        delete dialogs.first();
    }
};

TAVRIN_TEST(DeleteTracesTest)
#include "DeleteTracesTest.moc"
