/*
 * Drives the attached callout slice and checks what an act leaves in the database, in the cached
 * list and on the status line. Tests that write build a store fixture, attach the slice, install a
 * SQLite file with a fixed clock, insert rows directly and load them before acting. Others need no
 * database and set the list themselves. The parts reached through the slice work on the same list
 * and database, which is why an edit made through one is checked through another.
 */
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/ReadModel/CalloutInbox.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

class CalloutStoreTest final : public QObject {
    Q_OBJECT

    static bool saved(StoreFixture& fixture, QCoro::Task<bool> change)
    {
        bool written = false;
        // Turns a task with a result into one without, as await() is given here. The task is a
        // parameter of the lambda coroutine and so moves into its frame, independent of the
        // temporary closure. The result comes out through a pointer to this function's local, so
        // the task has to end before the return.
        fixture.await([](QCoro::Task<bool> task, bool* out) -> QCoro::Task<> {
            *out = co_await task;
        }(std::move(change), &written));
        return written;
    }

private Q_SLOTS:
    void theSliceActsOnTheStoresDatabase()
    {
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        callouts.installCallouts(database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        // attachOnce hands out the slice once attached, so the store's own lookup has to give the
        // same address.
        QCOMPARE(&fixture.store().slice<CalloutStore>(), &callouts);
        QCOMPARE(callouts.actions().findStore(), database);
    }

    // The callouts are loaded once the provider is set up, before clipboard captures compare
    // with them; the watch's recordings follow.
    void theSliceAddsItsStartUpSteps()
    {
        StoreFixture fixture;
        // Without the slice the step is missing, so what appears below was added by attaching it.
        QVERIFY(!fixture.store().startup().names().contains(u"loadFinds"_qs));
        fixture.store().attachOnce<CalloutStore>();
        const QStringList names = fixture.store().startup().names();
        const qsizetype provider = names.indexOf(u"setupProvider"_qs);
        QVERIFY(provider >= 0);
        // Checks that the three stand directly after one another. The index was verified first, as
        // -1 for a missing step would make mid() start before the list.
        QCOMPARE(names.mid(provider, 3), (QStringList{u"setupProvider"_qs, u"loadFinds"_qs, u"watchVoiceMemos"_qs}));
    }

    void aChangeOfTheCachedCalloutsIsSignalled()
    {
        StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        QSignalSpy changed(&callouts, &CalloutStore::calloutsChanged);
        // An unrelated change of the store must not reach this signal.
        fixture.store().reportStatus(lcStore(), QStringLiteral("something else"));
        QCOMPARE(changed.count(), 0);
        Find find;
        find.id = QUuid::createUuid();
        find.rawValue = QStringLiteral("a thought");
        callouts.setFinds(std::vector<Find>{find});
        QCOMPARE(changed.count(), 1);
        callouts.setFinds(std::vector<Find>{find}); // the same list tells nothing
        QCOMPARE(changed.count(), 1);
    }

    void editsChangeOnlyWhatTheySay_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("area");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        // The rows start from the same callout: Old title, type idee, project /p/alpha, no area. A
        // row states the whole outcome, so an edit that touches a field it should leave alone
        // fails as well. A project's name in the status is the last part of its path, as in
        // /p/beta → beta.
        QTest::newRow("to an area clears the project")
            << u"area"_qs << QString() << true << u"Old title"_qs << u"idee"_qs << u"Old title → Area Clients"_qs;
        QTest::newRow("to no area keeps the project")
            << u"no area"_qs << u"/p/alpha"_qs << false << u"Old title"_qs << u"idee"_qs << u"Old title → alpha"_qs;
        QTest::newRow("to a project clears the area")
            << u"project"_qs << u"/p/beta"_qs << false << u"Old title"_qs << u"idee"_qs << u"Old title → beta"_qs;
        QTest::newRow("blank title keeps it, type applies")
            << u"blank title"_qs << u"/p/alpha"_qs << false << u"Old title"_qs << u"frage"_qs
            << u"Old title → alpha"_qs;
        QTest::newRow("title trimmed") << u"title"_qs << u"/p/alpha"_qs << false << u"New title"_qs << u"idee"_qs
                                       << u"New title → alpha"_qs;
        QTest::newRow("archived") << u"archive"_qs << u"/p/alpha"_qs << false << u"Old title"_qs << u"idee"_qs
                                  << u"Old title → Archive"_qs;
    }
    void editsChangeOnlyWhatTheySay()
    {
        QFETCH(QString, edit);
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        fixture.store().attachOnce<CalloutStore>().installCallouts(
            database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        Find find;
        find.id = QUuid::createUuid();
        find.capturedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 0));
        find.rawValue = QStringLiteral("raw words");
        find.title = QStringLiteral("Old title");
        find.type = ZurufType::Idee;
        find.project = QStringLiteral("/p/alpha");
        // Starts as placed by Ki so that the change to Du at the end shows.
        find.assignedBy = Find::Assignment::Ki;
        QVERIFY(database->insert(find));
        fixture.await(callouts.actions().loadFinds());
        // No coroutine itself: it picks the edit by name and returns the task that edit gives. An
        // empty optional as the area leaves the callout without one, and the last return serves
        // the archive row.
        QCoro::Task<bool> editing = [&]() -> QCoro::Task<bool> {
            if (edit == u"area"_qs)
                return callouts.changes().assignCalloutToArea(find.id, callouts.para().addArea(u"Clients"_qs));
            if (edit == u"no area"_qs)
                return callouts.changes().assignCalloutToArea(find.id, std::nullopt);
            if (edit == u"project"_qs)
                return callouts.changes().assignCalloutToProject(find.id, u"/p/beta"_qs);
            // Only spaces and a break, so trimming leaves nothing and the old title stands; the
            // type is applied all the same, idee to frage.
            if (edit == u"blank title"_qs)
                return callouts.changes().editZuruf(find.id, u"  \n "_qs, ZurufType::Frage);
            // No type given means the stored one stays.
            if (edit == u"title"_qs)
                return callouts.changes().editZuruf(find.id, u"  New title\n"_qs, std::nullopt);
            return callouts.changes().archiveZuruf(find.id);
        }();
        bool saved = false;
        // The closure is a temporary, but it lives to the end of the full expression and so
        // through the await. The local `saved` hides the class's helper of that name in this test.
        fixture.await([&]() -> QCoro::Task<> { saved = co_await editing; }());
        QVERIFY(saved);
        const Find stored = *database->lookup(find.id).find;
        QTEST(stored.project.value_or(QString()), "project");
        QTEST(stored.area.has_value(), "area");
        QTEST(stored.title.value_or(QString()), "title");
        QTEST(enumToString(*stored.type), "type");
        QTEST(fixture.store().state().statusLine(), "status");
        // Matches both `area` and `no area`: choosing no area counts as Du's assignment too. Edits
        // of title or type and archiving are not checked for it.
        if (edit.contains(u"area"_qs) || edit == u"project"_qs)
            QCOMPARE(stored.assignedBy, Find::Assignment::Du);
    }

    // What another feature changes through the callouts' changes part lands in the database and
    // the list; only the reported changes say so on the status line.
    void theChangesPartActsOnTheDatabaseAndTheList_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("kept"); // still in the database and the list
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status"); // empty: the status line as it was
        QTest::newRow("a quiet change says nothing")
            << u"quiet"_qs << true << u"Quiet title"_qs << u"Answer: earlier\nraw words"_qs << QString();
        QTest::newRow("an answer leads the text and replaces the earlier one")
            << u"answer"_qs << true << u"Old title"_qs << u"Answer: for the kiosk\nraw words"_qs
            << u"Old title → alpha"_qs;
        // The title and text stay empty because nothing is left to compare them with.
        QTest::newRow("a callout let go leaves without a word")
            << u"forget"_qs << false << QString() << QString() << QString();
        QTest::newRow("the list read again takes in another writer's change")
            << u"reload"_qs << true << u"Written elsewhere"_qs << u"Answer: earlier\nraw words"_qs << QString();
    }
    void theChangesPartActsOnTheDatabaseAndTheList()
    {
        QFETCH(QString, change);
        QFETCH(bool, kept);
        QFETCH(QString, status);
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        CalloutStore& slice = fixture.store().attachOnce<CalloutStore>();
        slice.installCallouts(database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        // From here on the slice is used through CalloutRequests alone, the interface another
        // feature gets.
        CalloutRequests& callouts = slice;
        Find find;
        find.id = QUuid::createUuid();
        find.capturedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 0));
        find.rawValue = QStringLiteral("raw words");
        // Holds an answer already, so the answer row can show that a new one takes its place:
        // `Answer: earlier` becomes `Answer: for the kiosk` above the same raw words, with no
        // second answer line.
        find.text = QStringLiteral("Answer: earlier\nraw words");
        find.title = QStringLiteral("Old title");
        find.type = ZurufType::Idee;
        find.project = QStringLiteral("/p/alpha");
        QVERIFY(database->insert(find));
        fixture.await(callouts.capture().reloadCallouts());
        QCOMPARE(callouts.reading().list().finds().size(), size_t(1));
        fixture.store().reportStatus(lcStore(), QStringLiteral("before"));
        // Read back after reporting, so the comparison at the end holds whatever form the status
        // line gives the text.
        const QString before = fixture.store().state().statusLine();
        if (change == u"quiet"_qs) {
            QVERIFY(saved(fixture,
                          callouts.changes().changeQuietly(find.id, [](Find& row) { row.title = u"Quiet title"_qs; })));
        } else if (change == u"answer"_qs) {
            QVERIFY(saved(fixture, callouts.changes().noteAnswer(find.id, QStringLiteral("for the kiosk"))));
        } else if (change == u"forget"_qs) {
            fixture.await(callouts.changes().forgetCallout(find.id));
        } else {
            // Changes the row behind the slice's back, so the list has the old title until the
            // reload.
            Find elsewhere = find;
            elsewhere.title = QStringLiteral("Written elsewhere");
            QVERIFY(database->update(find, elsewhere));
            fixture.await(callouts.capture().reloadCallouts());
        }
        const std::optional<Find> stored = database->lookup(find.id).find;
        QCOMPARE(stored.has_value(), kept);
        QCOMPARE(callouts.reading().list().finds().size(), size_t(kept ? 1 : 0));
        if (kept) {
            QTEST(stored->title.value_or(QString()), "title");
            QTEST(stored->text.value_or(QString()), "text");
            QCOMPARE(callouts.reading().list().finds().front().title, stored->title);
            QCOMPARE(callouts.reading().list().finds().front().text, stored->text);
        }
        QCOMPARE(fixture.store().state().statusLine(), status.isEmpty() ? before : status);
    }

    // Another feature reads what the slice's parts hold, as soon as they hold it: the list, the
    // PARA book, the routing's names, and no facts of a project nothing was read of.
    void theReadModelReadsWhatTheSlicesPartsHold()
    {
        StoreFixture fixture;
        CalloutStore& slice = fixture.store().attachOnce<CalloutStore>();
        slice.para().loadPara(QDir(fixture.root()).filePath(u"para.json"_qs));
        // Looked up before the folders, the area and the callouts are set. The same pointer has to
        // show them afterwards, so it must read the live parts and not a snapshot.
        const CalloutInbox* inbox = ProjectReadModel::find<CalloutInbox>(fixture.store());
        QVERIFY(inbox);
        FolderCache shop;
        shop.id = QUuid::createUuid();
        shop.displayName = u"Web Shop"_qs;
        shop.path = u"/w/web-shop"_qs;
        fixture.store().setCachedFolders({shop});
        const std::optional<QUuid> area = slice.para().addArea(u"Health"_qs);
        QVERIFY(area);
        Find placed;
        placed.id = QUuid::createUuid();
        placed.capturedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 0), Qt::UTC);
        placed.rawValue = u"stretch daily"_qs;
        placed.area = area;
        Find unplaced;
        unplaced.id = QUuid::createUuid();
        unplaced.capturedAt = placed.capturedAt;
        unplaced.rawValue = u"call the bank"_qs;
        // Set straight into the list; this test has no database installed.
        slice.setFinds({placed, unplaced});

        QCOMPARE(inbox->list().finds().size(), size_t(2));
        QCOMPARE(inbox->list().findsForArea(*area).size(), size_t(1));
        QCOMPARE(inbox->list().findsForArea(*area).front().id, placed.id);
        // A callout with neither an area nor a project belongs to the Inbox; that is the second
        // one alone.
        QCOMPARE(inbox->list().eingangZurufe().size(), size_t(1));
        QCOMPARE(inbox->list().eingangZurufe().front().id, unplaced.id);
        QCOMPARE(inbox->para().areaCount(), qsizetype(1));
        QCOMPARE(inbox->para().book().areas.front().name, u"Health"_qs);
        QCOMPARE(inbox->routing().projectName(u"/w/web-shop"_qs), std::optional(u"Web Shop"_qs));
        // No cached folder has this path, so the name comes from its last part, with the closing
        // slash ignored.
        QCOMPARE(inbox->routing().projectName(u"/w/elsewhere/"_qs), std::optional(u"elsewhere"_qs));
        QCOMPARE(inbox->routing().projectName(std::nullopt), std::nullopt);
        // Looks a folder up by display name, the reverse of projectName.
        const FolderCache* named = inbox->routing().uniqueFolder(u"Web Shop"_qs);
        QVERIFY(named);
        QCOMPARE(named->path, shop.path);
        // A cached folder is not enough: nothing was read of its files, so both facts are empty.
        QCOMPARE(inbox->facts().readmeExcerpt(shop.path), std::nullopt);
        QCOMPARE(inbox->facts().vaultNotePath(shop.path), std::nullopt);
    }

    void deletingAnAreaLeavesItsCalloutsAndProjectsPlacedNowhere()
    {
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        fixture.store().attachOnce<CalloutStore>().installCallouts(
            database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        const QUuid health = *callouts.para().addArea(u"Health"_qs);
        const QUuid work = *callouts.para().addArea(u"Work"_qs);
        // Puts the project in Health as well, so deleting the area has to let go of a project and
        // not just of callouts.
        callouts.para().setProject(u"/p/gym"_qs, health, true);
        std::vector<Find> finds;
        // In order: Health alone, Health with a project, Work alone. The asserts below use these
        // positions as indexes 0, 1 and 2.
        for (const auto& [area, project] : {std::pair{std::optional(health), std::optional<QString>()},
                                            std::pair{std::optional(health), std::optional(u"/p/gym"_qs)},
                                            std::pair{std::optional(work), std::optional<QString>()}}) {
            Find find;
            find.id = QUuid::createUuid();
            find.capturedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 0));
            find.rawValue = u"thought %1"_qs.arg(finds.size());
            find.type = ZurufType::Idee;
            find.area = area;
            find.project = project;
            QVERIFY(database->insert(find));
            finds.push_back(find);
        }
        fixture.await(callouts.actions().loadFinds());
        fixture.await(callouts.para().deleteArea(health));
        QVERIFY(!callouts.para().book().areaWithId(health));
        QVERIFY(!callouts.para().book().areaOf(u"/p/gym"_qs));
        // Index 0 loses its area. Index 1 keeps its project, which also keeps it out of the Inbox
        // count below, and index 2 stays in the area that remains.
        QVERIFY(!database->lookup(finds[0].id).find->area);
        QCOMPARE(database->lookup(finds[1].id).find->project, std::optional(u"/p/gym"_qs));
        QCOMPARE(database->lookup(finds[2].id).find->area, std::optional(work));
        // The callout that lost its area is back in the Inbox.
        QCOMPARE(callouts.eingangZurufe().size(), size_t(1));
        QCOMPARE(callouts.eingangZurufe().front().id, finds[0].id);
    }

    // As the program quits, the write-ahead log goes into the callout file: a copy of the file
    // alone, as a backup takes it, holds the callouts. (Last: it tells the application it quits.)
    void theQuitLeavesTheCalloutsInTheFileAlone()
    {
        StoreFixture fixture;
        const QString file = QDir(fixture.root()).filePath(u"finds.db"_qs);
        auto database = std::make_shared<FindStore>(file);
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        callouts.installCallouts(database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        Find find;
        find.id = QUuid::createUuid();
        find.capturedAt = QDateTime(QDate(2026, 3, 9), QTime(8, 0));
        find.rawValue = u"kept through the quit"_qs;
        QVERIFY(database->insert(find));
        QVERIFY(QFileInfo(file + u"-wal"_qs).size() > 0); // the callout stands in the log so far

        // Emits the signal by name, which runs what is connected to it without ending this
        // process. `database` is still held here, so the log cannot have been written back by the
        // store closing; it has to be the quit itself that moves it.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit"));
        // Another folder, where no -wal file stands beside the copy: SQLite sees the main file
        // alone, and a callout still in the log would be missing from it.
        const QTemporaryDir backup;
        QVERIFY(QFile::copy(file, backup.filePath(u"finds.db"_qs)));
        FindStore copy(backup.filePath(u"finds.db"_qs));
        const std::vector<Find> kept = copy.all();
        QCOMPARE(kept.size(), size_t(1));
        QCOMPARE(kept.front().rawValue, find.rawValue);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it.
TAVRIN_TEST(CalloutStoreTest)
#include "CalloutStoreTest.moc"
