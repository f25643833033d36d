#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Analyses/AnalysisDoor.h"
#include "Tavrin/Analyses/AnalysisRequests.h"
#include "Tavrin/Projects/ProjectBarActions.h"
#include "Tavrin/Projects/ProjectBarButtons.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>

using namespace tavrin;
using namespace tavrin::ProjectBarButtons;
using test::StoreFixture;

namespace {

const QUuid barProject = QUuid::fromString(QStringLiteral("{7d3c1b9e-2f4a-4c51-9a0e-1b2c3d4e5f60}"));
const QUuid barOther = QUuid::fromString(QStringLiteral("{0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0}"));

// The runs with `project` in the named sets.
AnalysisState barRuns(const QStringList& sets, const QUuid& project = barProject)
{
    AnalysisState runs;
    const std::pair<const char*, QSet<QUuid> AnalysisState::*> named[] = {
        {"deep", &AnalysisState::deepAnalyzingIds},           {"full", &AnalysisState::fullAnalysisIds},
        {"potential", &AnalysisState::analyzingPotentialIds}, {"audit", &AnalysisState::implementingIds},
        {"demand", &AnalysisState::validatingDemandIds},      {"marketing", &AnalysisState::marketingIds},
    };
    for (const auto& [name, set] : named)
        if (sets.contains(QString::fromUtf8(name)))
            (runs.*set).insert(project);
    return runs;
}

QStringList barSymbols(const std::vector<Button>& shown)
{
    QStringList symbols;
    for (const Button& button : shown)
        symbols << button.symbol;
    return symbols;
}

// The analyses as a test stands them in: each start is a line "KIND ID".
class RecordedAnalyses final : public AnalysisRequests {
public:
    QStringList lines;

    void deepAnalyze(QUuid id, bool force) override { note(force ? "deep forced" : "deep", id); }
    void deepAnalyzeSelected(bool) override { lines << QStringLiteral("selected"); }
    void deepAnalyzeAboveThreshold(qint64, bool) override { lines << QStringLiteral("above"); }
    void analyzePotential(QUuid id) override { note("potential", id); }
    void analyzeImplementation(QUuid id) override { note("audit", id); }
    void validateDemand(QUuid id) override { note("demand", id); }
    void analyzeMarketing(QUuid id) override { note("marketing", id); }
    void runSetupCheck(QUuid id) override { note("setup", id); }
    void runFullAnalysis(QUuid id) override { note("full", id); }

private:
    void note(const char* kind, QUuid id) { lines << QString::fromUtf8(kind) + u' ' + id.toString(); }
};

using Start = std::function<void(const QUuid&)> ProjectBarActions::*;

} // namespace

Q_DECLARE_METATYPE(Start)

class ProjectBarButtonsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runningFlag_data()
    {
        QTest::addColumn<QStringList>("sets");
        QTest::addColumn<bool>("otherProject");
        QTest::addColumn<bool>("running");
        QTest::newRow("nothing runs") << QStringList() << false << false;
        QTest::newRow("deep") << QStringList{u"deep"_qs} << false << true;
        QTest::newRow("full chain") << QStringList{u"full"_qs} << false << true;
        QTest::newRow("potential alone") << QStringList{u"potential"_qs} << false << false;
        QTest::newRow("audit alone") << QStringList{u"audit"_qs} << false << false;
        QTest::newRow("demand and marketing") << QStringList{u"demand"_qs, u"marketing"_qs} << false << false;
        QTest::newRow("deep of another project") << QStringList{u"deep"_qs, u"full"_qs} << true << false;
    }
    void runningFlag()
    {
        QFETCH(QStringList, sets);
        QFETCH(bool, otherProject);
        QFETCH(bool, running);
        const AnalysisState runs = barRuns(sets, otherProject ? barOther : barProject);
        QCOMPARE(analysisRunning(runs, barProject), running);
        const Button sparkles = buttons(false, analysisRunning(runs, barProject)).back();
        QCOMPARE(sparkles.action, Action::Reanalyze);
        QCOMPARE(sparkles.enabled, !running);
        QCOMPARE(sparkles.tip,
                 running ? u"Analyzing…"_qs
                         : u"Re-analyze everything (deep, potential, audit, worth it?, marketing)"_qs);
        QCOMPARE(sparkles.label, u"Re-analyze everything"_qs); // the same while it runs
    }

    void buttonOrder_data()
    {
        QTest::addColumn<bool>("hasGitHub");
        QTest::addColumn<QStringList>("symbols");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("without GitHub") << false
                                        << QStringList{u"apple.terminal"_qs,
                                                       u"chevron.left.forwardslash.chevron.right"_qs, u"folder"_qs,
                                                       u"sparkles"_qs}
                                        << QStringList{u"Open in Terminal"_qs, u"Open in Editor"_qs,
                                                       u"Show in Finder"_qs, u"Re-analyze everything"_qs};
        QTest::newRow("with GitHub") << true
                                     << QStringList{u"apple.terminal"_qs, u"chevron.left.forwardslash.chevron.right"_qs,
                                                    u"folder"_qs, u"globe"_qs, u"sparkles"_qs}
                                     << QStringList{u"Open in Terminal"_qs, u"Open in Editor"_qs, u"Show in Finder"_qs,
                                                    u"Open on GitHub"_qs, u"Re-analyze everything"_qs};
    }
    void buttonOrder()
    {
        QFETCH(bool, hasGitHub);
        QFETCH(QStringList, symbols);
        QFETCH(QStringList, labels);
        const std::vector<Button> shown = buttons(hasGitHub, false);
        QCOMPARE(barSymbols(shown), symbols);
        QStringList got;
        for (const Button& button : shown) {
            got << button.label;
            QVERIFY(button.enabled);
            if (button.action != Action::Reanalyze)
                QCOMPARE(button.tip, button.label);
        }
        QCOMPARE(got, labels);
    }

    // "Deep Analysis Only" does nothing while the deep analysis runs; the other two start unless
    // their own analysis of the project runs, whatever else does.
    void singleRuns_data()
    {
        QTest::addColumn<QStringList>("sets");
        QTest::addColumn<bool>("deep");
        QTest::addColumn<bool>("potential");
        QTest::addColumn<bool>("audit");
        QTest::newRow("idle") << QStringList() << true << true << true;
        QTest::newRow("deep runs") << QStringList{u"deep"_qs} << false << true << true;
        QTest::newRow("full chain runs") << QStringList{u"full"_qs} << true << true << true;
        QTest::newRow("potential runs") << QStringList{u"potential"_qs} << true << false << true;
        QTest::newRow("audit runs") << QStringList{u"audit"_qs} << true << true << false;
        QTest::newRow("all three") << QStringList{u"deep"_qs, u"potential"_qs, u"audit"_qs} << false << false << false;
    }
    void singleRuns()
    {
        QFETCH(QStringList, sets);
        QFETCH(bool, deep);
        QFETCH(bool, potential);
        QFETCH(bool, audit);
        const AnalysisState runs = barRuns(sets);
        QCOMPARE(startsNow(SingleRun::DeepOnly, runs, barProject), deep);
        QCOMPARE(startsNow(SingleRun::PotentialOnly, runs, barProject), potential);
        QCOMPARE(startsNow(SingleRun::ImplementationOnly, runs, barProject), audit);
        // Another project's runs hold nothing back.
        for (SingleRun run : {SingleRun::DeepOnly, SingleRun::PotentialOnly, SingleRun::ImplementationOnly})
            QVERIFY(startsNow(run, runs, barOther));
    }

    void menuEntries()
    {
        QStringList texts;
        for (const MenuEntry& entry : reanalyzeMenu())
            texts << entry.text;
        QCOMPARE(texts, (QStringList{u"Deep Analysis Only"_qs, u"Potential Only"_qs, u"Implementation Audit Only"_qs}));
        QCOMPARE(reanalyzeMenu().front().run, SingleRun::DeepOnly);
        QCOMPARE(reanalyzeMenu().back().run, SingleRun::ImplementationOnly);
    }

    void eachButtonAsksTheAnalysesBehindTheirDoor_data()
    {
        QTest::addColumn<Start>("start");
        QTest::addColumn<QString>("asked");
        QTest::newRow("full") << Start(&ProjectBarActions::runFullAnalysis) << QStringLiteral("full");
        QTest::newRow("potential") << Start(&ProjectBarActions::analyzePotential) << QStringLiteral("potential");
        QTest::newRow("audit") << Start(&ProjectBarActions::analyzeImplementation) << QStringLiteral("audit");
        QTest::newRow("deep") << Start(&ProjectBarActions::deepAnalyze) << QStringLiteral("deep forced");
    }

    void eachButtonAsksTheAnalysesBehindTheirDoor()
    {
        QFETCH(Start, start);
        QFETCH(QString, asked);
        StoreFixture fixture;
        const ProjectBarActions actions = ProjectBarActions::application(fixture.store());
        // Before the analyses are there, a press does nothing.
        (actions.*start)(barProject);

        RecordedAnalyses analyses;
        fixture.store().attachOnce<AnalysisDoor>().open(&analyses);
        (actions.*start)(barProject);
        QCOMPARE(analyses.lines, QStringList{asked + u' ' + barProject.toString()});
        AnalysisDoor::closeOn(fixture.store(), &analyses);
    }
};

TAVRIN_TEST(ProjectBarButtonsTest)
#include "ProjectBarButtonsTest.moc"
