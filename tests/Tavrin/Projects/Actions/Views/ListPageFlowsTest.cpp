/*
 * Drives the real list page against fake back ends and checks what the user would see. Each test
 * fills the stores from an AnalysisFixture, waits until they hold the expected rows, and then
 * shows the page and works its menu, toolbar or bar. Results arrive through the event loop, so the
 * checks that follow an action mostly poll with QTRY macros. Screenshots are taken from the screen
 * along the way and saved under the build directory.
 */
#include "tests/support/analysis/AnalysisFixture.h"

#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Projects/Views/ProjectListToolbar.h"
#include "Tavrin/Projects/Views/ProjectListView.h"
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "Tavrin/Projects/Views/ProjectTableView.h"
#include "Tavrin/Projects/Views/RemoteBar.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/support/FakeGh.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/screen/XScreen.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;

namespace {

// Chooses `title` in the row's context menu once it is up, after a picture of the page with it.
void listPageChoose(ProjectListView& page, int row, const QString& title, const QString& shot, QStringList& shown)
{
    // The timer is armed before the menu is requested because the caller reads `shown` straight
    // after this function, so the choice has to happen while the emit below is still running.
    // `shown` is captured by reference and must outlive the callback; with `page` as context, the
    // callback is dropped if the page goes first.
    QTimer::singleShot(300, &page, [&page, title, shot, &shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu up, `shown` stays empty and the caller's check on it fails.
        if (!menu)
            return;
        // A popup menu is a window of its own, so rendering the page widget would miss it.
        // Grabbing the page's frame rectangle from the screen catches both.
        const QRect frame = page.frameGeometry();
        QDir().mkpath(test::buildDir() + u"/screenshots"_qs);
        QGuiApplication::primaryScreen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(test::buildDir() + u"/screenshots/"_qs + shot + u".png"_qs);
        // The loop runs on after the match, so `shown` holds every entry and a failure message can
        // list the whole menu.
        for (QAction* action : menu->actions()) {
            shown << action->text();
            if (action->text() == title)
                action->trigger();
        }
        // Triggering an action from code does not close its menu, so it is closed here.
        menu->close();
    });
    ProjectTableView& table = page.table();
    // The request is emitted directly instead of through a simulated right click; the position is
    // the middle of the row's cell in column 1.
    Q_EMIT table.customContextMenuRequested(table.visualRect(table.model()->index(row, 1)).center());
}

} // namespace

