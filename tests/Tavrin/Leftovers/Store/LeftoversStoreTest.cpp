/*
 * Runs the leftovers store on the Retired project and checks what changes in files, in the
 * recorded revocations, in the configuration and in the status line. Most tests take a package
 * from the fixture, await cleanAttachments or adviseAttachments through QCoro::waitFor, and then
 * read the results. A clean-up touches only items whose ids are passed along, while an adviser
 * call only returns text and leaves the settings file alone. A fake provider supplies the answers
 * and records the calls, so a test can tell a call that failed from one that was never made.
 */
#include "tests/Tavrin/Leftovers/Store/RetiredProject.h"

#include "Tavrin/Hygiene/FlatpakOverrides.h"

#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <unistd.h>

using namespace tavrin;
using namespace tavrin::ProjectAttachments;
using Operation = test::FakeAIProvider::Operation;

using test::Retired;

// The store side of a retired project's attachments: the clean-up through each engine with one
// status line, the adviser call and when it is not made, and the adviser switch per folder.
class LeftoversStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanUpRemovesRulesAndRevokesPermissions()
    {
        Retired r;
        const Package package = r.package();
        // Two local rules and three permissions, in this order; the adviser tests rely on it for
        // p1 and p3.
        QCOMPARE(package.items.size(), std::size_t(5));
        QCoro::waitFor(r.leftovers->cleanAttachments(package, Retired::all(package)));
        // Of the three permissions asked for, the fixture refuses the microphone: 3 - 1 = 2 are
        // counted as revoked and 1 is reported under the app's name.
        QCOMPARE(r.status(),
                 u"alpha: 2 rules removed (Undo under Agent Permissions) · 2 permissions revoked · could "
                 u"not do: Alpha: 1 permission(s)"_qs);
        // All services of an app go into one revoke call, not one call each.
        QCOMPARE(r.revoked,
                 QStringList{u"org.alpha:kTCCServiceCamera,kTCCServiceMicrophone,kTCCServiceScreenCapture"_qs});
        QVERIFY(!test::readFile(r.local).contains("Bash(ls)"));
        // The rescan shows the file without its rules and the removal to undo.
        QVERIFY(std::ranges::all_of(r.hygiene->state().agentRights->sources,
                                    [](const AgentRights::Source& source) { return source.rules.empty(); }));
        // Both rules came out in a single change of the file, so there is one removal to undo, not
        // two.
        QCOMPARE(r.hygiene->state().removals.size(), std::size_t(1));

        // The same rules again: the engine finds none of them and says so; the rest goes on.
        r.refused.clear();
        // The package is from before the first clean-up, so its rules are already out of the file.
        // With nothing refused any more, all three permissions count as revoked: a failed part
        // does not hold back the others.
        QCoro::waitFor(r.leftovers->cleanAttachments(package, Retired::all(package)));
        QCOMPARE(r.status(), u"alpha: 3 permissions revoked · could not do: rules (unchanged)"_qs);
    }

    // With the real revoke, what the user's Flatpak override grants is taken out of it and
    // counted; what a database this program only reads grants is not.
    void cleanUpCountsOnlyWhatWasTakenBack()
    {
        Retired r;
        // Replaces the recording revoke of the fixture, so r.revoked stays empty here and the
        // override file itself is the evidence.
        r.hygiene->peers().revoke = HygienePeers::defaultRevoke;
        const QString overrides = FlatpakOverrides::userFolder(r.home.path());
        test::writeFile(overrides + u"/org.alpha"_qs, "[Context]\ndevices=all;\nsockets=pulseaudio;wayland;\n");
        // Read from the file just written, so the package holds the permissions that the override
        // really grants. The screen capture added next stands in no override and becomes the one
        // that could not be taken back.
        std::vector<Freigaben::Grant> grants = *FlatpakOverrides::read(overrides, false);
        grants.push_back({.service = u"kTCCServiceScreenCapture"_qs, .client = u"org.alpha"_qs});
        const Package package = r.package(false, grants);
        QCoro::waitFor(r.leftovers->cleanAttachments(package, Retired::all(package)));
        QCOMPARE(r.status(),
                 u"alpha: 2 rules removed (Undo under Agent Permissions) · 2 permissions revoked · could "
                 u"not do: Alpha: 1 permission(s)"_qs);
        // The devices line disappears as a whole because its only value was taken out, while
        // sockets loses pulseaudio and keeps wayland, which no permission in the package asked to
        // remove.
        QCOMPARE(test::readFile(overrides + u"/org.alpha"_qs), QByteArray("[Context]\nsockets=wayland;\n"));
    }

    // The settings file is replaced by a new one; a hard link of it keeps the rules, and the
    // status line says so.
    void aHardLinkedSettingsFileIsNamedInTheStatus()
    {
        Retired r;
        const QString other = r.project + u"/settings-kept.json"_qs;
        // The link is made before the clean-up, while both names still lead to the same file. It
        // lies in the same temporary home, since a hard link cannot cross file systems.
        QCOMPARE(::link(QFile::encodeName(r.local).constData(), QFile::encodeName(other).constData()), 0);
        const Package package = r.package();
        QCoro::waitFor(r.leftovers->cleanAttachments(package, Retired::all(package)));
        QCOMPARE(r.status(),
                 u"alpha: 2 rules removed (Undo under Agent Permissions) · 1 other name of the settings file (a hard "
                 u"link) still holds the rules · 2 permissions revoked · could not do: Alpha: 1 permission(s)"_qs);
        QVERIFY(test::readFile(other).contains("Bash(ls)"));
    }

    void nothingTickedChangesNothing()
    {
        Retired r;
        const Package package = r.package();
        const QByteArray before = test::readFile(r.local);
        // The package is full but the set of chosen ids is empty: the ids decide, not the ticks in
        // the package. The run still ends with a status line.
        QCoro::waitFor(r.leftovers->cleanAttachments(package, {}));
        QCOMPARE(r.status(), u"alpha: nothing changed"_qs);
        QCOMPARE(test::readFile(r.local), before);
        QVERIFY(r.revoked.isEmpty());
    }

    void adviserAnswersAndMovesNothingItself()
    {
        Retired r;
        auto provider = std::make_shared<test::FakeAIProvider>();
        r.fixture.store().setAIProvider(provider);
        // The answer has prose in front of its JSON and covers two of the five items. p1 and p3
        // count from one, so they mean items[0] and items[2]; the items without an answer get no
        // entry, hence a size of 2.
        provider->answerText(Operation::Complete,
                             u"Here: {\"p1\": {\"advice\": \"weg\", \"why\": \"risky\"}, \"p3\": {\"advice\": "
                             u"\"behalten\", \"why\": \"the product needs it\"}}"_qs);
        const Package package = r.package();
        const QByteArray before = test::readFile(r.local);
        std::optional<LeftoversStore::Advised> advised;
        // The lambda is a coroutine that reaches its captures through the lambda object. That
        // temporary lives to the end of the whole statement, and waitFor returns before then, so
        // the captures stay valid across co_await.
        QCoro::waitFor([&]() -> QCoro::Task<> {
            const QString day = u"Mar 5, 2026"_qs;
            advised = co_await r.leftovers->adviseAttachments(package, day);
        }());
        QVERIFY(advised);
        QCOMPARE(advised->advice.size(), 2);
        QVERIFY(advised->advice.value(package.items[0].id).advice == CleanupAdvisor::Advice::weg);
        QCOMPARE(advised->advice.value(package.items[2].id).why, u"the product needs it"_qs);
        QVERIFY(advised->sent.startsWith(
            u"Project: alpha · verdict Stop · origin own\nLast commit: Mar 5, 2026\np1 · "_qs));
        const std::vector<test::FakeAIProvider::Call> calls = provider->calls();
        QCOMPARE(calls.size(), std::size_t(1));
        // What the result reports as sent is the same text that the provider's prompt was built
        // from, so a user who is shown it sees what left the program.
        QCOMPARE(calls.front().input, CleanupAdvisor::prompt(advised->sent));
        QCOMPARE(test::readFile(r.local), before);
    }

    void adviserStaysQuiet_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("off for the folder") << u"off"_qs;
        QTest::newRow("nothing cleanable") << u"nothing"_qs;
        QTest::newRow("no provider") << u"provider"_qs;
        QTest::newRow("an answer without advice") << u"answer"_qs;
        QTest::newRow("the call fails") << u"fails"_qs;
    }
    // An empty result has two origins: no call was made, or a call brought nothing usable. The
    // number of calls at the end tells them apart.
    void adviserStaysQuiet()
    {
        QFETCH(QString, why);
        Retired r;
        auto provider = std::make_shared<test::FakeAIProvider>();
        r.fixture.store().setAIProvider(why == u"provider"_qs ? nullptr : provider);
        if (why == u"answer"_qs)
            provider->answerText(Operation::Complete, u"I would keep all of it."_qs);
        if (why == u"fails"_qs)
            provider->fail(Operation::Complete, std::make_exception_ptr(std::runtime_error("back end down")));
        Package package = r.package();
        if (why == u"off"_qs) {
            // The watched folder is "w", the parent of "w/alpha", so the switch reaches a project
            // through the folder that contains it. The folder must be in the configuration first,
            // because setAdvisor finds it there by its id.
            WatchFolder folder = WatchFolder::create(r.home.filePath(u"w"_qs));
            r.fixture.store().changeConfig([&](WibbeltConfig& config) { config.watchedFolders = {folder}; });
            r.leftovers->setAdvisor(folder.id, false);
        }
        // Only items that a clean-up may touch are worth a question; with these removed there is
        // nothing to ask.
        if (why == u"nothing"_qs)
            std::erase_if(package.items, [](const Item& item) { return cleanable(item); });
        std::optional<LeftoversStore::Advised> advised;
        QCoro::waitFor([&]() -> QCoro::Task<> { advised = co_await r.leftovers->adviseAttachments(package, {}); }());
        QVERIFY(!advised);
        // A failing provider is caught inside the store: the awaiting test gets an empty result,
        // not an exception.
        const bool asked = why == u"answer"_qs || why == u"fails"_qs;
        QCOMPARE(provider->calls().size(), std::size_t(asked ? 1 : 0));
    }

    void adviserSwitchIsSavedPerFolder()
    {
        Retired r;
        const WatchFolder folder = WatchFolder::create(r.home.filePath(u"w"_qs));
        r.fixture.store().changeConfig([&](WibbeltConfig& config) { config.watchedFolders = {folder}; });
        // An id that matches no folder changes nothing, not even the folder that is there.
        r.leftovers->setAdvisor(QUuid::createUuid(), false);
        QCOMPARE(r.fixture.store().state().config.watchedFolders.front().advisorOff, std::optional<bool>());
        QVERIFY(r.leftovers->advisorAllowed(r.project));
        r.leftovers->setAdvisor(folder.id, false);
        QCOMPARE(r.fixture.store().state().config.watchedFolders.front().advisorOff, std::optional(true));
        QVERIFY(!r.leftovers->advisorAllowed(r.project));
        r.leftovers->setAdvisor(folder.id, true);
        // Switching on again clears the value and does not store false, so "on" has one stored
        // form, the same as in a folder that was never switched.
        QCOMPARE(r.fixture.store().state().config.watchedFolders.front().advisorOff, std::optional<bool>());
        QVERIFY(r.leftovers->advisorAllowed(r.project));
    }

    // The package follows the slices' reports: the local rules of the folder's settings file.
    void packageFromTheReports()
    {
        Retired r;
        SteeringItem item;
        item.id = QUuid::createUuid();
        item.name = u"alpha"_qs;
        item.path = r.project;
        PortfolioDecision decision;
        decision.verdict = PortfolioDecision::Verdict::Park;
        item.decision = decision;
        // Here the store builds the package from its own state instead of the fixture. The
        // fixture's permission sources report nothing, so only the two rules appear, and the
        // verdict comes from the item's decision.
        const auto package = r.leftovers->attachments(item, {}, std::nullopt);
        QVERIFY(package);
        QCOMPARE(package->summary(), u"2 agent rules"_qs);
        QCOMPARE(package->verdict, PortfolioDecision::Verdict::Park);
    }
};

// The moc include that follows is required by the Q_OBJECT class in this .cpp file.
TAVRIN_TEST(LeftoversStoreTest)
#include "LeftoversStoreTest.moc"
