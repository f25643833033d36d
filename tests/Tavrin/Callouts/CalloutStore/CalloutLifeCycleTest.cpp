/*
 * Runs the callout slice against a real SQLite file and checks that the database, the slice's list
 * and the status line agree when loads, changes and captures overlap, fail or lose their database.
 * Rows enter straight through the database, so a test has to load them before the list shows them.
 * Overlap is made by injected functions: a reader that holds back its snapshot and an enricher
 * that waits, both released by the test. The event loop then turns until a done flag is set.
 */
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "portfolio-library/SqliteConnection.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace tavrin;
using namespace std::chrono_literals;
using test::StoreFixture;

namespace {

// A store whose callout database is a file of the test's own.
struct LifeCycleStore {
    // Members initialise in this order: the path needs the fixture's folder and the database needs
    // the path. The clock installed below reads `now` through `this`, so the object must stay
    // where it was built.
    StoreFixture fixture;
    QString path = QDir(fixture.root()).filePath(QStringLiteral("finds.db"));
    std::shared_ptr<FindStore> database = std::make_shared<FindStore>(path);
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));

    LifeCycleStore()
    {
        fixture.store().attachOnce<CalloutStore>().installCallouts(database, [this] { return now; });
    }
    WibbeltStore& store() { return fixture.store(); }
    CalloutActions& actions() { return store().attachOnce<CalloutStore>().actions(); }
    QString status() { return store().state().statusLine(); }
    // Writes past the slice, into the database alone; the slice's list learns of the row with the
    // next load. The default of one day gives 9 March 12:00, and a larger number an older callout.
    Find add(const QString& raw, int daysAgo = 1)
    {
        Find find;
        find.id = QUuid::createUuid();
        find.capturedAt = now.addDays(-daysAgo);
        find.rawValue = raw;
        find.kind = Find::detectKind(raw);
        database->insert(find);
        return find;
    }
    std::optional<Find> stored(const QUuid& id) { return database->lookup(id).find; }
    std::optional<Find> shown(const QUuid& id)
    {
        for (const Find& find : store().attachOnce<CalloutStore>().finds()) {
            if (find.id == id)
                return find;
        }
        return std::nullopt;
    }
    // Makes the database refuse `statement` ("UPDATE" or "DELETE") on the callouts, as a full
    // disk or a locked file would.
    void refuse(const QString& statement) const
    {
        // The trigger becomes part of the database's schema, so although a second connection
        // creates it, it also stops the slice's own writes. The table must exist already: call
        // this after a row was added or a load has run. ABORT undoes the statement and gives its
        // caller an error.
        const auto other = sqlite::Connection::open(path, sqlite::Connection::Access::ExistingOnly);
        QVERIFY(other);
        QVERIFY(other->exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON finds BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                .arg(statement)));
    }
};

// A load that reads its snapshot at once, says it has, and hands it back only when released.
struct HeldLoad {
    // Atomic because the reader waits in a blocking loop and so has to run off the test's thread,
    // which sets and reads these flags meanwhile.
    std::atomic<bool> taken = false;
    std::atomic<bool> released = false;
};

// The returned reader shares ownership of the flags, so they last as long as any copy of it. The
// snapshot is read before `taken` is set: once a test sees the flag, whatever it writes next is
// certain to be absent from the held result.
CalloutActions::Reader heldReader(std::shared_ptr<HeldLoad> held)
{
    return [held](FindStore& finds) {
        std::vector<Find> snapshot = finds.all();
        held->taken = true;
        while (!held->released)
            std::this_thread::sleep_for(5ms);
        return snapshot;
    };
}

QCoro::Task<> loadInto(CalloutActions& actions, bool& done)
{
    co_await actions.loadFinds();
    done = true;
}

// The id and the edit come by value so that they live in the coroutine's frame; a reference to a
// caller's temporary would dangle after the first suspension. `done` is the caller's variable and
// must outlive the coroutine.
QCoro::Task<> mutateInto(CalloutActions& actions, QUuid id, std::function<void(Find&)> edit, bool& done)
{
    co_await actions.mutate(id, std::move(edit));
    done = true;
}

} // namespace

class CalloutLifeCycleTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anOlderLoadNeverReplacesANewerOne()
    {
        LifeCycleStore callouts;
        callouts.add(QStringLiteral("first thought"));
        auto held = std::make_shared<HeldLoad>();
        callouts.actions().setReader(heldReader(held));
        bool olderDone = false;
        QCoro::Task<> older = loadInto(callouts.actions(), olderDone);
        QTRY_VERIFY(held->taken); // the older snapshot lacks what follows
        callouts.actions().setReader([](FindStore& finds) { return finds.all(); });
        const Find later = callouts.add(QStringLiteral("second thought"));
        // The newer load finishes first, with two rows, while the older one still holds its single
        // row. Were the older result put in place on its release, the size would fall back to 1.
        callouts.fixture.await(callouts.actions().loadFinds());
        QCOMPARE(callouts.store().attachOnce<CalloutStore>().finds().size(), size_t(2));
        held->released = true;
        QTRY_VERIFY(olderDone);
        QCOMPARE(callouts.store().attachOnce<CalloutStore>().finds().size(), size_t(2));
        QVERIFY(callouts.shown(later.id));
    }

    void anOlderLoadNeverUndoesAChange()
    {
        LifeCycleStore callouts;
        const Find find = callouts.add(QStringLiteral("a thought"));
        callouts.fixture.await(callouts.actions().loadFinds());
        auto held = std::make_shared<HeldLoad>();
        callouts.actions().setReader(heldReader(held));
        bool olderDone = false;
        QCoro::Task<> older = loadInto(callouts.actions(), olderDone);
        QTRY_VERIFY(held->taken); // the older snapshot lacks what follows
        // The reader is still held, so the change has to finish without waiting for that load. The
        // snapshot has the callout as New; letting it in afterwards would turn Used back.
        callouts.fixture.await(callouts.actions().markFindDone(find.id));
        held->released = true;
        QTRY_VERIFY(olderDone);
        QCOMPARE(callouts.shown(find.id)->status, Find::Status::Used);
    }

    void aChangeRereadsOnlyItsOwnRow()
    {
        LifeCycleStore callouts;
        const Find find = callouts.add(QStringLiteral("a thought"));
        callouts.add(QStringLiteral("another thought"), 2);
        callouts.fixture.await(callouts.actions().loadFinds());
        // Counts reads of the whole table. Its reader goes in after the first load, so it has to
        // stay at 0: the change may refresh its one row but not call the reader.
        auto wholeReads = std::make_shared<std::atomic<int>>(0);
        callouts.actions().setReader([wholeReads](FindStore& finds) {
            ++*wholeReads;
            return finds.all();
        });
        callouts.fixture.await(callouts.actions().snoozeFind(find.id));
        QCOMPARE(wholeReads->load(), 0);
        QVERIFY(callouts.shown(find.id)->reviewAt.has_value());
        QCOMPARE(callouts.store().attachOnce<CalloutStore>().finds().front().id, find.id); // still newest first
    }

    void aChangeMadeByAnotherProgramIsKept()
    {
        LifeCycleStore callouts;
        const Find find = callouts.add(QStringLiteral("a question"));
        callouts.fixture.await(callouts.actions().loadFinds());
        // The MCP server takes the callout between the list's load and the user's change.
        Find taken = find;
        taken.takenBy = QStringLiteral("agent-7");
        // The update takes the row as the writer last saw it and the row it wants. The slice's
        // list still lacks agent-7, so a change built on that cached copy would erase the name; it
        // has to be built on the stored row.
        QVERIFY(FindStore(callouts.path).update(find, taken));
        callouts.fixture.await(callouts.actions().markFindDone(find.id));
        QCOMPARE(callouts.stored(find.id)->takenBy, QStringLiteral("agent-7"));
        QCOMPARE(callouts.stored(find.id)->status, Find::Status::Used);
        QCOMPARE(callouts.shown(find.id)->takenBy, QStringLiteral("agent-7"));
    }

    void changesApplyInCallOrder()
    {
        LifeCycleStore callouts;
        const Find find = callouts.add(QStringLiteral("a thought"));
        callouts.fixture.await(callouts.actions().loadFinds());
        bool archived = false;
        bool reopened = false;
        const auto archive = [](Find& row) { row.status = Find::Status::Archived; };
        const auto reopen = [](Find& row) { row.status = Find::Status::Reviewed; };
        // Both changes start before either is awaited. In call order the row ends as Reviewed; the
        // other way round, archiving would come last and leave Archived.
        QCoro::Task<> first = mutateInto(callouts.actions(), find.id, archive, archived);
        QCoro::Task<> second = mutateInto(callouts.actions(), find.id, reopen, reopened);
        QTRY_VERIFY(archived && reopened);
        QCOMPARE(callouts.stored(find.id)->status, Find::Status::Reviewed);
        QCOMPARE(callouts.shown(find.id)->status, Find::Status::Reviewed);
    }

    void queuedChangesEndWhenTheDatabaseIsReplaced()
    {
        LifeCycleStore callouts;
        const Find find = callouts.add(QStringLiteral("a thought"));
        callouts.fixture.await(callouts.actions().loadFinds());
        bool firstDone = false;
        bool secondDone = false;
        const auto archive = [](Find& row) { row.status = Find::Status::Archived; };
        QCoro::Task<> first = mutateInto(callouts.actions(), find.id, archive, firstDone);
        QCoro::Task<> second = mutateInto(callouts.actions(), find.id, archive, secondDone);
        // Swaps the database before either change is waited for. The test asks only that both
        // coroutines end, not what they wrote: a change left waiting for its turn would keep its
        // flag false until QTRY_VERIFY gives up.
        callouts.store().attachOnce<CalloutStore>().installCallouts(
            std::make_shared<FindStore>(QDir(callouts.fixture.root()).filePath(u"other.db"_qs)),
            [] { return QDateTime::currentDateTime(); });
        QTRY_VERIFY(secondDone);
        QTRY_VERIFY(firstDone);
    }

    void aRefusedWriteIsReportedNotDone_data()
    {
        // Qt Test runs the function below once for each row. Snoozing sets a date on the row, so
        // it is an UPDATE like marking done; only deleting needs the other trigger.
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("action");
        QTest::newRow("done") << QStringLiteral("UPDATE") << QStringLiteral("done");
        QTest::newRow("snooze") << QStringLiteral("UPDATE") << QStringLiteral("snooze");
        QTest::newRow("delete") << QStringLiteral("DELETE") << QStringLiteral("delete");
    }
    void aRefusedWriteIsReportedNotDone()
    {
        QFETCH(QString, refused);
        QFETCH(QString, action);
        LifeCycleStore callouts;
        const Find find = callouts.add(QStringLiteral("keep this"));
        callouts.fixture.await(callouts.actions().loadFinds());
        // Refused only now, after the insert and the load, so the callout exists in both places
        // and just the action's own write fails.
        callouts.refuse(refused);
        if (action == u"done"_qs)
            callouts.fixture.await(callouts.actions().markFindDone(find.id));
        else if (action == u"snooze"_qs)
            callouts.fixture.await(callouts.actions().snoozeFind(find.id));
        else
            callouts.fixture.await(callouts.actions().deleteFind(find.id));
        QVERIFY2(callouts.status().startsWith(QStringLiteral("⚠️ Not saved")), qPrintable(callouts.status()));
        QVERIFY(callouts.status().contains(QStringLiteral("keep this")));
        QCOMPARE(callouts.stored(find.id)->status, Find::Status::New);
        QCOMPARE(callouts.shown(find.id)->status, Find::Status::New);
        QVERIFY(!callouts.shown(find.id)->reviewAt);
    }

    void aRefusedCaptureIsReportedAndNotEnriched()
    {
        LifeCycleStore callouts;
        const auto other = sqlite::Connection::open(callouts.path, sqlite::Connection::Access::CreateIfMissing);
        callouts.fixture.await(callouts.actions().loadFinds()); // makes the table
        QVERIFY(other->exec(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON finds BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
        int enrichments = 0;
        callouts.actions().setEnricher([&enrichments](Find find) -> QCoro::Task<Find> {
            ++enrichments;
            co_return find;
        });
        callouts.fixture.await(
            callouts.store().attachOnce<CalloutStore>().capture().captureFromClipboard(QStringLiteral("lost thought")));
        QVERIFY2(callouts.status().startsWith(QStringLiteral("⚠️ Not captured")), qPrintable(callouts.status()));
        QCOMPARE(enrichments, 0);
        QVERIFY(callouts.store().attachOnce<CalloutStore>().finds().empty());
    }

    void aCaptureEndsQuietlyWhenTheDatabaseIsReplaced()
    {
        LifeCycleStore callouts;
        auto released = std::make_shared<bool>(false);
        // Waits with co_await, not with a blocking sleep, so the event loop keeps turning and the
        // test can swap the database in the meantime.
        callouts.actions().setEnricher([released](Find find) -> QCoro::Task<Find> {
            while (!*released)
                co_await QCoro::sleepFor(5ms);
            find.title = QStringLiteral("Enriched");
            co_return find;
        });
        bool done = false;
        // A named lambda, since the coroutine reaches its captures through the closure, which must
        // therefore outlive it. The clipboard text is a local of the coroutine and so stays alive
        // across the co_await.
        auto capture = [&]() -> QCoro::Task<> {
            const QString clipboard = QStringLiteral("held thought");
            co_await callouts.store().attachOnce<CalloutStore>().capture().captureFromClipboard(clipboard);
            done = true;
        };
        QCoro::Task<> running = capture();
        // Swapping the database before this status shows could hit the capture before its row was
        // saved, and the test expects that row in the old database.
        QTRY_COMPARE(callouts.status(), QStringLiteral("📌 Captured — analyzing…"));
        const auto replacement = std::make_shared<FindStore>(QDir(callouts.fixture.root()).filePath(u"other.db"_qs));
        callouts.store().attachOnce<CalloutStore>().installCallouts(replacement,
                                                                    [] { return QDateTime::currentDateTime(); });
        *released = true;
        QTRY_VERIFY(done);
        QVERIFY(replacement->all().empty());
        const std::vector<Find> old = callouts.database->all();
        QCOMPARE(old.size(), size_t(1));
        QVERIFY(!old.front().title); // its enrichment went with the replaced capture
    }
};

TAVRIN_TEST(CalloutLifeCycleTest)
#include "CalloutLifeCycleTest.moc"
