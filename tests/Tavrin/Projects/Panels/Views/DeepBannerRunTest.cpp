#include "tests/support/analysis/AnalysisFixture.h"

#include "Tavrin/AI/ClaudeBridge.h"
#include "Tavrin/Projects/DeepAnalysisTexts.h"
#include "Tavrin/Projects/Views/DeepAnalyzingBanner.h"
#include "tests/Tavrin/AI/AgentFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The banner over a deep analysis that runs through the Claude Code bridge and the fake
// `claude` tool: it shows each progress line the agent reports, then the fixed text again.
class DeepBannerRunTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsTheAgentsProgressLines()
    {
        const test::FakeClaudeScript script(
            {{"default.jsonl", test::readFile(test::fixturePath("claude/deep-analysis.jsonl"))}});
        test::AnalysisFixture fixture;
        fixture.store().setAIProvider(std::make_shared<ClaudeBridge>(test::fakeClaude(), false));
        AnalysisStore& analyses = fixture.analyses();
        const QUuid id = fixture.project(0).id;
        DeepAnalyzingBanner banner(id);
        banner.follow(analyses);
        DeepAnalyzingBanner other(QUuid::createUuid());
        other.follow(analyses);
        const QString fallback = QString::fromUtf16(DeepAnalysisTexts::bannerFallback);
        QStringList shown;
        QStringList shownByOther;
        // Connected after the banners, so each change has reached them.
        QObject::connect(&analyses, &AnalysisStore::runsChanged, &analyses, [&] {
            if (!shown.contains(banner.liveLine()))
                shown << banner.liveLine();
            if (!shownByOther.contains(other.liveLine()))
                shownByOther << other.liveLine();
        });
        analyses.deepAnalyze(id, true);
        fixture.waitIdle();
        QVERIFY(shown.contains(u"Read: /project/README.md"_qs));
        QVERIFY(shown.contains(u"Reading the project facts now."_qs));
        QCOMPARE(banner.liveLine(), fallback);
        QCOMPARE(shownByOther, QStringList{fallback});
    }
};

TAVRIN_TEST(DeepBannerRunTest)

#include "DeepBannerRunTest.moc"
