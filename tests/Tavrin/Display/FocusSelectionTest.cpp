/*
 * Checks the rules that choose, order and preview what the display shows, on rows built in memory,
 * with no window or service involved. Rows are matched by path, and the helpers derive the same
 * path from a name, so the tests can state their input and expected results as plain names. The
 * later tests cover the pane's rules: which rows the picker offers, which blocks may move, and how
 * variables become preview lines.
 */
#include "Tavrin/Display/FocusSelection.h"
#include "Tavrin/Display/Trmnl/TrmnlPaneRules.h"
#include "Tavrin/Display/Trmnl/TrmnlPreferences.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Without a path of its own, a row named "A" gets "/p/A". The id is new on each call, so two rows
// made from one name share a path but not an id.
SteeringItem focusRow(const QString& name, const QString& path = {})
{
    SteeringItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.path = path.isEmpty() ? u"/p/"_qs + name : path;
    return item;
}

// Keeps the order of the rows, so a comparison of names checks the sequence as well as the choice.
QStringList focusNames(const std::vector<SteeringItem>& rows)
{
    QStringList out;
    for (const SteeringItem& r : rows)
        out << r.name;
    return out;
}

// Has to build paths the way focusRow does by default; a row given an explicit path would not be
// found in this set.
QSet<QString> focusActive(const QStringList& rowNames)
{
    QSet<QString> paths;
    for (const QString& name : rowNames)
        paths.insert(u"/p/"_qs + name);
    return paths;
}

} // namespace

