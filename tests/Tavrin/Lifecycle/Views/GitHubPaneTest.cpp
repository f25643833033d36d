/*
 * Drives the GitHub settings pane against a scripted gh and a store fixture, then reads the
 * outcome from the store's state, the configuration on disk, the pane's widgets and the list of gh
 * calls. Where a test reaches gh, the answers are scripted first, then the store is built and the
 * lifecycle store attached, and the pane comes last, because showing or using the pane can start
 * gh calls at once. Names flow from gh or the keyboard into the configuration and from there into
 * the listing calls of the inventory. Checks that something does not happen first wait for the
 * background work to end, since they would otherwise pass too early.
 */
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/Lifecycle/GitHubInventory.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/Lifecycle/Views/GitHubPane.h"
#include "Tavrin/MainWindow/MainRoute.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "tests/support/FakeGh.h"
#include "tests/support/FindButton.h"
#include "tests/support/NamedControl.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

using namespace tavrin;
using test::StoreFixture;

namespace {

// The room the detail column of the smallest main window (1100×700) leaves a page beside its
// vertical scroll bar.
constexpr int gitHubNarrowestColumn = 319;

} // namespace

// The GitHub section of the settings: its fields, and loading the inventory.
class GitHubPaneTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Without a name, the pane takes the one gh is signed in with: GitHub's answer, else, where
    // GitHub does not answer, the account gh's status shows; gh signed out, or answering what is
    // no GitHub name, leaves the field empty.
    void anEmptyNameIsTakenFromGh_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("statusError");
        QTest::addColumn<QString>("taken");
        const QString signedInStatus =
            "github.com\n  ✓ Logged in to github.com account octo-dev (keyring)\n  - Active account: true\n";
        // The answer ends in a line break and the expected name does not, so this row also covers
        // the trimming.
        QTest::newRow("signed in") << "octo-dev\n"
                                   << 0 << ""
                                   << ""
                                   << "octo-dev";
        QTest::newRow("signed out") << "" << 1 << ""
                                    << "You are not logged into any GitHub hosts. To log in, run: gh auth login\n"
                                    << "";
        // gh exits with 0 here, so success alone does not decide: the text itself must have the
        // form of a GitHub name.
        QTest::newRow("no GitHub name") << "--flag; rm -rf x\n"
                                        << 0 << ""
                                        << ""
                                        << "";
        // The user query fails with exit code 1, and the name has to come from "account octo-dev"
        // on the status's standard output.
        QTest::newRow("GitHub unreachable, the status names the account") << "" << 1 << signedInStatus << ""
                                                                          << "octo-dev";
        // Differs from the row before in two ways: the name follows "as" instead of "account", and
        // the text arrives on the other stream. Both forms must be understood.
        QTest::newRow("GitHub unreachable, gh 2.23's status on standard error")
            << "" << 1 << ""
            << "github.com\n  ✓ Logged in to github.com as octo-dev (/home/u/.config/gh/hosts.yml)\n"
            << "octo-dev";
        // The text names an account and even calls it active, but the login failed, so the name
        // must not be taken from it.
        QTest::newRow("GitHub unreachable, the account failed")
            << "" << 1 << ""
            << "github.com\n  X Failed to log in to github.com account octo-dev (keyring)\n  - Active account: true\n"
            << "";
    }
    void anEmptyNameIsTakenFromGh()
    {
        QFETCH(QString, answer);
        QFETCH(int, exitCode);
        QFETCH(QString, status);
        QFETCH(QString, statusError);
        QFETCH(QString, taken);
        test::FakeGh gh;
        gh.answer({"api", "user", "--jq", ".login"}, answer, exitCode, exitCode == 0 ? QString() : "not logged in");
        // Gives the fake status the exit code that fits its text. The comparison is
        // case-sensitive: "You are not logged into" and "Failed to log in" do not contain "Logged
        // in", so those rows exit with 1, while the row with the name on standard error exits with
        // 0.
        const bool statusSignedIn = !status.isEmpty() || statusError.contains("Logged in");
        gh.answer({"auth", "status", "--hostname", "github.com"}, status, statusSignedIn ? 0 : 1, statusError);
        // A name in the configuration can set off listing calls, as the typing test below shows,
        // so these get an answer too.
        gh.answerPrefix({"api", "graphql"}, "");
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        store.attach<LifecycleStore>();
        GitHubPane pane(store, 300);
        pane.show();
        // Waiting for the call itself comes first: before it is made the pool may be idle, and the
        // next wait would end before gh was asked. The rows that expect an empty name would then
        // pass without proving anything.
        QTRY_COMPARE(gh.callsStartingWith({"api", "user"}).size(), 1);
        QVERIFY(test::waitForPoolWorkEnded()); // gh's answers have come back
        QCOMPARE(store.state().config.githubUsername, taken);
        QTRY_COMPARE(test::namedControl<QLineEdit>(pane, "Username")->text(), taken);
        QCOMPARE(WibbeltConfig::load().githubUsername, taken);
    }

    // A name the user typed is never replaced by gh's.
    void aTypedNameStays()
    {
        test::FakeGh gh;
        gh.answer({"api", "user", "--jq", ".login"}, "octo-dev\n");
        gh.answerPrefix({"api", "graphql"}, "");
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        // The name is in the configuration before the pane exists, so the pane finds it filled
        // when it is shown.
        store.changeConfig([](WibbeltConfig& config) { config.githubUsername = "ada"; });
        LifecycleStore& lifecycle = store.attach<LifecycleStore>();
        GitHubPane pane(store, 300);
        pane.show();
        // Runs the lookup to its end, so that the missing call below means gh was not asked, not
        // that it was not asked yet.
        QCoro::waitFor(lifecycle.learnGitHubName());
        QCOMPARE(store.state().config.githubUsername, QStringLiteral("ada"));
        QVERIFY(gh.callsStartingWith({"api", "user"}).isEmpty());
    }

    // Typing loads the inventory once, under the names as they stand after the last keystroke.
    void githubFieldsSaveAndLoadOnceAfterTyping()
    {
        test::FakeGh gh;
        gh.answerPrefix({"api", "graphql"}, "");
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        store.attach<LifecycleStore>();
        GitHubPane pane(store, 300);
        QLineEdit* user = test::namedControl<QLineEdit>(pane, "Username");
        QLineEdit* orgs = test::namedControl<QLineEdit>(pane, "Organizations");
        QTest::keyClicks(user, " ada ");
        QTest::keyClicks(orgs, " acme , ,Tools,ACME");
        QCOMPARE(WibbeltConfig::load().githubUsername, QStringLiteral(" ada "));
        // Split at the commas, the text gives " acme ", " ", "Tools" and "ACME". Trimming makes
        // the second one empty and it is dropped; "ACME" repeats "acme" in another case, and the
        // first spelling stays. The user name, in contrast, is saved with its spaces.
        QCOMPARE(WibbeltConfig::load().githubOrgs, QStringList({"acme", "Tools"}));
        QCOMPARE(orgs->text(), QStringLiteral(" acme , ,Tools,ACME")); // what is typed stays while it means the list
        QTRY_COMPARE(gh.callsStartingWith({"api", "graphql"}).size(), 3); // one load: ada, acme, Tools
        const QStringList owners = {"ada", "acme", "Tools"};
        // The calls go out in a fixed order, the user first and then the organizations as listed.
        // The user is asked for as "ada", although " ada " is what was saved.
        for (qsizetype i = 0; i < owners.size(); ++i)
            QCOMPARE(gh.callsStartingWith({"api", "graphql"}).at(i), GitHubInventory::listingArguments(owners[i]));
        // The third call being recorded does not mean that the load has ended, so the end is
        // awaited before watching for a second one.
        QTRY_VERIFY(!store.slice<LifecycleStore>().state().inventoryLoading);
        // A second load would follow the end of the first; nothing marks that none will.
        QVERIFY(!QTest::qWaitFor([&gh] { return gh.callsStartingWith({"api", "graphql"}).size() > 3; }, 150));

        QStringList texts;
        for (const QLabel* label : pane.findChildren<QLabel*>())
            texts << label->text();
        // The fake answered every listing with empty output, which does not count as a loaded
        // inventory: the label stays and the button to the list stays hidden.
        QVERIFY(texts.contains("Not loaded yet"));
        QVERIFY(!test::namedControl<QPushButton>(pane, "Show in Project List")->isVisibleTo(&pane));

        // A change made elsewhere replaces the field.
        store.changeConfig([](WibbeltConfig& config) { config.githubOrgs = {"zeta"}; });
        // Compared without waiting: the field follows within the change itself. "zeta" is a
        // different list from the typed one, so the typed text gives way.
        QCOMPARE(orgs->text(), QStringLiteral("zeta"));
        QVERIFY(!test::screenshot(pane, "settings-github", QSize(700, 0)).isNull());
    }

    // Follows the pane through one load: the button gives way to the progress mark, then comes
    // back together with the second button and the counts.
    void loadNowFollowsTheLoad()
    {
        test::FakeGh gh;
        const QByteArray repo =
            QJsonDocument(QJsonObject{{"name", "tool"},
                                      {"nameWithOwner", "ada/tool"},
                                      {"url", "https://github.com/ada/tool"},
                                      {"isFork", false},
                                      {"pullRequests", QJsonObject{{"totalCount", 0}, {"nodes", QJsonArray{}}}},
                                      {"issues", QJsonObject{{"totalCount", 0}, {"nodes", QJsonArray{}}}}})
                .toJson(QJsonDocument::Compact);
        // The half second keeps the load running while the checks right after the click look at
        // the pane in its loading state.
        gh.addRule({{"prefix", QJsonArray{"api", "graphql"}}, {"sleep", 0.5}, {"stdout", QString::fromUtf8(repo)}});
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        store.changeConfig([](WibbeltConfig& config) { config.githubUsername = "ada"; });
        store.attach<LifecycleStore>();
        GitHubPane pane(store);
        QPushButton* load = test::namedControl<QPushButton>(pane, "Load Now");
        QPushButton* show = test::namedControl<QPushButton>(pane, "Show in Project List");
        load->click();
        QVERIFY(!load->isVisibleTo(&pane)); // only the progress shows while it loads
        QVERIFY(!load->isEnabled());
        QVERIFY(pane.findChild<BusyMark*>()->isVisibleTo(&pane));
        // The pane itself is not shown, so visibility is asked relative to it; isVisible() would
        // be false for its children throughout.
        QTRY_VERIFY_WITH_TIMEOUT(load->isVisibleTo(&pane), 10000);
        QVERIFY(load->isEnabled());
        QVERIFY(show->isVisibleTo(&pane));
        QStringList texts;
        for (const QLabel* label : pane.findChildren<QLabel*>())
            texts << label->text();
        // The fixture holds no project for ada/tool, so the one listed repository is also the one
        // counted as not here.
        QVERIFY2(std::any_of(texts.begin(), texts.end(),
                             [](const QString& t) { return t.startsWith("1 repos · 1 of them not on this "); }),
                 qPrintable(texts.join(" | ")));
        // Both buttons side by side still fit the smallest window.
        QVERIFY2(pane.minimumSizeHint().width() <= gitHubNarrowestColumn,
                 qPrintable(QString::number(pane.minimumSizeHint().width())));
    }

    // "Show in Project List" drops the list's search, slice and verdict and opens All on every source.
    void showInProjectListOpensEverything()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        MainRegistry registry(store);
        MainWindow::use(registry);
        store.attach<LifecycleStore>();
        // Each of the four values differs from the one expected after the click, so a value the
        // button left alone would fail its check.
        store.set(
            &StoreState::mainTable,
            MainTableRequest{SteeringFilter::Klar, u"atlas"_qs, SourceFilter::Local, PortfolioDecision::Verdict::Park});
        store.set(&StoreState::mainList, MainList::Einstellungen);
        GitHubPane pane(store);
        QPushButton* show = test::findButton(pane, u"Show in Project List"_qs);
        QVERIFY(!test::findButton(pane, u"Load Now"_qs)->icon().isNull());
        show->click();
        const MainTableRequest table = store.state().mainTable;
        QCOMPARE(table.source, SourceFilter::All);
        QCOMPARE(table.search, QString());
        QCOMPARE(table.steering, SteeringFilter::None);
        QCOMPARE(table.verdict, std::optional<PortfolioDecision::Verdict>());
        QCOMPARE(store.state().mainList, MainList::Alle);
        QCOMPARE(store.state().mainSelection, std::optional<QString>(MainRoute::of(RouteKind::Table)));
        // Ends the use of the registry before it goes out of scope, as it is a local of this test.
        MainWindow::release();
    }
};

// The test class is declared in a .cpp file, so the moc output for it has to be included after the
// class.
TAVRIN_TEST(GitHubPaneTest)

#include "GitHubPaneTest.moc"
