/*
 * Checks how GitHub repositories and the state of a store become input for the activity feed. The
 * first test passes repositories straight to the conversion. The second builds a store step by
 * step: it watches a folder, asks for the feed with no slices attached, attaches them, writes a
 * session file and refreshes the Claude activity. The feed is then read at two later moments, one
 * inside the window of seven days and one outside it.
 */
#include "Tavrin/Doorman/ActivityEntries.h"
#include "Tavrin/Lifecycle/LifecycleStore.h"
#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "Tavrin/Steering/SteeringStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QTimeZone>
#include <QtTest>

using namespace tavrin;

namespace {

// The name is the part of the slug after the first slash, so "me/old" is named "old".
InventoryRepo repo(const QString& slug, bool archived, std::optional<QDateTime> pushedAt)
{
    InventoryRepo made;
    made.slug = slug;
    made.name = slug.section(u'/', 1);
    made.url = QStringLiteral("https://github.com/") + slug;
    made.isArchived = archived;
    made.pushedAt = pushedAt;
    return made;
}

} // namespace

class ActivityEntriesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void archivedRepositoriesHaveNoEntry()
    {
        const QDateTime pushed = QDateTime(QDate(2025, 6, 9), QTime(8, 0), QTimeZone::utc());
        const auto remotes = ActivityEntries::remotes({repo(QStringLiteral("me/old"), true, pushed),
                                                       repo(QStringLiteral("me/live"), false, pushed),
                                                       repo(QStringLiteral("me/quiet"), false, std::nullopt)});
        // Being archived is what removes "me/old", since it has the same push date as "me/live". A
        // missing push date does not remove "me/quiet" at this stage.
        QCOMPARE(remotes.size(), size_t(2));
        QCOMPARE(remotes[0].slug, QStringLiteral("me/live"));
        QCOMPARE(remotes[0].pushedAt, std::optional(pushed));
        QCOMPARE(remotes[0].url, QStringLiteral("https://github.com/me/live"));
        QCOMPARE(remotes[1].slug, QStringLiteral("me/quiet"));
    }

    void theStoresFeedJoinsTheSlicesItFinds()
    {
        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(QStringLiteral("projects"), {QStringLiteral("alpha")}));
        const QDateTime now(QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc());
        QVERIFY(ActivityEntries::ofStore(store, 7, now).empty()); // no slice: nothing known

        SteeringStore& steering = store.attach<SteeringStore>();
        store.attach<LifecycleStore>();
        // The path is taken from the store's state because the session folder's name is encoded
        // from it; a path spelled differently could give another folder name.
        const QString path = store.state().cachedFolders.front().path;
        const QString root = test::homeDir() + QStringLiteral("/agent-projects");
        test::writeFile(root + u'/' + ClaudeActivity::encodedDirName(path) + QStringLiteral("/s1.jsonl"), "{}\n");
        // The session was last written at the moment the feed is asked about, on the fixture's clock.
        test::stampFile(root + u'/' + ClaudeActivity::encodedDirName(path) + QStringLiteral("/s1.jsonl"), now);
        // The root has to be set before the refresh so that the file written above is found, and
        // the refresh has to be awaited before the feed is read.
        steering.sources().setActivityRoot(root);
        fixture.await(steering.sources().refreshClaudeActivity());

        // Asked 60 seconds after the session's time stamp, well inside the seven days. Asked after
        // eight days, the same session is outside them.
        const auto entries = ActivityEntries::ofStore(store, 7, now.addSecs(60));
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries.front().name, QStringLiteral("alpha"));
        QCOMPARE(entries.front().source, ActivityFeed::Source::Claude);
        // No decision is recorded in this test, yet the entry carries a verdict: a text marked as
        // a proposal.
        QVERIFY(entries.front().verdict->startsWith(QStringLiteral("Proposal: ")));
        // A session older than the window drops out.
        QVERIFY(ActivityEntries::ofStore(store, 7, now.addDays(8)).empty());
    }
};

TAVRIN_TEST(ActivityEntriesTest)
#include "ActivityEntriesTest.moc"
