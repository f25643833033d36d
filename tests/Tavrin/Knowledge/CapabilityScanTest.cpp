#include "Tavrin/Knowledge/KnowledgeStore.h"
#include "Tavrin/Store/ScanStore.h"
#include "tests/Tavrin/Knowledge/KnowledgeRows.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QtTest>

using namespace tavrin;
using test::capability;
using test::StoreFixture;

class CapabilityScanTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scansTheChangedProjectsAndRebuildsTheIndex()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs, u"beta"_qs}));
        // Both projects have records with their git facts, as after a first scan.
        for (const auto& project : store.state().discoveredProjects)
            store.scanner()->persistGit(ProjectScanner::analyzeGit(project.path), project);
        auto ai = std::make_shared<test::FakeAIProvider>();
        ai->answerCapabilities({capability(u"Structured logging"_qs, u"JSON lines"_qs, {u"logging"_qs})});
        ai->answerCapabilities({}); // nothing found: the record keeps its list, the stamp is renewed
        store.setAIProvider(ai);
        KnowledgeStore knowledge(store);
        knowledge.capabilityScan(false);
        QVERIFY(store.state().isScanning);
        knowledge.capabilityScan(false); // a second start while it runs does nothing
        QVERIFY(fixture.settle());
        QTRY_COMPARE(knowledge.capabilityIndex().size(), size_t(1));
        QCOMPARE(store.state().statusMessage, u"✅ Knowledge scan done: 2/2"_qs);
        QVERIFY(!store.state().isScanning);
        QCOMPARE(store.state().scanTotal, qint64(0));
        QCOMPARE(store.state().scanMode, ScanMode::Ai);
        QCOMPARE(ai->calls().size(), size_t(2));
        int stamped = 0;
        for (const auto& project : store.state().discoveredProjects) {
            const std::optional<WibbeltData> record = StoreFixture::record(project.path);
            stamped += record && record->scan && record->scan->capability ? 1 : 0;
        }
        QCOMPARE(stamped, 2);
        // The stored capabilities reach the index and the record; the empty answer kept none.
        QCOMPARE(knowledge.capabilityIndex().front().capability.name, u"Structured logging"_qs);
    }

    void aFailedProjectStaysUnstampedAndWithoutProvider()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs}));
        KnowledgeStore knowledge(store);
        knowledge.capabilityScan(true);
        QVERIFY(fixture.settle());
        QCOMPARE(store.state().statusMessage, u"⚠️ No AI provider"_qs);
        QVERIFY(!store.state().isScanning);

        auto ai = std::make_shared<test::FakeAIProvider>();
        ai->fail(test::FakeAIProvider::Operation::Capabilities, std::make_exception_ptr(std::runtime_error("down")));
        store.setAIProvider(ai);
        knowledge.capabilityScan(true);
        QVERIFY(fixture.settle());
        QCOMPARE(store.state().statusMessage, u"✅ Knowledge scan done: 1/1"_qs);
        const std::optional<WibbeltData> record = StoreFixture::record(store.state().discoveredProjects.front().path);
        QVERIFY(!record || !record->scan || !record->scan->capability);
    }
};

TAVRIN_TEST(CapabilityScanTest)
#include "CapabilityScanTest.moc"
