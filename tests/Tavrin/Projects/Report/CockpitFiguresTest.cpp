/*
 * Checks the figures and short texts that the cockpit draws from plain data: bar widths, radar
 * bars, git rows, the re-entry word, the vision card, the analysis banner and the radar looks. Qt
 * Test runs a slot such as gitRows once for each row its gitRows_data partner adds, while
 * radarLooks has no table and runs once. The tests that produce several parts join them into one
 * string, so a single comparison covers content, order and omissions together. No state passes
 * between rows; each builds its own input.
 */
#include "Tavrin/Projects/CockpitFigures.h"
#include "Tavrin/Projects/AnalysisBanner.h"
#include "Tavrin/Projects/RadarLook.h"
#include "Tavrin/Projects/VisionCard.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The title is the key in capitals, which is why the expected gap texts read "CODE 30/100" for the
// key "code".
DimensionScore figureDimension(const QString& key, qint64 value)
{
    return {key, key.toUpper(), value, key + u" gap"_qs};
}

// Writes each bar as key=value and adds a star when its colour is exactly #ff9f0a, the colour the
// weakest dimension gets. Thus "code=30*" checks order, value and highlight at once.
QString barsLine(const std::vector<RadarBar>& bars)
{
    QStringList parts;
    for (const RadarBar& bar : bars)
        parts << bar.key + u'=' + QString::number(bar.value) + (bar.color == u"#ff9f0a"_qs ? u"*"_qs : QString());
    return parts.join(u' ');
}

using Dimensions = std::vector<DimensionScore>;
using OptionalText = std::optional<QString>;
using OptionalKeys = std::optional<QStringList>;

} // namespace

// QTest::addColumn and QFETCH carry values through the meta-type system, so these container types
// must be declared at global scope before the class uses them as columns.
Q_DECLARE_METATYPE(Dimensions)
Q_DECLARE_METATYPE(OptionalKeys)

class CockpitFiguresTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fillWidth_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<double>("width");
        QTest::newRow("nothing") << qint64(0) << 0.0;
        QTest::newRow("part") << qint64(25) << 50.0;
        QTest::newRow("full") << qint64(100) << 200.0;
        // Only the lower end is clamped: on a track of 200, a value of 150 gives 300.0, while −40
        // below gives 0.0 and not −80.
        QTest::newRow("above the scale runs past the track") << qint64(150) << 300.0;
        QTest::newRow("a negative score draws nothing") << qint64(-40) << 0.0;
    }

    void fillWidth()
    {
        QFETCH(qint64, value);
        QFETCH(double, width);
        // The track is fixed at 200, so a width is twice its value: 25 gives 50.0. QCOMPARE allows
        // doubles a relative tolerance, which leaves the 0.0 rows needing an exact zero.
        QCOMPARE(CockpitFigures::fillWidth(200, value), width);
    }

    void radarBars_data()
    {
        QTest::addColumn<Dimensions>("dimensions");
        QTest::addColumn<OptionalKeys>("order");
        QTest::addColumn<QString>("bars");
        QTest::addColumn<QString>("gap");
        // Without an explicit order the maturity keys decide both the sequence and which
        // dimensions appear. The input starts with release, yet funktion comes first, and extra is
        // dropped although it has the highest value.
        QTest::newRow("maturity order, keys without a dimension skipped")
            << Dimensions{figureDimension(u"release"_qs, 50), figureDimension(u"code"_qs, 30),
                          figureDimension(u"funktion"_qs, 70), figureDimension(u"extra"_qs, 90)}
            << OptionalKeys() << u"funktion=70 code=30* release=50"_qs << u"Biggest gap · CODE 30/100"_qs;
        // Both score 20 and doku comes first in the input, so an input-order tie-break would star
        // doku. The star and the gap text must both pick tests.
        QTest::newRow("a tie goes to the earlier maturity key")
            << Dimensions{figureDimension(u"doku"_qs, 20), figureDimension(u"tests"_qs, 20)} << OptionalKeys()
            << u"tests=20* doku=20"_qs << u"Biggest gap · TESTS 20/100"_qs;
        // The weakest is sought among all dimensions and not just the drawn ones. With kosten at
        // 10 outside the order, moat at 60 stays unstarred, but the gap text still names KOSTEN.
        QTest::newRow("the weakest outside the order colours no bar")
            << Dimensions{figureDimension(u"moat"_qs, 60), figureDimension(u"kosten"_qs, 10)}
            << OptionalKeys(QStringList{u"moat"_qs}) << u"moat=60"_qs << u"Biggest gap · KOSTEN 10/100"_qs;
        QTest::newRow("none") << Dimensions{} << OptionalKeys() << QString() << QString();
    }

    void radarBars()
    {
        QFETCH(Dimensions, dimensions);
        QFETCH(OptionalKeys, order);
        QFETCH(QString, bars);
        QFETCH(QString, gap);
        QCOMPARE(barsLine(CockpitFigures::radarBars(dimensions, order)), bars);
        // The weakest dimension is empty for an empty list, so it is tested before gapTitle
        // dereferences it; the "none" row then compares two empty strings.
        const auto weakest = DimensionScore::weakest(dimensions);
        QCOMPARE(weakest ? CockpitFigures::gapTitle(*weakest) : QString(), gap);
    }

    void gitRows_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("rows");
        QTest::newRow("absent") << false << false << false << QString();
        // A summary with default values still yields four rows: the missing branch and commit
        // become dashes, while Author and Commits are left out entirely.
        QTest::newRow("bare summary") << true << false << false
                                      << u"Branch=— | Last commit=— | Dormant for=0 days | Working tree=clean"_qs;
        // The flag alone decides between "Working tree" and "Uncommitted", so a dirty tree with no
        // count reads "0 files changed" and is not reported as clean.
        QTest::newRow("dirty without count")
            << true << true << false
            << u"Branch=— | Last commit=— | Dormant for=0 days | Uncommitted=0 files changed"_qs;
        QTest::newRow("full") << true << true << true
                              << u"Branch=main | Last commit=fix | Author=Mara | Dormant for=1 days | Commits=7 | "
                                 "Uncommitted=1 files changed"_qs;
    }

    void gitRows()
    {
        QFETCH(bool, present);
        QFETCH(bool, dirty);
        QFETCH(bool, full);
        QFETCH(QString, rows);
        std::optional<GitSummary> git;
        if (present) {
            // The optional must hold a summary before its fields are set through the arrow.
            // Leaving it empty is the "absent" case, which gives no rows.
            git = GitSummary{};
            git->hasUncommittedChanges = dirty;
            if (full) {
                git->currentBranch = u"main"_qs;
                git->lastCommitMessage = u"fix"_qs;
                git->lastCommitAuthor = u"Mara"_qs;
                git->staleDays = 1;
                git->totalCommits = 7;
                git->uncommittedFilesCount = 1;
            }
        }
        QStringList parts;
        for (const GitRow& row : CockpitFigures::gitRows(git))
            parts << row.label + u'=' + row.value;
        QCOMPARE(parts.join(u" | "_qs), rows);
    }

    void reEntryWord_data()
    {
        QTest::addColumn<std::optional<qint64>>("ease");
        QTest::addColumn<QString>("word");
        // An unknown ease gets the middle word. The other rows sit on both sides of the two
        // limits: 45 is still costly, 46 to 70 is medium, and 71 is the first easy value.
        QTest::newRow("unknown") << std::optional<qint64>() << u"medium"_qs;
        QTest::newRow("45") << std::optional<qint64>(45) << u"costly"_qs;
        QTest::newRow("46") << std::optional<qint64>(46) << u"medium"_qs;
        QTest::newRow("70") << std::optional<qint64>(70) << u"medium"_qs;
        QTest::newRow("71") << std::optional<qint64>(71) << u"easy"_qs;
    }

    void reEntryWord()
    {
        QFETCH(std::optional<qint64>, ease);
        QFETCH(QString, word);
        QCOMPARE(CockpitFigures::reEntryWord(ease), word);
    }

    void visionCard_data()
    {
        QTest::addColumn<OptionalText>("vision");
        QTest::addColumn<OptionalText>("intent");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("expected");
        // The expected text reads title, main text, source, then the edit button and the AI line
        // where present. The button label depends on whether own words exist: "In Your Words…"
        // without them, "Edit…" with them.
        QTest::newRow("nothing") << OptionalText() << OptionalText() << true << u"Vision|—|ai|In Your Words…"_qs;
        QTest::newRow("vision only") << OptionalText(u"v"_qs) << OptionalText() << true
                                     << u"Vision|v|ai|In Your Words…"_qs;
        QTest::newRow("both") << OptionalText(u"v"_qs) << OptionalText(u"mine"_qs) << true
                              << u"In your words|mine|own|Edit…|AI view: v"_qs;
        // An empty vision is present but has nothing to show, so no "AI view:" line is added
        // beneath the own words.
        QTest::newRow("empty vision under own words")
            << OptionalText(QString()) << OptionalText(u"mine"_qs) << true << u"In your words|mine|own|Edit…"_qs;
        // The dash stands for a missing vision only. A present but empty one leaves the main text
        // empty, seen here as two adjacent bars.
        QTest::newRow("empty vision alone stays empty")
            << OptionalText(QString()) << OptionalText() << true << u"Vision||ai|In Your Words…"_qs;
        // Taking away editing removes just the button; the AI line stays.
        QTest::newRow("not editable") << OptionalText(u"v"_qs) << OptionalText(u"mine"_qs) << false
                                      << u"In your words|mine|own|AI view: v"_qs;
    }

    void visionCard()
    {
        QFETCH(OptionalText, vision);
        QFETCH(OptionalText, intent);
        QFETCH(bool, editable);
        QFETCH(QString, expected);
        const VisionCard card = VisionCard::of(vision, intent, editable);
        QStringList parts{card.title, card.main, card.ownWords ? u"own"_qs : u"ai"_qs};
        if (card.editButton)
            parts << *card.editButton;
        if (card.aiLine)
            parts << *card.aiLine;
        QCOMPARE(parts.join(u'|'), expected);
    }

    void banner_data()
    {
        QTest::addColumn<OptionalText>("step");
        QTest::addColumn<int>("secondsSinceDone"); // −1: never finished
        QTest::addColumn<QString>("expected");
        const QString done = u"✓ Re-analyzed — Overview, Potential, Technology, Business and Launch are up to date."_qs;
        QTest::newRow("nothing") << OptionalText() << -1 << QString();
        QTest::newRow("running wins over finished")
            << OptionalText(u"Potential"_qs) << 10 << u"… Re-analyzing everything · Potential"_qs;
        // The finished message lasts less than 180 seconds: 179 still shows it and 180 shows
        // nothing.
        QTest::newRow("just finished") << OptionalText() << 179 << done;
        QTest::newRow("three minutes on") << OptionalText() << 180 << QString();
    }

    void banner()
    {
        QFETCH(OptionalText, step);
        QFETCH(int, secondsSinceDone);
        QFETCH(QString, expected);
        // A fixed current time is handed in, so the age of the run is exact and the 179/180 limit
        // does not depend on how fast the test runs.
        const QDateTime now = QDateTime::fromString(u"2026-12-17T12:00:00Z"_qs, Qt::ISODate);
        std::optional<QDateTime> doneAt;
        // A negative number leaves doneAt empty instead of placing it in the future.
        if (secondsSinceDone >= 0)
            doneAt = now.addSecs(-secondsSinceDone);
        const auto banner = AnalysisBanner::of(step, doneAt, now);
        // The leading mark is added here from the running flag, so a wrong flag fails the
        // comparison even when the text is right.
        QCOMPARE(banner ? (banner->running ? u"… "_qs : u"✓ "_qs) + banner->text : QString(), expected);
    }

    void radarLooks()
    {
        using Kind = ReportBlock::Kind;
        QVERIFY(!RadarLook::of(Kind::GitStatus));
        // The maturity look leaves its order unset, the same value that makes radarBars fall back
        // to the maturity keys; the business look brings its own order.
        QVERIFY(!RadarLook::of(Kind::MaturityRadar)->order);
        QCOMPARE(RadarLook::of(Kind::BusinessRadar)->order->first(), u"monetarisierung"_qs);
        ReEntryReport report;
        // Only the business list gets an entry. The architecture rating and the implementation
        // part stay unset, and both must come back as empty lists.
        report.potential = PotentialAssessment{};
        report.potential->business = {figureDimension(u"moat"_qs, 5)};
        QCOMPARE(RadarLook::dimensions(Kind::BusinessRadar, report).size(), size_t(1));
        QVERIFY(RadarLook::dimensions(Kind::ArchitectureRadar, report).empty());
        QVERIFY(RadarLook::dimensions(Kind::ImplementationRadar, report).empty());
    }
};

// The class with Q_OBJECT lives in a .cpp, so the moc output included below has to follow it to
// supply the meta-object that Qt Test uses to find the slots.
TAVRIN_TEST(CockpitFiguresTest)

#include "CockpitFiguresTest.moc"
