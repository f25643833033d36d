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
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs, u"beta"_qs, u"gamma"_qs}));
        // The projects have records with their git facts, as after a first scan; beta also a
        // rating's report.
        for (const auto& project : store.state().discoveredProjects) {
            store.scanner()->persistGit(ProjectScanner::analyzeGit(project.path), project);
            if (project.name == u"beta"_qs) {
                ReEntryReport rated;
                rated.overallGemScore = 60;
                store.scanner()->updateReport(project, rated, true);
            }
        }
        auto ai = std::make_shared<test::FakeAIProvider>();
        ai->answerCapabilities({capability(u"Structured logging"_qs, u"JSON lines"_qs, {u"logging"_qs})});
        // Nothing found for beta and gamma: no capability, the stamp is renewed all the same.
        ai->answerCapabilities({});
        ai->answerCapabilities({});
        store.setAIProvider(ai);
        KnowledgeStore knowledge(store);
        knowledge.capabilityScan(false);
        QVERIFY(store.state().isScanning);
        knowledge.capabilityScan(false); // a second start while it runs does nothing
        QVERIFY(fixture.settle());
        QTRY_COMPARE(knowledge.capabilityIndex().size(), size_t(1));
        QCOMPARE(store.state().statusLine(), u"✅ Knowledge scan done: 3/3 · 1 capability in 1 project"_qs);
        QVERIFY(!store.state().isScanning);
        QCOMPARE(store.state().scanTotal, qint64(0));
        QCOMPARE(store.state().scanMode, ScanMode::Ai);
        QCOMPARE(ai->calls().size(), size_t(3));
        QMap<QString, std::optional<WibbeltData>> records;
        for (const auto& project : store.state().discoveredProjects) {
            records.insert(project.name, StoreFixture::record(project.path));
            QVERIFY2(records[project.name]->scan && records[project.name]->scan->capability, qPrintable(project.name));
        }
        // The stored capabilities reach the index and the record; beta's report holds an empty
        // list, and gamma, which had no report, still has none.
        QCOMPARE(knowledge.capabilityIndex().front().capability.name, u"Structured logging"_qs);
        QCOMPARE(records[u"beta"_qs]->report->capabilities, std::optional(std::vector<Capability>{}));
        QCOMPARE(records[u"beta"_qs]->report->overallGemScore, std::optional<qint64>(60));
        QVERIFY(!records[u"gamma"_qs]->report);

        // Nothing changed since the stamps, those of the empty answers among them: nothing to do.
        knowledge.capabilityScan(false);
        QVERIFY(fixture.settle());
        QTRY_VERIFY(!store.state().isScanning);
        QCOMPARE(store.state().statusLine(), u"✅ Knowledge up to date — nothing to scan"_qs);
        QCOMPARE(ai->calls().size(), size_t(3));
    }

    void aFailedProjectStaysUnstampedAndWithoutProvider()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(u"watch"_qs, {u"alpha"_qs}));
        KnowledgeStore knowledge(store);
        knowledge.capabilityScan(true);
        QVERIFY(fixture.settle());
        QCOMPARE(store.state().statusLine(), u"⚠️ No AI provider"_qs);
        QVERIFY(!store.state().isScanning);

        auto ai = std::make_shared<test::FakeAIProvider>();
        ai->fail(test::FakeAIProvider::Operation::Capabilities, std::make_exception_ptr(std::runtime_error("down")));
        store.setAIProvider(ai);
        knowledge.capabilityScan(true);
        QVERIFY(fixture.settle());
        QCOMPARE(store.state().statusLine(), u"⚠️ Knowledge scan failed: 1/1 could not be scanned, see the log"_qs);
        const std::optional<WibbeltData> record = StoreFixture::record(store.state().discoveredProjects.front().path);
        QVERIFY(!record || !record->scan || !record->scan->capability);
    }
};

TAVRIN_TEST(CapabilityScanTest)
#include "CapabilityScanTest.moc"
