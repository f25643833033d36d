#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Lifecycle/DeleteRun.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/OwnForkCheck.h"
#include "Tavrin/Lifecycle/Views/DeleteProjectDialog.h"
#include "Tavrin/Projects/RowActions.h"
#include "Tavrin/Projects/RowMenu.h"
#include "Tavrin/Projects/RowPayload.h"
#include "Tavrin/Projects/Views/RemoteBar.h"
#include "Tavrin/Projects/Views/RemoteConfirmations.h"
#include "Tavrin/Projects/Views/RemoteDeleteDialog.h"
#include "Tavrin/Projects/Views/RowMenuView.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "tests/support/FakeGh.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/XScreen.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

namespace {

// The X screen's part under `window`, saved as <build>/screenshots/<name>.png for a person.
bool actionsViewsShot(const QWidget& window, const QString& name)
{
    test::xscreen::drawAllNow(); // the window and the dialogs and menus above it
    const QRect frame = window.frameGeometry();
    const QImage image =
        QGuiApplication::primaryScreen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    const QString folder = test::buildDir() + u"/screenshots"_qs;
    QDir().mkpath(folder);
    return !image.isNull() && image.save(folder + u'/' + name + u".png"_qs);
}

// A window of the project list's size that stands in for the page.
std::unique_ptr<QWidget> actionsViewsWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(u"Projects"_qs);
    window->setStyleSheet(u"background: palette(window);"_qs);
    window->setGeometry(0, 0, 1440, 900);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the window was not exposed");
    return window;
}

QString actionsViewsLabels(const QWidget& widget)
{
    QStringList all;
    for (const QLabel* label : widget.findChildren<QLabel*>())
        all << label->text();
    return all.join(u'\n');
}

// A store whose one project p00 has the remote `remote`; its steering row says fork when the
// inventory lists p00 as one.
struct ActionsViewsPortfolio {
    StoreFixture stores;
    QString watch;
    SteeringStore* steering = nullptr;
    LifecycleStore* lifecycle = nullptr;

    ActionsViewsPortfolio(const std::optional<QString>& remote, bool fork)
    {
        stores.store().changeConfig([](WibbeltConfig& config) { config.githubUsername = u"me"_qs; });
        steering = &stores.store().attach<SteeringStore>();
        lifecycle = &stores.store().attach<LifecycleStore>();
        watch = stores.repositories(u"watch"_qs, {u"p00"_qs});
        if (remote)
            test::GitRepo::existing(watch + u"/p00"_qs).git({"remote", "add", "origin", *remote});
        stores.watch(watch);
        stores.store().scanner()->scan(stores.store().state().discoveredProjects.front()); // the remote into the record
        stores.await(stores.store().cache().refreshCache());
        if (fork)
            steering->sources().setGitHubInventory(
                {InventoryRepo{u"p00"_qs, u"me/p00"_qs, u"https://github.com/me/p00"_qs, false, true, {}, {}}});
    }
    QUuid id() { return stores.store().state().cachedFolders.front().id; }
    QString status() { return stores.store().state().statusLine(); }
};

} // namespace

class ActionsViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The row's context menu shows the entries in order with their checks and disabled
    // entries, and a chosen entry reaches the row actions with its target.
    void rowMenuOnScreen()
    {
        ActionsViewsPortfolio portfolio(u"git@github.com:me/p00.git"_qs, false);
        QTRY_VERIFY(!portfolio.steering->rows().steeringItems().empty());
        const QUuid id = portfolio.id();
        portfolio.stores.await(portfolio.steering->decisions().decide(
            id, PortfolioDecision::Verdict::Stopp, std::nullopt, std::nullopt, PortfolioDecision::Source::User));
        QStringList asked;
        RowHooks hooks;
        hooks.deleteProject = [&asked](const QUuid& which) { asked << u"delete "_qs + RowPayload::ofId(which); };
        hooks.showGoals = [&asked](const QUuid& which) { asked << u"goals "_qs + RowPayload::ofId(which); };
        RowActions::Rows rows;
        rows.local = [id](const QString&) {
            PriorityProject project;
            project.id = id;
            project.name = u"p00"_qs;
            return std::optional(project);
        };
        RowActions actions(portfolio.stores.store(), rows, hooks);
        const Abraeumer::Snapshot running{
            {}, {{1, u"vite"_qs, {5173}, portfolio.watch + u"/p00"_qs, u"p00"_qs}}, {}, {}};
        const std::optional<Abraeumer::Snapshot> runs = running;
        const SteeringItem item = portfolio.steering->rows().steeringItems().front();

        auto window = actionsViewsWindow();
        QMenu menu(window.get());
        RowMenuView::fill(menu, RowMenu::entries({item, portfolio.steering->now(), runs, {u"Supabase"_qs}}), actions);
        QStringList shown;
        for (const QAction* action : menu.actions())
            shown << (action->isSeparator() ? u"-"_qs
                                            : (action->isChecked() ? u"✓ "_qs : QString()) + action->text()
                              + (action->isEnabled() ? QString() : u" [off]"_qs));
        QCOMPARE(shown.mid(2),
                 (QStringList{"Continue", "Park", "✓ Stop", "Merge into … [off]", "-", "Add Goal…", "-",
                              "Stop What’s Running: vite :5173", "-", "View Costs: Supabase…", "-", "Undo Decision",
                              "-", "Delete…"}));
        menu.popup(QPoint(200, 160));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QVERIFY(actionsViewsShot(*window, u"row-menu-1440x900"_qs));
        for (QAction* action : menu.actions())
            if (action->text() == u"Delete…"_qs || action->text() == u"Add Goal…"_qs)
                action->trigger();
        menu.close();
        // A GitHub-only row has no context menu; a project row's pops up.
        RowMenuView::popup(actions, u"me/p00"_qs, QPoint(300, 300), window.get());
        QCOMPARE(window->findChildren<QMenu*>().size(), 1);
        RowMenuView::popup(actions, RowPayload::ofId(id), QPoint(300, 300), window.get());
        QCOMPARE(window->findChildren<QMenu*>().size(), 2);
        QCOMPARE(asked, (QStringList{u"goals "_qs + RowPayload::ofId(id), u"delete "_qs + RowPayload::ofId(id)}));
    }

    // An own fork three commits ahead: the shared delete entry point checks GitHub first, then
    // warns of the commits; it deletes only after the exact name, and the fork on GitHub only
    // while its box stays ticked.
    void deleteAnOwnFork_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::newRow("box ticked: the fork goes too") << true;
        QTest::newRow("box unticked: the fork stays") << false;
    }
    void deleteAnOwnFork()
    {
        QFETCH(bool, ticked);
        test::FakeGh gh;
        gh.answer({"api", "repos/me/p00", "--jq", OwnForkCheck::factsFilter()}, "true\tme\tup/p00\tmain\tmain\n");
        gh.answerPrefix({"api", "repos/up/p00/compare/main...me:main"}, "3\n");
        gh.answerPrefix({"pr", "list", "-R", "up/p00"}, "0\n");
        gh.answerPrefix({"auth", "status"}, "", 0, "  ✓ Token scopes: repo, delete_repo\n");
        gh.answer({"repo", "delete", "me/p00", "--yes"}, "");
        ActionsViewsPortfolio portfolio(u"git@github.com:me/p00.git"_qs, true);
        QVERIFY(DeleteRun::wantsForkCheck(portfolio.stores.store(), portfolio.id()));
        auto window = actionsViewsWindow();

        // Two quick asks: one confirmation.
        DeleteProjectDialog::ask(portfolio.stores.store(), portfolio.id(), window.get());
        DeleteProjectDialog::ask(portfolio.stores.store(), portfolio.id(), window.get());
        QCOMPARE(portfolio.status(), u"Checking on GitHub whether me/p00 is your fork…"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<DeleteProjectDialog*>(), 20000);
        // A second look would run on the I/O pool and open its dialog from a queued call.
        QVERIFY(test::waitForPoolWorkEnded());
        QVERIFY(test::handleQueuedCalls(window.get()));
        QCOMPARE(window->findChildren<DeleteProjectDialog*>().size(), 1);
        QCOMPARE(portfolio.status(), QString());
        auto* dialog = window->findChild<DeleteProjectDialog*>();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCOMPARE(dialog->deleteButton()->text(), u"Delete — Fork with 3 Own Commits"_qs);
        QVERIFY(actionsViewsLabels(*dialog).contains(
            u"Careful: 3 commits on your fork’s main branch that up/p00 does not have — this is lost with the fork."_qs));
        QCOMPARE(QGuiApplication::clipboard()->text(), u"p00"_qs);
        QVERIFY(dialog->forkBox()->isChecked());
        if (ticked)
            QVERIFY(actionsViewsShot(*window, u"delete-own-fork-1440x900"_qs));

        dialog->forkBox()->setChecked(ticked);
        for (const QString& wrong : {u"p0"_qs, u"p00 "_qs, u"P00"_qs}) {
            dialog->nameField()->setText(wrong);
            QVERIFY2(!dialog->deleteButton()->isEnabled(), qPrintable(wrong));
        }
        QVERIFY(QFileInfo::exists(portfolio.watch + u"/p00"_qs));
        QTest::keyClicks(dialog->nameField(), QString()); // focus stays in the field
        dialog->nameField()->setText(u"p00"_qs);
        QVERIFY(dialog->deleteButton()->isEnabled());
        QTest::mouseClick(dialog->deleteButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(portfolio.status().startsWith(u"🗑 p00 deleted"_qs), 20000);
        QVERIFY(!QFileInfo::exists(portfolio.watch + u"/p00"_qs));
        const auto deletes = gh.callsStartingWith({"repo", "delete"});
        if (ticked)
            QCOMPARE(deletes, (QList<QStringList>{{"repo", "delete", "me/p00", "--yes"}}));
        else
            QVERIFY2(deletes.isEmpty(), qPrintable(portfolio.status()));
    }

    // Only a fork with a GitHub remote is checked on GitHub; someone else's repository is named
    // as not the user's, and the first line follows.
    void whatTheDeleteGathers_data()
    {
        QTest::addColumn<std::optional<QString>>("remote");
        QTest::addColumn<bool>("fork");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<QString>("secondLine");
        QTest::newRow("own repository")
            << std::optional<QString>(u"git@github.com:me/p00.git"_qs) << false << false
            << u"The folder goes to the Trash, then the GitHub repo gets deleted — this cannot be undone."_qs
            << u"GitHub: me/p00"_qs;
        QTest::newRow("someone else's, no fork")
            << std::optional<QString>(u"https://github.com/other/p00"_qs) << false << false
            << u"The folder goes to the Trash. The GitHub repo stays — it is not yours (Not yours / forked)."_qs
            << u"GitHub: other/p00"_qs;
        QTest::newRow("a fork") << std::optional<QString>(u"git@github.com:me/p00.git"_qs) << true << true << QString()
                                << QString();
        QTest::newRow("no remote") << std::optional<QString>() << false << false
                                   << u"The folder goes to the Trash (recoverable)."_qs
                                   << u"No GitHub remote — only the folder."_qs;
    }
    void whatTheDeleteGathers()
    {
        QFETCH(std::optional<QString>, remote);
        QFETCH(bool, fork);
        QFETCH(bool, checked);
        QFETCH(QString, firstLine);
        QFETCH(QString, secondLine);
        ActionsViewsPortfolio portfolio(remote, fork);
        QTRY_VERIFY(!portfolio.steering->rows().steeringItems().empty());
        QCOMPARE(DeleteRun::wantsForkCheck(portfolio.stores.store(), portfolio.id()), checked);
        if (checked)
            return;
        const auto input = DeleteRun::input(portfolio.stores.store(), portfolio.id());
        QVERIFY(input);
        const QStringList lines = DeleteWarning::of(*input).lines;
        QCOMPARE(lines.mid(0, 2), (QStringList{firstLine, secondLine}));
        QVERIFY(!DeleteRun::input(portfolio.stores.store(), QUuid::createUuid()));
    }

    // Without a GitHub repository the alert promises nothing about GitHub, and no check runs.
    void deleteWithoutAGitHubRepository()
    {
        test::FakeGh gh;
        ActionsViewsPortfolio portfolio(std::nullopt, false);
        auto window = actionsViewsWindow();
        DeleteProjectDialog::ask(portfolio.stores.store(), portfolio.id(), window.get());
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<DeleteProjectDialog*>(), 20000);
        const QString labels = actionsViewsLabels(*window->findChild<DeleteProjectDialog*>());
        QVERIFY2(
            labels.contains(u"The folder goes to the Trash (recoverable).\nNo GitHub remote — only the folder."_qs),
            qPrintable(labels));
        QVERIFY(!labels.contains(u"GitHub repo gets deleted"_qs));
        QVERIFY(gh.calls().isEmpty());
        QVERIFY(actionsViewsShot(*window, u"delete-no-github-1440x900"_qs));
        window->findChild<DeleteProjectDialog*>()->reject();
    }

    // A GitHub-only repository: archiving asks plainly, deleting needs the repository's name.
    void remoteConfirmations()
    {
        test::FakeGh gh;
        gh.answerPrefix({"auth", "status"}, "", 0, "  ✓ Token scopes: repo, delete_repo\n");
        gh.answerPrefix({"repo", "delete"}, "");
        gh.answerPrefix({"repo", "archive"}, "");
        gh.answerPrefix({"repo", "list"}, "[]");
        gh.answerPrefix({"api"}, "[]");
        ActionsViewsPortfolio portfolio(std::nullopt, false);
        auto window = actionsViewsWindow();
        GitHubRepo alpha;
        alpha.name = u"Alpha"_qs;
        alpha.slug = u"owner/Alpha"_qs;

        auto* remove = qobject_cast<RemoteDeleteDialog*>(
            RemoteConfirmations::askDelete(*portfolio.lifecycle, alpha, window.get()));
        QVERIFY(remove);
        QVERIFY(QTest::qWaitForWindowExposed(remove));
        for (const QString& wrong : {u"alpha"_qs, u"owner/Alpha"_qs}) {
            remove->nameField()->setText(wrong);
            QVERIFY(!remove->deleteButton()->isEnabled());
        }
        QVERIFY(actionsViewsShot(*window, u"remote-delete-1440x900"_qs));
        // Return before the name is typed deletes nothing and keeps the dialog open.
        QTest::keyClick(remove->nameField(), Qt::Key_Return);
        QVERIFY(remove->isVisible());
        // Return after the name confirms, as in the local delete dialog.
        remove->nameField()->setText(u"Alpha"_qs);
        QTest::keyClick(remove->nameField(), Qt::Key_Return);
        QVERIFY(!remove->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!gh.callsStartingWith({"repo", "delete"}).isEmpty(), 20000);
        QCOMPARE(gh.callsStartingWith({"repo", "delete"}).front(),
                 (QStringList{"repo", "delete", "owner/Alpha", "--yes"}));

        // Cancel archives nothing; "Archive" archives that one repository.
        auto* cancelled = qobject_cast<QMessageBox*>(
            RemoteConfirmations::askArchive(*portfolio.lifecycle, alpha, window.get()));
        QVERIFY(cancelled);
        QCOMPARE(cancelled->text(), u"Archive “owner/Alpha” on GitHub?"_qs);
        cancelled->button(QMessageBox::Cancel)->click();
        auto* archive = qobject_cast<QMessageBox*>(
            RemoteConfirmations::askArchive(*portfolio.lifecycle, alpha, window.get()));
        QVERIFY(QTest::qWaitForWindowExposed(archive));
        QVERIFY(actionsViewsShot(*window, u"remote-archive-1440x900"_qs));
        QPushButton* yes = nullptr;
        for (QAbstractButton* button : archive->buttons())
            if (button->text() == u"Archive"_qs)
                yes = qobject_cast<QPushButton*>(button);
        QVERIFY(yes);
        yes->click();
        QTRY_VERIFY_WITH_TIMEOUT(!gh.callsStartingWith({"repo", "archive"}).isEmpty(), 20000);
        QCOMPARE(gh.callsStartingWith({"repo", "archive"}).size(), 1);
        QCOMPARE(gh.callsStartingWith({"repo", "archive"}).front().mid(0, 3),
                 (QStringList{"repo", "archive", "owner/Alpha"}));
    }

    // The bar counts the GitHub-only rows and offers to archive the proposed ones.
    void remoteBar()
    {
        ActionsViewsPortfolio portfolio(std::nullopt, false);
        auto window = actionsViewsWindow();
        auto* layout = new QVBoxLayout(window.get());
        auto* bar = new RemoteBar(*portfolio.lifecycle, *portfolio.lifecycle, window.get());
        layout->addWidget(bar);
        layout->addStretch();
        const QDateTime now = QDateTime::currentDateTimeUtc();
        std::vector<GitHubRepo> repos;
        for (const auto& [name, days] : {std::pair{"old", 400}, {"fresh", 3}, {"older", 800}}) {
            GitHubRepo repo;
            repo.name = QString::fromLatin1(name);
            repo.slug = u"me/"_qs + repo.name;
            repo.pushedAt = now.addDays(-days);
            repo.openWork = RepoOpenWork{};
            repos.push_back(repo);
        }
        bar->setRepos({}, now);
        QVERIFY(!bar->isVisibleTo(window.get()));
        bar->setRepos({repos[1]}, now);
        QCOMPARE(bar->text(), u"Only on GitHub: 1 repos · 0 proposed for archiving"_qs);
        QVERIFY(!bar->archiveAllButton()->isVisibleTo(window.get()));
        bar->setRepos(repos, now);
        QVERIFY(bar->isVisibleTo(window.get()));
        QCOMPARE(bar->text(), u"Only on GitHub: 3 repos · 2 proposed for archiving"_qs);
        QCOMPARE(bar->archiveAllButton()->text(), u"Archive All 2 on GitHub…"_qs);
        QVERIFY(actionsViewsShot(*window, u"remote-bar-1440x900"_qs));
        bar->archiveAllButton()->click();
        QTRY_VERIFY(window->findChild<QMessageBox*>());
        auto* box = window->findChild<QMessageBox*>();
        QCOMPARE(box->text(), u"Archive 2 repos on GitHub?"_qs);
        QVERIFY(box->informativeText().startsWith(u"me/old, me/older\n\n"_qs));
        box->button(QMessageBox::Cancel)->click();
    }
};

TAVRIN_TEST(ActionsViewsTest)
#include "ActionsViewsTest.moc"
