/*
 * Pins the exact wording of the potential and marketing prompts and the icon chosen for a setup
 * check. AnalysisPrompts is called with plain values and returns text, so no store, provider or
 * event loop is involved. The marketing rows build their records with recordWith and state the
 * passage each should produce, down to the blank lines. A deliberate change to a prompt therefore
 * has to be made here as well.
 */
#include "Tavrin/Analyses/AnalysisPrompts.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Records/WibbeltData.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

std::optional<WibbeltData> recordWith(const std::function<void(WibbeltData&, ReEntryReport&)>& fill, bool report)
{
    WibbeltData data = ProjectScanner::newRecord(QStringLiteral("/dev/atlas"));
    ReEntryReport stored;
    fill(data, stored);
    if (report)
        data.report = stored;
    return data;
}

} // namespace

class AnalysisPromptsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void thePotentialPromptAsksForFourLevels()
    {
        const QString prompt = AnalysisPrompts::potential(QStringLiteral("atlas"), QStringLiteral("STANCE"),
                                                          QStringLiteral("CONTEXT"));
        // Covers the seam between the introduction and the inserted texts: stance, project name
        // and context must appear in this order, directly followed by the start of the JSON
        // template.
        QVERIFY(prompt.contains(
            QStringLiteral("answer right away with the JSON.\n\nSTANCE\n\nProject: atlas\nCONTEXT\n\n"
                           "Return ONLY this JSON (no Markdown, no explanation), values in English:\n{\n"
                           "  \"idee\": [\n"
                           "    {\"k\":\"originalitaet\",\"l\":\"Originality\",\"v\":<0-100>,\"g\":\"<gap>\"},\n")));
        // The last entry of a list carries no comma before the closing bracket, which keeps the
        // template in valid JSON form.
        QVERIFY(prompt.contains(QStringLiteral(
            "{\"k\":\"skalierbarkeit\",\"l\":\"Scalability\",\"v\":<0-100>,\"g\":\"<gap>\"}\n  ],\n  \"problem\": [")));
        QVERIFY(prompt.contains(
            QStringLiteral("{\"k\":\"konsistenz\",\"l\":\"Consistency\",\"v\":<0-100>,\"g\":\"<gap>\"}\n  ]\n}\n\n")));
        // Each rated dimension contributes one placeholder, so adding or dropping a dimension in
        // any level changes this count.
        QCOMPARE(prompt.count(QStringLiteral("\"v\":<0-100>")), 24);
        QVERIFY(prompt.endsWith(QStringLiteral("loosely coupled; for complexity: appropriately simple).")));
    }

    void theMarketingPromptQuotesWhatIsKnown_data()
    {
        QTest::addColumn<std::optional<WibbeltData>>("record");
        QTest::addColumn<QString>("expected");
        // Without a record the headings stay: the vision is empty, the landing page reads "none",
        // and a blank line stands where the radar would be.
        QTest::newRow("never analysed") << std::optional<WibbeltData>()
                                        << "Project: atlas\nVision: \n\nLanding page: none\n\nCTX\n\n";
        QTest::newRow("note, landing page") << recordWith(
            [](WibbeltData& data, ReEntryReport&) {
                // With no report to take a vision from, the note from the scoring is quoted
                // instead.
                data.scoring.aiNote = QStringLiteral("A note");
                data.landingUrl = QStringLiteral("https://atlas.example");
            },
            false) << "Project: atlas\nVision: A note\n\nLanding page: https://atlas.example\n\nCTX\n\n";
        // A potential without business entries still prints the "Business-Radar: " heading with
        // nothing after it, unlike a missing potential, which leaves the line blank.
        QTest::newRow("empty business radar") << recordWith(
            [](WibbeltData&, ReEntryReport& report) {
                report.vision = QStringLiteral("Maps");
                report.potential = PotentialAssessment{};
            },
            true) << "Project: atlas\nVision: Maps\nBusiness-Radar: \nLanding page: none\n\nCTX\n\n";
        // The radar quotes the labels, not the keys: the entry "kosten" with 75 becomes "Cost to
        // revenue 75/100". Entries are joined by commas in their stored order, and the demand line
        // follows directly.
        QTest::newRow("radar and verdict")
            << recordWith(
                   [](WibbeltData&, ReEntryReport& report) {
                       PotentialAssessment potential;
                       potential.business = {{QStringLiteral("moat"), QStringLiteral("Moat"), 40, {}},
                                             {QStringLiteral("kosten"), QStringLiteral("Cost to revenue"), 75, {}}};
                       report.potential = potential;
                       DemandVerdict demand;
                       demand.audience = QStringLiteral("hikers");
                       demand.verdict = QStringLiteral("park");
                       report.demand = demand;
                   },
                   true)
            << "Vision: \nBusiness-Radar: Moat 40/100, Cost to revenue 75/100\nAudience: hikers · Verdict: park\n";
        // The radar's line stays blank even though a demand line follows, so the two parts are
        // filled independently of each other.
        QTest::newRow("verdict alone") << recordWith(
            [](WibbeltData&, ReEntryReport& report) {
                DemandVerdict demand;
                demand.audience = QStringLiteral("hikers");
                demand.verdict = QStringLiteral("kill");
                report.demand = demand;
            },
            true) << "Vision: \n\nAudience: hikers · Verdict: kill\nLanding page: none\n";
    }

    // Each row is run twice, without and with market signals, so the signals block is checked
    // against every kind of record.
    void theMarketingPromptQuotesWhatIsKnown()
    {
        QFETCH(std::optional<WibbeltData>, record);
        QFETCH(QString, expected);
        const QString prompt = AnalysisPrompts::marketing(QStringLiteral("atlas"), record, std::nullopt,
                                                          QStringLiteral("CTX"));
        // The whole prompt is printed on failure, since a difference in line breaks is hard to
        // find otherwise.
        QVERIFY2(prompt.contains(expected), qPrintable(prompt));
        QVERIFY(prompt.endsWith(QStringLiteral("Max. 4 channels, prioritized. Be concrete, no marketing fluff.")));
        const QString withSignals = AnalysisPrompts::marketing(QStringLiteral("atlas"), record,
                                                               QStringLiteral("SIGNALS"), QStringLiteral("CTX"));
        // Without signals there is an empty line before the context. With them, a heading and the
        // signals take that place, and the context follows on the very next line.
        QVERIFY(withSignals.contains(QStringLiteral("\nReal market signals:\nSIGNALS\nCTX\n\n")));
    }

    // Three statuses have an icon of their own; the remaining rows show that other texts fall
    // through to red.
    void setupCheckIcons_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("icon");
        QTest::newRow("green") << "green"
                               << "🟢";
        QTest::newRow("yellow") << "yellow"
                                << "🟡";
        QTest::newRow("none") << "none"
                              << "⚪️";
        QTest::newRow("red") << "red"
                             << "🔴";
        // The comparison is case-sensitive: "Green" is not "green" and so counts as an unknown
        // status.
        QTest::newRow("capital") << "Green"
                                 << "🔴";
        // An empty status is treated as unknown and gives red, while the literal word "none" gives
        // the white circle.
        QTest::newRow("empty") << ""
                               << "🔴";
    }

    void setupCheckIcons()
    {
        QFETCH(QString, status);
        QFETCH(QString, icon);
        QCOMPARE(AnalysisPrompts::setupCheckIcon(status), icon);
    }
};

TAVRIN_TEST(AnalysisPromptsTest)

#include "AnalysisPromptsTest.moc"
