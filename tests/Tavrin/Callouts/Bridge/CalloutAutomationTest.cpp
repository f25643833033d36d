/*
 * Drives the callout actions of a WibbeltActionProvider by name and string parameters, then checks
 * the ActionResult against what landed in the FindStore and in the PARA book. Each test gets its
 * own temporary folder, ledger, store, registry and provider from init, and cleanup takes them
 * down again in dependency order. Requests go through run, which blocks until the action has
 * ended, so a test can read the result on its next line. The snapshot test goes the other way: it
 * writes callouts into the database, loads them into the store and reads the keys a
 * WibbeltStateProvider gives back.
 */
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/CalloutViews.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

using CalloutParameters = QMap<QString, QString>;

// Builds a cached project whose path is w/<name> under the home folder. Nothing creates that
// folder on disk; the filing test only compares the path, so "shop" has to come back as
// <home>/w/shop.
FolderCache automationRow(const QString& name)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = QDir::home().filePath(u"w/"_qs + name);
    return row;
}

} // namespace

// Callouts captured and filed through the automation bridge.
class CalloutAutomationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The order follows the references: the store takes the ledger, the registry takes the store,
    // and the provider takes both. The callout slice is attached and given its database before any
    // action can run.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_ledger = std::make_unique<DecisionLedgerStore>(m_dir->filePath(u"decisions.json"_qs));
        m_store = std::make_unique<WibbeltStore>(*m_ledger);
        m_database = std::make_shared<FindStore>(m_dir->filePath(u"finds.db"_qs));
        m_callouts = &m_store->attach<CalloutStore>();
        m_callouts->installCallouts(m_database, [] { return QDateTime::currentDateTimeUtc(); });
        // The only project the actions can find by name; "shops" below misses it on purpose.
        m_store->setCachedFolders({automationRow(u"shop"_qs)});
        m_callouts->para().loadPara(m_dir->filePath(u"para.json"_qs));
        // The callouts' actions and keys come with their registration, as in the application.
        m_registry = std::make_unique<MainRegistry>(*m_store);
        registerCalloutViews(*m_registry);
        m_actions = std::make_unique<WibbeltActionProvider>(*m_store, m_registry.get());
        // The actions under test run only under the .rovivotest identifier, so it is set here for
        // each test and taken back in cleanup. A test of the refusal has to clear it itself.
        locations::setBundleIdentifier(locations::releaseBundleIdentifier() + u".rovivotest"_qs);
    }
    void cleanup()
    {
        locations::setBundleIdentifier(std::nullopt);
        // The restore may still be working with the ledger, so it has to be idle before m_ledger
        // goes. The resets after it run from user to used: provider, registry, store, ledger.
        QTRY_VERIFY_WITH_TIMEOUT(m_store->ledgerRestore().idle(), 20000);
        m_actions.reset();
        m_registry.reset();
        m_store.reset();
        m_ledger.reset();
    }

    // On success the message is the bare id of the new callout, with no text around it. QUuid
    // turns a string that is no id into a null one, so the isNull check proves the format before
    // the lookup.
    void aCaptureAnswersWithTheNewId()
    {
        const ActionResult result = run(u"zurufCapture"_qs,
                                        {{u"text"_qs, u"check the shop's prices"_qs},
                                         {u"source"_qs, u"phone"_qs},
                                         {u"lat"_qs, u"52.5"_qs},
                                         {u"lon"_qs, u"13.4"_qs},
                                         {u"placeName"_qs, u"Berlin"_qs}});
        QVERIFY2(result.success, qPrintable(result.message));
        const QUuid id(result.message);
        QVERIFY(!id.isNull());
        QTRY_VERIFY(m_database->lookup(id).find);
        const Find stored = *m_database->lookup(id).find;
        QCOMPARE(stored.source, u"phone"_qs);
        // Latitude and longitude arrive as strings and must come out as the numbers 52.5 and 13.4,
        // together with the name as one Place.
        QCOMPARE(stored.place, std::optional(Find::Place{52.5, 13.4, u"Berlin"_qs}));
        // Two spaces count as no text: the action fails instead of storing a blank callout.
        const ActionResult empty = run(u"zurufCapture"_qs, {{u"text"_qs, u"  "_qs}});
        QVERIFY(!empty.success);
        QCOMPARE(empty.message, u"text missing"_qs);
    }

    // An empty project column means the callout ends with no project; "/keep" is the project it
    // starts with, so a row expecting "/keep" shows that a refused request left the filing alone.
    void filingFollowsTheNames_data()
    {
        QTest::addColumn<CalloutParameters>("parameters");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("project");
        QTest::addColumn<bool>("inArea");
        QTest::newRow("area") << CalloutParameters{{u"area"_qs, u"Health"_qs}} << true << u"assigned"_qs << QString()
                              << true;
        // The area added by the test is "Health"; "health" differs only in case and is refused, so
        // area names match exactly.
        QTest::newRow("unknown area") << CalloutParameters{{u"area"_qs, u"health"_qs}} << false << u"no area health"_qs
                                      << u"/keep"_qs << false;
        QTest::newRow("project") << CalloutParameters{{u"project"_qs, u"shop"_qs}} << true << u"assigned"_qs
                                 << QDir::home().filePath(u"w/shop"_qs) << false;
        QTest::newRow("unknown project") << CalloutParameters{{u"project"_qs, u"shops"_qs}} << false
                                         << u"no project shops"_qs << u"/keep"_qs << false;
        // Without a project or an area the request is still a valid one: it takes the callout out
        // of "/keep" and files it nowhere.
        QTest::newRow("neither clears") << CalloutParameters{} << true << u"assigned"_qs << QString() << false;
    }
    void filingFollowsTheNames()
    {
        QFETCH(CalloutParameters, parameters);
        m_callouts->para().addArea(u"Health"_qs);
        Find find;
        find.id = QUuid::createUuid();
        find.capturedAt = QDateTime::currentDateTimeUtc();
        find.rawValue = u"a thought"_qs;
        // A starting project makes both outcomes visible: cleared or replaced on success,
        // untouched on failure.
        find.project = u"/keep"_qs;
        QVERIFY(m_database->insert(find));
        parameters.insert(u"id"_qs, find.id.toString(QUuid::WithoutBraces));
        const ActionResult result = run(u"zurufAssign"_qs, parameters);
        // QTEST compares with the column of the current data row, so success and message need no
        // QFETCH.
        QTEST(result.success, "success");
        QTEST(result.message, "message");
        QFETCH(QString, project);
        QFETCH(bool, inArea);
        // value_or turns a missing project into an empty string, which is how the rows spell
        // "none". Once the project matches, the area is read without a further wait.
        QTRY_COMPARE(m_database->lookup(find.id).find->project.value_or(QString()), project);
        QCOMPARE(m_database->lookup(find.id).find->area.has_value(), inArea);
        // An id that does not parse is refused as well, whatever the row's own parameters were.
        QVERIFY(!run(u"zurufAssign"_qs, {{u"id"_qs, u"nope"_qs}}).success);
    }

    void theyAreForTheTestBundleOnly_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<CalloutParameters>("parameters");
        QTest::newRow("capture") << u"zurufCapture"_qs << CalloutParameters{{u"text"_qs, u"x"_qs}};
        QTest::newRow("voice memo") << u"zurufVoiceMemo"_qs << CalloutParameters{{u"path"_qs, u"/memo.m4a"_qs}};
    }
    void theyAreForTheTestBundleOnly()
    {
        QFETCH(QString, action);
        QFETCH(CalloutParameters, parameters);
        // Undoes what init set, so the action meets the ordinary identifier. Both rows have their
        // parameter filled in, which leaves the identifier as the reason for the refusal.
        locations::setBundleIdentifier(std::nullopt);
        const ActionResult refused = run(action, parameters);
        QCOMPARE(refused.message, action + u" runs only in the rovivotest bundle"_qs);
        QVERIFY(m_database->all().empty());
    }

    // A recording that gives no text yet stores nothing: a later pass tries again.
    void aVoiceMemoThatFailsWaits()
    {
        // No file of this name was written to the fresh folder, so there is nothing to transcribe.
        const ActionResult waiting = run(u"zurufVoiceMemo"_qs, {{u"path"_qs, m_dir->filePath(u"gone.m4a"_qs)}});
        QVERIFY(!waiting.success);
        QCOMPARE(waiting.message, u"not transcribed yet"_qs);
        // A request without a path fails too, and the check below covers both attempts: neither
        // left a callout behind.
        QVERIFY(!run(u"zurufVoiceMemo"_qs, {}).success);
        QVERIFY(m_database->all().empty());
    }

    // An area only in memory is gone at the next start: the caller hears it was not saved, and
    // hears it added once a write succeeds.
    void anAreaIsAnsweredAsAddedOnlyOnceSaved()
    {
        const QString blocked = m_dir->filePath(u"blocked"_qs);
        QFile inTheWay(blocked);
        QVERIFY(inTheWay.open(QIODevice::WriteOnly)); // a file where the book's folder should be
        inTheWay.close();
        // The book's path now runs through a plain file, so no folder can exist there and the save
        // has to fail.
        m_callouts->para().loadPara(blocked + u"/para.json"_qs);
        const ActionResult refused = run(u"areaAdd"_qs, {{u"name"_qs, u"Clients"_qs}});
        QVERIFY2(!refused.success, qPrintable(refused.message));
        QVERIFY2(refused.message.startsWith(u"PARA book not saved"_qs), qPrintable(refused.message));
        // Swapping the file for a real folder of the same name lets the next save through without
        // loading the book again.
        QVERIFY(QFile::remove(blocked));
        QVERIFY(QDir(m_dir->path()).mkdir(u"blocked"_qs));
        const ActionResult added = run(u"areaAdd"_qs, {{u"name"_qs, u"Garden"_qs}});
        QVERIFY2(added.success, qPrintable(added.message));
        QVERIFY(QFileInfo::exists(blocked + u"/para.json"_qs));
    }

    void theSnapshotNamesTheListsAndTheLatestCallout()
    {
        QMap<QString, QString> snapshot =
            WibbeltStateProvider(*m_store, m_registry.get()).capture(QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot.value(u"para.eingang"_qs), u"0"_qs);
        // With no callout the key is absent, not empty; a reader can tell "none yet" from a blank
        // value.
        QVERIFY(!snapshot.contains(u"zuruf.lastId"_qs));
        const QUuid area = *m_callouts->para().addArea(u"Health"_qs);
        Find older;
        older.id = QUuid::createUuid();
        older.capturedAt = QDateTime::currentDateTimeUtc().addDays(-1);
        older.rawValue = u"https://example.org/read"_qs;
        older.kind = Find::Kind::Url;
        Find latest;
        latest.id = QUuid::createUuid();
        latest.capturedAt = QDateTime::currentDateTimeUtc();
        latest.rawValue = u"sleep more"_qs;
        latest.type = ZurufType::Idee;
        latest.area = area;
        // This path is not among the cached folders, while the area is known. zuruf.lastProject is
        // expected to show "Health", the area's name, and not the path.
        latest.project = u"/not/known"_qs;
        latest.assignedBy = Find::Assignment::Du;
        // Copies the older callout's time, so latest stays the newest of the three. The copy needs
        // its own id, and its Used status sets it apart from the open link: one callout each for
        // para.ressourcen and para.archiv.
        Find closed = older;
        closed.id = QUuid::createUuid();
        closed.rawValue = u"done thing"_qs;
        closed.kind = Find::Kind::Text;
        closed.status = Find::Status::Used;
        for (const Find& find : {older, latest, closed})
            QVERIFY(m_database->insert(find));
        // The rows went straight into the database; the store's list has to be loaded before the
        // snapshot can count them.
        QCoro::waitFor(m_store->attachOnce<CalloutStore>().actions().loadFinds());
        snapshot = WibbeltStateProvider(*m_store, m_registry.get()).capture(QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot.value(u"para.ressourcen"_qs), u"1"_qs);
        QCOMPARE(snapshot.value(u"para.archiv"_qs), u"1"_qs);
        // The snapshot writes the id in upper case without braces, whereas QUuid prints lower
        // case.
        QCOMPARE(snapshot.value(u"zuruf.lastId"_qs), latest.id.toString(QUuid::WithoutBraces).toUpper());
        QCOMPARE(snapshot.value(u"zuruf.lastTitle"_qs), u"sleep more"_qs);
        QCOMPARE(snapshot.value(u"zuruf.lastType"_qs), u"idee"_qs);
        QCOMPARE(snapshot.value(u"zuruf.lastProject"_qs), u"Health"_qs);
        QCOMPARE(snapshot.value(u"zuruf.lastBy"_qs), u"du"_qs);
        QCOMPARE(snapshot.value(u"zuruf.lastEnriched"_qs), u"false"_qs);
        QCOMPARE(snapshot.value(u"zuruf.cloud"_qs), u"aus"_qs);
    }

private:
    // Spins an event loop until the coroutine has finished, so actions that suspend can be tested
    // in straight-line code.
    ActionResult run(const QString& action, const CalloutParameters& parameters)
    {
        return QCoro::waitFor(m_actions->execute(action, parameters));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DecisionLedgerStore> m_ledger;
    std::unique_ptr<WibbeltStore> m_store;
    std::shared_ptr<FindStore> m_database;
    // Points at the slice attached to m_store, not owned here: it is stale once cleanup has reset
    // the store, until init sets it anew.
    CalloutStore* m_callouts = nullptr;
    std::unique_ptr<MainRegistry> m_registry;
    std::unique_ptr<WibbeltActionProvider> m_actions;
};

TAVRIN_TEST(CalloutAutomationTest)
#include "CalloutAutomationTest.moc"