// The one focus rule of the display and the keypad, and the pane's focus picker.
class FocusSelectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutAutomaticFillingTheFocusListAlone()
    {
        // Four focus rows for three places: D is dropped whether filling is on or off, and E finds
        // no room.
        const std::vector<SteeringItem> four = {focusRow(u"A"_qs), focusRow(u"B"_qs), focusRow(u"C"_qs),
                                                focusRow(u"D"_qs)};
        QCOMPARE(focusNames(FocusSelection::select(four, false, {focusRow(u"E"_qs)}, {})),
                 (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
        QCOMPARE(focusNames(FocusSelection::select(four, true, {focusRow(u"E"_qs)}, {})),
                 (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
        // With filling off, an empty focus list stays empty although E is in progress.
        QVERIFY(FocusSelection::select({}, false, {focusRow(u"E"_qs)}, {}).empty());
    }

    void freePlacesFillActiveFirstThenByName_data()
    {
        QTest::addColumn<QStringList>("focus");
        QTest::addColumn<QStringList>("inProgress");
        QTest::addColumn<QStringList>("active");
        QTest::addColumn<QStringList>("shown");
        // A is both in focus and in progress but takes one place only. B follows because it is
        // active, and C fills the last place.
        QTest::newRow("focus first, active next") << QStringList{u"A"_qs} << QStringList{u"B"_qs, u"C"_qs, u"A"_qs}
                                                  << QStringList{u"B"_qs} << QStringList{u"A"_qs, u"B"_qs, u"C"_qs};
        QTest::newRow("names without case") << QStringList{} << QStringList{u"zeta"_qs, u"Alpha"_qs, u"beta"_qs}
                                            << QStringList{} << QStringList{u"Alpha"_qs, u"beta"_qs, u"zeta"_qs};
        // Four rows compete for three places: the active Delta and Gamma come first, by name, then
        // Alpha, and Beta is left out.
        QTest::newRow("active ones by name")
            << QStringList{} << QStringList{u"Alpha"_qs, u"Beta"_qs, u"Gamma"_qs, u"Delta"_qs}
            << QStringList{u"Gamma"_qs, u"Delta"_qs} << QStringList{u"Delta"_qs, u"Gamma"_qs, u"Alpha"_qs};
    }
    void freePlacesFillActiveFirstThenByName()
    {
        QFETCH(QStringList, focus);
        QFETCH(QStringList, inProgress);
        QFETCH(QStringList, active);
        QFETCH(QStringList, shown);
        std::vector<SteeringItem> focusRows;
        for (const QString& name : focus)
            focusRows.push_back(focusRow(name));
        // A name in both lists becomes two rows with different ids, so only the shared path can
        // tell that they are the same.
        std::vector<SteeringItem> progressRows;
        for (const QString& name : inProgress)
            progressRows.push_back(focusRow(name));
        QCOMPARE(focusNames(FocusSelection::select(focusRows, true, progressRows, focusActive(active))), shown);
    }

    void aSharedPathIsShownOnce()
    {
        // "First" is shown although it comes second in the input: of the rows with one path, the
        // first by name stays.
        const std::vector<SteeringItem> rows = {focusRow(u"Second"_qs, u"/same"_qs),
                                                focusRow(u"First"_qs, u"/same"_qs)};
        QCOMPARE(focusNames(FocusSelection::select({}, true, rows, {})), QStringList{u"First"_qs});
    }

    void thePickerOffersWhatIsNotInFocusByName()
    {
        std::vector<SteeringItem> rows = {focusRow(u"beta"_qs), focusRow(u"Alpha"_qs), focusRow(u"Gamma"_qs),
                                          focusRow(u"Pinned"_qs)};
        QCOMPARE(focusNames(TrmnlPaneRules::focusCandidates(rows, {u"/p/Pinned"_qs}, {})),
                 (QStringList{u"Alpha"_qs, u"beta"_qs, u"Gamma"_qs}));
        // The search text ignores case: "ALP" finds "Alpha".
        QCOMPARE(focusNames(TrmnlPaneRules::focusCandidates(rows, {}, u"ALP"_qs)), QStringList{u"Alpha"_qs});
        std::vector<SteeringItem> forty;
        // Built from p39 down to p00, so the expected p00 to p29 shows that rows are sorted before
        // the list is cut to 30. The padding with zeros makes name order equal number order.
        for (int i = 39; i >= 0; --i)
            forty.push_back(focusRow(u"p%1"_qs.arg(i, 2, 10, QChar(u'0'))));
        const std::vector<SteeringItem> offered = TrmnlPaneRules::focusCandidates(forty, {}, {});
        QCOMPARE(offered.size(), std::size_t(30));
        QCOMPARE(offered.front().name, u"p00"_qs);
        QCOMPARE(offered.back().name, u"p29"_qs);
    }

    void movableBlocksTradeOnlyWithMovableNeighbours()
    {
        const std::vector<TrmnlBlock> order = TrmnlPreferences::defaultOrder();
        struct Case {
            TrmnlBlock block;
            bool up;
            bool down;
        };
        const Case cases[] = {{TrmnlBlock::goals, false, true},    {TrmnlBlock::todos, true, false},
                              {TrmnlBlock::sessions, false, true}, {TrmnlBlock::today, true, true},
                              {TrmnlBlock::decisions, true, true}, {TrmnlBlock::report, true, false},
                              {TrmnlBlock::focus, false, false},   {TrmnlBlock::mac, false, false},
                              {TrmnlBlock::agenda, false, false},  {TrmnlBlock::quote, false, false}};
        for (const Case& c : cases) {
            QCOMPARE(TrmnlPaneRules::canMove(order, c.block, -1), c.up);
            QCOMPARE(TrmnlPaneRules::canMove(order, c.block, 1), c.down);
        }
        const std::vector<TrmnlBlock> moved = TrmnlPaneRules::moved(order, TrmnlBlock::todos, -1);
        QCOMPARE(moved,
                 (std::vector<TrmnlBlock>{TrmnlBlock::focus, TrmnlBlock::mac, TrmnlBlock::todos, TrmnlBlock::goals,
                                          TrmnlBlock::agenda, TrmnlBlock::quote, TrmnlBlock::sessions,
                                          TrmnlBlock::today, TrmnlBlock::decisions, TrmnlBlock::report}));
        // A move that is not allowed returns the order unchanged.
        QCOMPARE(TrmnlPaneRules::moved(order, TrmnlBlock::mac, 1), order);
    }

    void thePreviewLines()
    {
        // Line breaks in the agenda become " · " in one line. Codex and storage are not given and
        // show as a dash beside Claude's figure, and the section with an empty title is left out,
        // so one remains.
        const TrmnlPaneRules::Preview preview = TrmnlPaneRules::preview(
            {{u"agenda"_qs, u"09:00  Standup\n11:30  Review"_qs},
             {u"claude"_qs, u"42%"_qs},
             {u"section1_title"_qs, u"GOALS"_qs},
             {u"section1_value"_qs, u"Ship"_qs},
             {u"section2_title"_qs, u""_qs}});
        QCOMPARE(preview.nextUp, std::optional(u"Next Up: 09:00  Standup · 11:30  Review"_qs));
        QCOMPARE(preview.limits, std::optional(u"Claude 42% · Codex — · Storage —"_qs));
        QVERIFY(!preview.focus);
        QCOMPARE(preview.sections.size(), std::size_t(1));
        // When no limit has a value, the line is absent altogether, not a row of dashes; an empty
        // string counts as no value.
        QVERIFY(!TrmnlPaneRules::preview({{u"claude"_qs, u""_qs}}).limits);
    }
};

TAVRIN_TEST(FocusSelectionTest)
#include "FocusSelectionTest.moc"