// The project list page with the row actions: "Park" from a row's menu decides, and "Select"
// then "Deep Analysis (3)" runs the batch of the three rows left through the provider.
class ListPageFlowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parkThenSelectAndDeepAnalysis()
    {
        test::AnalysisFixture fixture(4);
        SteeringStore& steering = fixture.store().attach<SteeringStore>();
        fixture.store().attach<LifecycleStore>();
        QTRY_COMPARE(steering.rows().steeringItems().size(), std::size_t(4));
        MainTableRequest request;
        ProjectListView page(fixture.store(), request);
        page.setGeometry(0, 0, 1440, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTRY_COMPARE(page.table().tableModel().size(), 4);
        QVERIFY(page.remoteBar() && !page.remoteBar()->isVisibleTo(&page)); // nothing only on GitHub

        // Read before the menu is used, since row 0 is a different project once this one has left
        // the list.
        const QString name = page.table().tableModel().rowAt(0).name();
        QStringList shown;
        listPageChoose(page, 0, u"Park"_qs, u"list-page-row-menu-1440x900"_qs, shown);
        QVERIFY2(shown.contains(u"Park"_qs), qPrintable(shown.join(u" | "_qs)));
        // False while the project is missing or still undecided, so it can be polled until the
        // decision arrives.
        const auto parked = [&] {
            for (const SteeringItem& item : steering.rows().steeringItems())
                if (item.name == name)
                    return item.decision && item.decision->verdict == PortfolioDecision::Verdict::Park;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(parked(), 20000);
        QTRY_COMPARE(page.table().tableModel().size(), 3); // a parked project leaves the list

        // One answer per remaining row, queued before the click that starts the batch: reports 60,
        // 61 and 62.
        for (int i = 0; i < 3; ++i)
            fixture.fake().answerAnalyze(test::deepReport(60 + i));
        QToolButton* select = page.toolbar().button(u"Select"_qs);
        QVERIFY(select);
        select->click();
        // The count in the button's text shows that the parked project is not selected: 4 rows
        // less 1 is 3.
        QTRY_VERIFY(page.toolbar().button(u"Deep Analysis (3)"_qs));
        page.toolbar().button(u"Deep Analysis (3)"_qs)->click();
        // The calls are counted only once the batch has finished; earlier, some could still be
        // outstanding.
        fixture.waitIdle();
        QCOMPARE(fixture.fake().calls().size(), std::size_t(3));
        QCOMPARE(fixture.store().state().statusLine(), u"✅ Deep analysis done: 3 projects"_qs);
    }

    // With the source on All, the repositories only on GitHub join the rows and their bar counts
    // them; the archive-all button asks first. Looked at at 1440x900 and at the window's minimum.
    void gitHubOnlyRowsAndTheirBar()
    {
        // Declared before the fixture, so it is destroyed after the stores that use it.
        test::FakeGh gh;
        // Both dates are relative to now, so the test does not age. Of the two, only the
        // repository last pushed 400 days ago is expected to be proposed for archiving.
        const QString old = QDateTime::currentDateTimeUtc().addDays(-400).toString(Qt::ISODate);
        const QString fresh = QDateTime::currentDateTimeUtc().addDays(-2).toString(Qt::ISODate);
        const QJsonObject none{{u"totalCount"_qs, 0}, {u"nodes"_qs, QJsonArray()}};
        // The listing is one compact JSON object per line, each ended by a newline.
        QByteArray listing;
        for (const auto& [name, pushed] : {std::pair{u"old-tool"_qs, old}, {u"fresh-tool"_qs, fresh}})
            listing += QJsonDocument(QJsonObject{{u"name"_qs, name},
                                                 {u"nameWithOwner"_qs, QString(u"me/"_qs + name)},
                                                 {u"url"_qs, QString(u"https://github.com/me/"_qs + name)},
                                                 {u"pushedAt"_qs, pushed},
                                                 {u"pullRequests"_qs, none},
                                                 {u"issues"_qs, none}})
                           .toJson(QJsonDocument::Compact)
                + '\n';
        // Only the first five arguments have to match for this answer to be given.
        gh.answerPrefix(GitHubInventory::listingArguments(u"me"_qs).mid(0, 5), QString::fromUtf8(listing));
        test::AnalysisFixture fixture(2);
        fixture.store().changeConfig([](WibbeltConfig& config) { config.githubUsername = u"me"_qs; });
        fixture.store().attach<SteeringStore>();
        LifecycleStore& lifecycle = fixture.store().attach<LifecycleStore>();
        fixture.await(lifecycle.refreshGitHubInventory(true));
        QCOMPARE(lifecycle.remoteOnlyRepos().size(), std::size_t(2));

        MainTableRequest request;
        request.source = SourceFilter::All;
        ProjectListView page(fixture.store(), request);
        page.setGeometry(0, 0, 1440, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Two local projects plus the two repositories only on GitHub.
        QTRY_COMPARE(page.table().tableModel().size(), 4);
        QVERIFY(page.remoteBar()->isVisibleTo(&page));
        QCOMPARE(page.remoteBar()->text(), u"Only on GitHub: 2 repos · 1 proposed for archiving"_qs);
        QCOMPARE(page.remoteBar()->archiveAllButton()->text(), u"Archive All 1 on GitHub…"_qs);
        for (const auto& [size, name] : {std::pair{QSize(1440, 900), u"list-page-github-only-1440x900"_qs},
                                         {QSize(1100, 700), u"list-page-github-only-1100x700"_qs}}) {
            page.resize(size);
            // Draws the page at its new size before the grab, which would otherwise risk catching
            // the old layout.
            test::xscreen::drawNow(page);
            const QRect frame = page.frameGeometry();
            QVERIFY(QGuiApplication::primaryScreen()
                        ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                        .save(test::buildDir() + u"/screenshots/"_qs + name + u".png"_qs));
        }
        page.remoteBar()->archiveAllButton()->click();
        QTRY_VERIFY(page.findChild<QMessageBox*>());
        QCOMPARE(page.findChild<QMessageBox*>()->text(), u"Archive 1 repos on GitHub?"_qs);
        // Cancelling must leave GitHub untouched, so no archive call may have been recorded.
        page.findChild<QMessageBox*>()->button(QMessageBox::Cancel)->click();
        QVERIFY(gh.callsStartingWith({"repo", "archive"}).isEmpty());
    }
};

TAVRIN_TEST(ListPageFlowsTest)
#include "ListPageFlowsTest.moc"
