/*
 * Tests how a callout is captured, enriched, placed, snoozed, opened and deleted, with the status
 * line as the user's view and the FindStore as the stored truth. Callouts bundles a store with its
 * own database and a fixed clock. HeldEnrichment stops the enrichment halfway, so a test can
 * change or delete the callout while the AI is still at work and then let it finish. Most actions
 * are coroutines: a test either awaits them through the fixture or starts them, keeps the task and
 * polls a done flag.
 */
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutHooks.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/portfolio-library/Callouts/RawDatabase.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QtTest>

#include <memory>

using namespace tavrin;
using namespace std::chrono_literals;
using test::StoreFixture;

namespace {

// An enrichment that holds until the test lets it answer, as a slow AI does.
struct HeldEnrichment {
    // Shared pointers, because the enricher copies them: the test flips the flag and reads the
    // count while the coroutine uses the same two values.
    std::shared_ptr<bool> released = std::make_shared<bool>(false);
    std::shared_ptr<int> calls = std::make_shared<int>(0);

    CalloutActions::Enricher enricher() const
    {
        // A coroutine lambda reads its captures from the lambda object and not from its own frame,
        // so the Enricher has to stay alive while the task is suspended. The callout is a by-value
        // parameter and is kept in the frame.
        return [released = released, calls = calls](Find find) -> QCoro::Task<Find> {
            // Counted before the first wait, so a count of 1 tells the test that the enrichment
            // has begun and is now held.
            ++*calls;
            // Gives control back to the event loop every 5 ms; the QTRY macros run that loop, and
            // without the pause the thread would never reach the test again.
            while (!*released)
                co_await QCoro::sleepFor(5ms);
            find.title = QStringLiteral("Cleaned title");
            find.summary = QStringLiteral("What it is about");
            find.type = ZurufType::Idee;
            // A project chosen by the AI (Ki). The tests look for this path to see whether it
            // pushed aside what the user chose (Du).
            find.project = QStringLiteral("/p/ai-choice");
            find.assignedBy = Find::Assignment::Ki;
            find.status = Find::Status::Reviewed;
            co_return find;
        };
    }
};

// A store with a callout database of its own.
struct Callouts {
    // Declared before database, whose path lies under the fixture's root; members are built in
    // this order.
    StoreFixture fixture;
    std::shared_ptr<FindStore> database;
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0));

    Callouts() : database(std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db"))))
    {
        // The clock captures this, so a Callouts must stay where it was built: a copy or a moved
        // one would still read the first object's now.
        fixture.store().attachOnce<CalloutStore>().installCallouts(database, [this] { return now; });
    }
    WibbeltStore& store() { return fixture.store(); }
    CalloutActions& actions() { return store().attachOnce<CalloutStore>().actions(); }
    QString status() { return store().state().statusLine(); }
    // Runs a capture; `done` turns true when it has ended. Hold the task while it runs.
    QCoro::Task<> startCapture(QString text, bool& done)
    {
        co_await store().attachOnce<CalloutStore>().capture().captureFromClipboard(std::move(text));
        done = true;
    }
    // Searches the database and not the store's list, so a test sees what was written even if the
    // list was not reloaded. Empty when the callout was deleted.
    std::optional<Find> stored(const QUuid& id)
    {
        for (const Find& find : database->all()) {
            if (find.id == id)
                return find;
        }
        return std::nullopt;
    }
    // Inserts a callout one day older than the clock and reloads the store's list, so the actions
    // can find it by id. The returned copy equals the stored row and serves as the earlier version
    // in a later update.
    Find add(const QString& raw, Find::Status status = Find::Status::New)
    {
        Find find;
        find.id = QUuid::createUuid();
        find.capturedAt = now.addDays(-1);
        find.rawValue = raw;
        find.kind = Find::detectKind(raw);
        find.status = status;
        database->insert(find);
        fixture.await(actions().loadFinds());
        return find;
    }
};

} // namespace

class CalloutActionsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A callout database that cannot be read is no empty Inbox: the slice says why, keeps what it
    // read before, and the file stays as it was; a database read again clears it.
    void anUnreadableDatabaseIsNoEmptyList()
    {
        StoreFixture fixture;
        const QString path = QDir(fixture.root()).filePath(QStringLiteral("damaged.db"));
        Find kept;
        kept.id = QUuid::createUuid();
        kept.capturedAt = QDateTime(QDate(2026, 3, 9), QTime(12, 0));
        kept.rawValue = QStringLiteral("read before the damage");
        // Written through a separate FindStore, so the slice has to read the callout from the
        // file.
        QVERIFY(FindStore(path).insert(kept));
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        callouts.installCallouts(std::make_shared<FindStore>(path), [] { return QDateTime(); });
        fixture.await(callouts.actions().loadFinds());
        QCOMPARE(callouts.finds().size(), size_t(1));
        QCOMPARE(callouts.list().readProblem(), std::nullopt);

        const QByteArray damaged = test::damagePages(path);
        QVERIFY(!damaged.isEmpty());
        // A new FindStore on the same path reads the damaged file afresh. The slice itself stays,
        // and with it the callout from the first read.
        callouts.installCallouts(std::make_shared<FindStore>(path), [] { return QDateTime(); });
        fixture.await(callouts.actions().loadFinds());
        QVERIFY(callouts.list().readProblem());
        QCOMPARE(callouts.finds().size(), size_t(1));
        QCOMPARE(fixture.store().state().statusLine(), QStringLiteral("⚠️ Callouts could not be read"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Byte for byte the same: a failed read must not repair, empty or recreate the file.
        QCOMPARE(file.readAll(), damaged);
        file.close();

        // A missing file, unlike a damaged one, counts as an empty database: the problem is
        // cleared and the callout kept so far goes.
        QVERIFY(QFile::remove(path));
        callouts.installCallouts(std::make_shared<FindStore>(path), [] { return QDateTime(); });
        fixture.await(callouts.actions().loadFinds());
        QCOMPARE(callouts.list().readProblem(), std::nullopt);
        QVERIFY(callouts.finds().empty());
    }

    // Spaces, tabs and line breaks alone count as empty; the user gets a line about it and no row
    // is written.
    void anEmptyClipboardCapturesNothing()
    {
        Callouts callouts;
        callouts.fixture.await(
            callouts.store().attachOnce<CalloutStore>().capture().captureFromClipboard(QStringLiteral(" \n\t \n")));
        QCOMPARE(callouts.status(), QStringLiteral("📋 Clipboard empty — nothing to capture"));
        QVERIFY(callouts.database->all().empty());
    }

    // A text past the cap (a file copied whole) is refused with a line saying so, without being
    // copied; one at the cap is captured.
    void aClipboardTextPastTheCapIsRefused()
    {
        Callouts callouts;
        CalloutCapture& capture = callouts.store().attachOnce<CalloutStore>().capture();
        // One character over: 64 * 1024 + 1 = 65,537, the number the status line must name.
        callouts.fixture.await(capture.captureFromClipboard(QString(64 * 1024 + 1, u'x')));
        QCOMPARE(callouts.status(),
                 QStringLiteral("📋 Clipboard text too long to capture (65,537 characters, at most 65,536) — nothing "
                                "stored"));
        QVERIFY(callouts.database->all().empty());
        // 50 MiB of text in an address space with room for a fraction of it: refused without a
        // copy being made.
        const QString copiedFile(qsizetype(50) << 20, u'z');
        {
            const test::AddressSpaceLimit limit(rlim_t(64) << 20);
            QVERIFY(limit.holds());
            // Passing the QString only shares its buffer. Trimming or changing it before the
            // length check would need a second buffer.
            callouts.fixture.await(capture.captureFromClipboard(copiedFile));
        }
        QCOMPARE(callouts.status(),
                 QStringLiteral("📋 Clipboard text too long to capture (52,428,800 characters, at most 65,536) — "
                                "nothing stored"));
        QVERIFY(callouts.database->all().empty());

        bool done = false;
        // Exactly 65,536 characters: the cap itself is still allowed, and the text is stored
        // whole.
        QCoro::Task<> running = callouts.startCapture(QString(64 * 1024, u'y'), done);
        QTRY_VERIFY(done);
        QCOMPARE(callouts.database->all().size(), size_t(1));
        QCOMPARE(callouts.database->all().front().rawValue.size(), 64 * 1024);
    }

    // Each row gives a text and the kind it must be recognized as. A repository page is a web link
    // too, but has to get the narrower kind.
    void aCaptureIsStoredBeforeItIsEnriched_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Find::Kind>("kind");
        QTest::newRow("web link") << QStringLiteral("https://example.org/post") << Find::Kind::Url;
        QTest::newRow("repository page") << QStringLiteral("https://github.com/owner/repo") << Find::Kind::GithubRepo;
        QTest::newRow("sentence") << QStringLiteral("Ship the beta on Friday") << Find::Kind::Text;
    }
    void aCaptureIsStoredBeforeItIsEnriched()
    {
        QFETCH(QString, text);
        QFETCH(Find::Kind, kind);
        Callouts callouts;
        HeldEnrichment held;
        callouts.actions().setEnricher(held.enricher());
        bool done = false;
        // The added spaces and line break must be gone from the stored value, which is compared
        // with the bare text.
        QCoro::Task<> running = callouts.startCapture(QStringLiteral("  ") + text + QStringLiteral("\n"), done);
        // From here the enrichment is held, so whatever the database shows was written before the
        // AI answered. A crash or a slow AI would not lose the text.
        QTRY_COMPARE(*held.calls, 1);
        QCOMPARE(callouts.status(), QStringLiteral("📌 Captured — analyzing…"));
        const std::vector<Find> waiting = callouts.database->all();
        QCOMPARE(waiting.size(), size_t(1));
        QCOMPARE(waiting.front().rawValue, text);
        QCOMPARE(waiting.front().kind, kind);
        QCOMPARE(waiting.front().source, QStringLiteral("clipboard"));
        QCOMPARE(waiting.front().status, Find::Status::New);
        *held.released = true;
        QTRY_VERIFY(done);
        QCOMPARE(callouts.status(), QStringLiteral("✨ Cleaned title"));
        // The status moves from New to Reviewed only with the enriched version.
        QCOMPARE(callouts.stored(waiting.front().id)->status, Find::Status::Reviewed);
    }

    // The enrichment works on the callout as it was at the start. Its result has to be merged into
    // the row as it is now: writing it back whole would undo the user's placing.
    void aProjectAssignedDuringEnrichmentIsKept()
    {
        Callouts callouts;
        HeldEnrichment held;
        callouts.actions().setEnricher(held.enricher());
        bool done = false;
        QCoro::Task<> running = callouts.startCapture(QStringLiteral("Try the new parser in the importer"), done);
        QTRY_COMPARE(*held.calls, 1);
        // The user places the callout in the inbox while the AI works.
        const Find captured = callouts.database->all().front();
        Find placed = captured;
        placed.project = QStringLiteral("/p/importer");
        placed.assignedBy = Find::Assignment::Du;
        // update takes the version the change was based on beside the new one; a false result
        // would mean that the test's own change did not go in.
        QVERIFY(callouts.database->update(captured, placed));
        *held.released = true;
        QTRY_VERIFY(done);

        const Find result = *callouts.stored(captured.id);
        // Project and assignment are the user's; title, summary and type, which the user left
        // alone, come from the AI.
        QCOMPARE(result.project, std::optional(QStringLiteral("/p/importer")));
        QCOMPARE(result.assignedBy, std::optional(Find::Assignment::Du));
        QCOMPARE(result.title, std::optional(QStringLiteral("Cleaned title")));
        QCOMPARE(result.summary, std::optional(QStringLiteral("What it is about")));
        QCOMPARE(result.type, std::optional(ZurufType::Idee));
    }

    // What the user did while the AI worked decides whether the AI's project comes in.
    void theMergeKeepsTheUsersPlacing_data()
    {
        // The first three columns say what the user did meanwhile, the last whether the AI's
        // project may still come in. "Moved to no project" matters most: there the project is
        // empty, just as when nobody placed it, and only assignedBy tells the two apart.
        QTest::addColumn<bool>("brandNew");
        QTest::addColumn<bool>("inArea");
        QTest::addColumn<bool>("userChoseNone");
        QTest::addColumn<bool>("aiPlaces");
        QTest::newRow("nobody placed it") << false << false << false << true;
        QTest::newRow("marked brand new") << true << false << false << false;
        QTest::newRow("moved to an area") << false << true << false << false;
        QTest::newRow("moved to no project") << false << false << true << false;
    }
    void theMergeKeepsTheUsersPlacing()
    {
        QFETCH(bool, brandNew);
        QFETCH(bool, inArea);
        QFETCH(bool, userChoseNone);
        QFETCH(bool, aiPlaces);
        Find before;
        before.id = QUuid::createUuid();
        before.rawValue = QStringLiteral("sketch the onboarding");
        Find enriched = before;
        enriched.title = QStringLiteral("Onboarding sketch");
        enriched.type = ZurufType::Idee;
        enriched.project = QStringLiteral("/p/ai-choice");
        enriched.assignedBy = Find::Assignment::Ki;
        // Three versions meet in the merge: before is what the AI was given, enriched is its
        // answer, and current is the row as the user has it now.
        Find current = before;
        if (brandNew)
            current.type = ZurufType::Neu;
        if (inArea)
            current.area = QUuid::createUuid();
        if (userChoseNone)
            current.assignedBy = Find::Assignment::Du;
        const Find merged = CalloutActions::annotate(current, before, enriched);
        QCOMPARE(merged.project.has_value(), aiPlaces);
        QCOMPARE(merged.area, current.area);
        QCOMPARE(merged.title, enriched.title);
        // Neu set by the user outlasts the AI's Idee; in the other rows the type was untouched and
        // the AI's is taken. The title comes from the AI in every row.
        QCOMPARE(merged.type, brandNew ? std::optional(ZurufType::Neu) : enriched.type);
    }

    void aCalloutDeletedDuringEnrichmentStaysDeleted()
    {
        Callouts callouts;
        HeldEnrichment held;
        callouts.actions().setEnricher(held.enricher());
        bool done = false;
        QCoro::Task<> running = callouts.startCapture(QStringLiteral("Short-lived thought"), done);
        QTRY_COMPARE(*held.calls, 1);
        // Deleted while the enricher is held. When it answers, there is no row left to merge into,
        // and it must not insert one.
        callouts.fixture.await(callouts.actions().deleteFind(callouts.database->all().front().id));
        *held.released = true;
        QTRY_VERIFY(done);
        QVERIFY(callouts.database->all().empty());
        // The late answer does not report its title either: the last line the user sees is still
        // the deletion.
        QCOMPARE(callouts.status(), QStringLiteral("🗑 Find deleted"));
    }

    // A text already stored is not stored twice, even when archived. Trailing spaces do not make
    // it a new one.
    void theSameTextIsBroughtBackUp()
    {
        Callouts callouts;
        Find archived = callouts.add(QStringLiteral("https://example.org/keep"), Find::Status::Archived);
        callouts.fixture.await(callouts.store().attachOnce<CalloutStore>().capture().captureFromClipboard(
            QStringLiteral("https://example.org/keep  ")));
        QCOMPARE(callouts.database->all().size(), size_t(1));
        const Find raised = *callouts.stored(archived.id);
        // Brought back from Archived to Reviewed, so it is among the open callouts again, and no
        // reminder is left on it.
        QCOMPARE(raised.status, Find::Status::Reviewed);
        QCOMPARE(raised.reviewAt, std::nullopt);
        QCOMPARE(callouts.status(), QStringLiteral("📌 Already captured — brought back up: https://example.org/keep"));
    }

    // Sixty characters are cut to the first 48 plus an ellipsis. The callout's own text is shown
    // as its title, and both the capture line and the done line cut it alike.
    void aLongTitleIsCutOnTheStatusLine()
    {
        Callouts callouts;
        const QString sixty = QString(60, QLatin1Char('a'));
        callouts.fixture.await(callouts.store().attachOnce<CalloutStore>().capture().captureFromClipboard(sixty));
        QCOMPARE(callouts.status(), QStringLiteral("✨ ") + QString(48, QLatin1Char('a')) + QStringLiteral("…"));
        const Find stored = callouts.database->all().front();
        callouts.fixture.await(callouts.actions().markFindDone(stored.id));
        QCOMPARE(callouts.status(), QStringLiteral("✅ Done: ") + QString(48, QLatin1Char('a')) + QStringLiteral("…"));
    }

    void reanalysisKeepsTheProjectTheUserSetMeanwhile()
    {
        Callouts callouts;
        HeldEnrichment held;
        callouts.actions().setEnricher(held.enricher());
        const Find find = callouts.add(QString(60, QLatin1Char('b')));
        bool done = false;
        // Named and kept until the end of the test: the coroutine reaches its captures through
        // this lambda, so a temporary one would be gone at the first suspension.
        auto reanalyze = [&]() -> QCoro::Task<> {
            co_await callouts.actions().reanalyzeFind(find.id);
            done = true;
        };
        QCoro::Task<> running = reanalyze();
        // QCoro tasks run at once up to their first suspension, so this line is already set
        // without a wait. Its end is one ellipsis from the cut title and one from the message
        // itself.
        QCOMPARE(callouts.status(),
                 QStringLiteral("🔬 Preparing: ") + QString(48, QLatin1Char('b')) + QStringLiteral("……"));
        QTRY_COMPARE(*held.calls, 1);
        Find placed = find;
        placed.project = QStringLiteral("/p/mine");
        placed.assignedBy = Find::Assignment::Du;
        // find is the row as add stored it; the held enrichment has written nothing yet, so it is
        // still the current version.
        QVERIFY(callouts.database->update(find, placed));
        *held.released = true;
        QTRY_VERIFY(done);
        QCOMPARE(callouts.stored(find.id)->project, std::optional(QStringLiteral("/p/mine")));
        QCOMPARE(callouts.status(), QStringLiteral("✨ Cleaned title"));
    }

    void snoozeKeepsAnArchivedCalloutArchived_data()
    {
        QTest::addColumn<Find::Status>("before");
        QTest::addColumn<Find::Status>("after");
        QTest::newRow("new") << Find::Status::New << Find::Status::Reviewed;
        // A reminder must not bring an archived callout back into the open ones; only the date is
        // added.
        QTest::newRow("archived") << Find::Status::Archived << Find::Status::Archived;
    }
    void snoozeKeepsAnArchivedCalloutArchived()
    {
        QFETCH(Find::Status, before);
        QFETCH(Find::Status, after);
        Callouts callouts;
        const Find find = callouts.add(QStringLiteral("Later"), before);
        // Taken from the real clock and not from the fixed one in Callouts, because the reminder
        // is measured against the current time.
        const QDateTime start = QDateTime::currentDateTimeUtc();
        callouts.fixture.await(callouts.actions().snoozeFind(find.id));
        const Find stored = *callouts.stored(find.id);
        QCOMPARE(stored.status, after);
        QVERIFY(stored.reviewAt);
        // Seven days are 604,800 seconds. The margin of less than five covers the time between the
        // two clock readings.
        QVERIFY(qAbs(start.secsTo(*stored.reviewAt) - 7 * 24 * 3600) < 5); // a week later
        QCOMPARE(callouts.status(), QStringLiteral("🔖 Reminder set for later"));
    }

    void anActionOnADeletedCalloutChangesNothing()
    {
        Callouts callouts;
        const Find find = callouts.add(QStringLiteral("Gone soon"));
        // Removed behind the store's back: the list was loaded by add and not since, so the action
        // starts from a callout that is no longer in the database.
        callouts.database->remove(find.id);
        // A known line to compare with: if the action reported "Done", "Ready" would be gone.
        callouts.store().reportStatus(lcStore(), QStringLiteral("Ready"));
        callouts.fixture.await(callouts.actions().markFindDone(find.id));
        QVERIFY(callouts.database->all().empty());
        QCOMPARE(callouts.status(), QStringLiteral("Ready"));
    }

    // What opening does depends on the kind: a link goes to openWeb, a plain text to copyText. The
    // hooks record into local lists, so neither a browser nor the real clipboard is touched.
    void openingACalloutShowsALinkAndCopiesAText()
    {
        Callouts callouts;
        const Find link = callouts.add(QStringLiteral("https://example.org/page"));
        const Find text = callouts.add(QStringLiteral("Call the printer"));
        QStringList copied;
        QList<QPair<QUrl, QString>> opened;
        CalloutHooks hooks;
        // The comma expression appends the value and then returns true, which tells the action
        // that the clipboard took the text.
        hooks.copyText = [&copied](const QString& value) { return copied << value, true; };
        hooks.openWeb = [&opened](const QUrl& url, const QString& title) { opened.append({url, title}); };
        callouts.store().attachOnce<CalloutStore>().setHooks(hooks);

        callouts.actions().openFind(text.id);
        QCOMPARE(copied, QStringList{QStringLiteral("Call the printer")});
        QCOMPARE(callouts.status(), QStringLiteral("📋 Copied to clipboard"));
        callouts.actions().openFind(link.id);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.front().first, QUrl(QStringLiteral("https://example.org/page")));
        // The callout has no title, so its address is handed over as one.
        QCOMPARE(opened.front().second, QStringLiteral("https://example.org/page"));
        callouts.actions().copyFindLink(link.id);
        QCOMPARE(copied.last(), QStringLiteral("https://example.org/page"));
        QCOMPARE(callouts.status(), QStringLiteral("📋 Link copied"));
    }

    // A clipboard that did not take the text (or none at all) is never reported as copied.
    void aCopyThatDidNotHappenSaysSo_data()
    {
        // False leaves copyText unset, true installs a hook that returns false. Both must end in
        // the same warning.
        QTest::addColumn<bool>("clipboard");
        QTest::newRow("no clipboard") << false;
        QTest::newRow("clipboard refuses") << true;
    }
    void aCopyThatDidNotHappenSaysSo()
    {
        QFETCH(bool, clipboard);
        Callouts callouts;
        const Find link = callouts.add(QStringLiteral("https://example.org/page"));
        CalloutHooks hooks;
        if (clipboard)
            hooks.copyText = [](const QString&) { return false; };
        callouts.store().attachOnce<CalloutStore>().setHooks(hooks);
        callouts.actions().copyFindLink(link.id);
        QCOMPARE(callouts.status(), QStringLiteral("⚠️ Could not copy to the clipboard"));
        callouts.actions().openFind(link.id); // no web page either: copied, or said it was not
        QCOMPARE(callouts.status(), QStringLiteral("⚠️ Could not copy to the clipboard"));
    }

    // New and Reviewed count as open, Used and Archived do not. One callout of each status is
    // added, so two of the four must remain.
    void activeCalloutsAreTheOpenOnes()
    {
        Callouts callouts;
        callouts.add(QStringLiteral("new one"));
        callouts.add(QStringLiteral("reviewed one"), Find::Status::Reviewed);
        callouts.add(QStringLiteral("used one"), Find::Status::Used);
        callouts.add(QStringLiteral("archived one"), Find::Status::Archived);
        QStringList active;
        for (const Find& find : callouts.store().attachOnce<CalloutStore>().activeFinds())
            active << find.rawValue;
        // Sorted because the test pins which callouts are active, not their order.
        active.sort();
        QCOMPARE(active, (QStringList{QStringLiteral("new one"), QStringLiteral("reviewed one")}));
    }
};

TAVRIN_TEST(CalloutActionsTest)
#include "CalloutActionsTest.moc"
