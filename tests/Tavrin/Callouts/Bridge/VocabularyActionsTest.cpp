/*
 * Drives the vocabBuild action with combinations of its cancel and force parameters, and reads the
 * book's areas, vocabulary count and progress from the snapshot. A FakeAIProvider stands in for
 * the AI: it gives canned answers, records its calls and can be held in the middle of one. init
 * builds a fresh store with two projects, and cleanup waits for a running build before it takes
 * the store down. Builds go on after the action has answered, so the tests poll for their results.
 */
#include "Tavrin/Automation/WibbeltActionProvider.h"
#include "Tavrin/Automation/WibbeltStateProvider.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/Views/CalloutViews.h"
#include "Tavrin/Callouts/VocabularyBuilder.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/LedgerRestore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Locations.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::FakeAIProvider;

namespace {

using VocabParameters = QMap<QString, QString>;

// A cached project at w/<name> under the home folder. The tests use the same path as the key into
// the book's vocabulary, so the two spellings have to stay alike.
FolderCache vocabRow(const QString& name)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = QDir::home().filePath(u"w/"_qs + name);
    return row;
}

} // namespace

// The vocabulary build through the automation bridge, and the PARA keys of the snapshot.
class VocabularyActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>(); // a book of its own for every test
        m_ledger = std::make_unique<DecisionLedgerStore>(m_dir->filePath(u"decisions.json"_qs));
        m_store = std::make_unique<WibbeltStore>(*m_ledger);
        // The order matters to the canned answers: they name projects by number, and "P2" is
        // expected to reach kasse, the second row.
        m_store->setCachedFolders({vocabRow(u"shop"_qs), vocabRow(u"kasse"_qs)});
        m_provider = std::make_shared<FakeAIProvider>();
        m_store->setAIProvider(m_provider);
        m_callouts = &m_store->attach<CalloutStore>();
        m_callouts->para().loadPara(m_dir->filePath(u"para.json"_qs));
        m_registry = std::make_unique<MainRegistry>(*m_store);
        registerCalloutViews(*m_registry);
        m_actions = std::make_unique<WibbeltActionProvider>(*m_store, m_registry.get());
        locations::setBundleIdentifier(locations::releaseBundleIdentifier() + u".rovivotest"_qs);
    }
    void cleanup()
    {
        locations::setBundleIdentifier(std::nullopt);
        // Has to come before the store is reset, since m_callouts points into it and a build may
        // still be using the provider.
        QTRY_VERIFY(!m_callouts->vocabulary().vocabBuilding());
        QTRY_VERIFY_WITH_TIMEOUT(m_store->ledgerRestore().idle(), 20000);
        m_actions.reset();
        m_registry.reset();
        m_store.reset();
        m_ledger.reset();
    }

    void onlyInTheTestBundle()
    {
        locations::setBundleIdentifier(std::nullopt);
        const ActionResult refused = run({{u"cancel"_qs, u"1"_qs}});
        QVERIFY(!refused.success);
        QCOMPARE(refused.message, u"vocabBuild runs only in the rovivotest bundle"_qs);
        // Even a cancel is refused outside the test bundle, and the AI was not asked.
        QVERIFY(m_provider->calls().empty());
    }

    // With both flags set, cancel wins: no build starts, although force alone would start one. The
    // status line shows the cancel even though nothing was running.
    void aCancelOnlyCancels()
    {
        const ActionResult result = run({{u"cancel"_qs, u"1"_qs}, {u"force"_qs, u"1"_qs}});
        QVERIFY(result.success);
        QCOMPARE(result.message, u"cancelled"_qs);
        QCOMPARE(m_store->state().statusLine(), u"📚 Project vocabulary cancelled — what’s done stays"_qs);
        QVERIFY(!m_callouts->vocabulary().vocabBuilding());
    }

    void forceRebuildsEveryProject()
    {
        // Both projects already have an alias, so only a forced build has a reason to ask about
        // them.
        m_callouts->para().changePara([](ParaBook& book) {
            for (const QString& name : {u"shop"_qs, u"kasse"_qs})
                book.vocab.insert(QDir::home().filePath(u"w/"_qs + name),
                                  {{u"old"_qs}, {}, QDateTime::currentDateTimeUtc()});
        });
        // Answers for one project only; the alias "till" must replace "old" for kasse.
        m_provider->answerText(FakeAIProvider::Operation::Complete,
                               u"{\"P2\": {\"aliases\": [\"till\"], \"tags\": []}}"_qs);
        // A cancel of "0" is not a cancel, so the forced build goes ahead.
        const ActionResult result = run({{u"cancel"_qs, u"0"_qs}, {u"force"_qs, u"1"_qs}});
        QCOMPARE(result.message, u"vocabulary build started"_qs);
        // The action answers once the build has started, so the alias is polled for.
        QTRY_COMPARE(m_callouts->para().book().vocab.value(QDir::home().filePath(u"w/kasse"_qs)).aliases,
                     QStringList{u"till"_qs});
        // Two projects, one call: the build asks about both together.
        QCOMPARE(m_provider->calls().size(), size_t(1));
        QVERIFY(!m_callouts->vocabulary().vocabTaskRunning()); // not the user's task
    }

    void anyOtherForceTakesThePlainStart()
    {
        // Every project has vocabulary: the plain start asks about none, a forced build would.
        m_callouts->para().changePara([](ParaBook& book) {
            for (const QString& name : {u"shop"_qs, u"kasse"_qs})
                book.vocab.insert(QDir::home().filePath(u"w/"_qs + name),
                                  {{u"old"_qs}, {}, QDateTime::currentDateTimeUtc()});
        });
        // Only "1" forces a build. Any other value is no error; it is treated as if force were
        // absent.
        const ActionResult result = run({{u"force"_qs, u"yes"_qs}});
        QCOMPARE(result.message, u"vocabulary build started"_qs);
        QTRY_VERIFY(!m_callouts->vocabulary().vocabTaskRunning());
        QVERIFY(m_provider->calls().empty());
        // The old alias is still there, so the plain start did not clear what it skipped.
        QCOMPARE(m_callouts->para().book().vocab.value(QDir::home().filePath(u"w/shop"_qs)).aliases,
                 QStringList{u"old"_qs});
    }

    void theSnapshotShowsTheBook()
    {
        QMap<QString, QString> snapshot =
            WibbeltStateProvider(*m_store, m_registry.get()).capture(QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot.value(u"para.areas"_qs), QString());
        QCOMPARE(snapshot.value(u"para.vocab"_qs), u"0"_qs);
        QCOMPARE(snapshot.value(u"para.vocabProgress"_qs), u"-"_qs);
        m_callouts->para().addArea(u"Clients"_qs);
        m_callouts->para().addArea(u"Games"_qs);
        // Held inside the provider's call: the build is under way with 0 of 2 back.
        QSemaphore held;
        QSemaphore release;
        m_provider->setBeforeAnswer([&](const FakeAIProvider::Call&) {
            held.release();
            release.acquire();
        });
        // Covers only the first of the two projects, which is why para.vocab ends at 1 and not 2.
        m_provider->answerText(FakeAIProvider::Operation::Complete,
                               u"{\"P1\": {\"aliases\": [\"laden\"], \"tags\": []}}"_qs);
        m_callouts->vocabulary().startVocabulary();
        QVERIFY(held.tryAcquire(1, 10000)); // the worker holds it, not this thread
        snapshot = WibbeltStateProvider(*m_store, m_registry.get()).capture(QDateTime::currentDateTimeUtc());
        // The areas are joined by commas in the order they were added.
        QCOMPARE(snapshot.value(u"para.areas"_qs), u"Clients,Games"_qs);
        QCOMPARE(snapshot.value(u"para.vocabProgress"_qs), u"0/2"_qs);
        // Lets the worker go on; without it the wait below could not succeed.
        release.release();
        QTRY_VERIFY(!m_callouts->vocabulary().vocabBuilding());
        snapshot = WibbeltStateProvider(*m_store, m_registry.get()).capture(QDateTime::currentDateTimeUtc());
        QCOMPARE(snapshot.value(u"para.vocab"_qs), u"1"_qs);
        // A finished build shows "-" again, not "2/2".
        QCOMPARE(snapshot.value(u"para.vocabProgress"_qs), u"-"_qs);
    }

private:
    // The action answers when the build has been started or refused, not when it is done. Checks
    // on the vocabulary itself have to wait separately.
    ActionResult run(const VocabParameters& parameters)
    {
        return QCoro::waitFor(m_actions->execute(u"vocabBuild"_qs, parameters));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DecisionLedgerStore> m_ledger;
    std::unique_ptr<WibbeltStore> m_store;
    std::shared_ptr<FakeAIProvider> m_provider;
    // Belongs to m_store; valid from init until cleanup resets the store.
    CalloutStore* m_callouts = nullptr;
    std::unique_ptr<MainRegistry> m_registry;
    std::unique_ptr<WibbeltActionProvider> m_actions;
};

TAVRIN_TEST(VocabularyActionsTest)

#include "VocabularyActionsTest.moc"
