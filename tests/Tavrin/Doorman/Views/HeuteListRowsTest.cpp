/*
 * Checks the lines, keys and selection moves that HeuteListRows derives from the today model, the
 * decision card and the steering rows, with no widget involved. The line tests build a HeuteModel
 * by hand, pass it to rows with a card made for a fixed time, and compare the result as text
 * through linesTold. That text leaves out the keys, so separate tests take them: projectOf turns a
 * key back into a project, and tableOf turns a summary key into a table request. movedSelection is
 * tested on bare id lists from before and after a decision.
 */
#include "Tavrin/Doorman/Views/HeuteListRows.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::Row;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

// The optional request is a test data column, which Qt stores by metatype. The macro specializes a
// template of Qt's, so it has to stand at global scope, ahead of the anonymous namespace and with
// the full type name.
Q_DECLARE_METATYPE(std::optional<tavrin::MainTableRequest>)

namespace {

// The lines told one each: "# heading", "! warning", "~ text" for the empty line and
// "title | subtitle" for a row, with " [quick]" where it offers quick verdicts and its pills.
QStringList linesTold(const std::vector<ListRow>& rows)
{
    QStringList lines;
    for (const ListRow& row : rows) {
        switch (row.kind) {
        case ListRow::Kind::section:
            lines << u"# "_qs + row.title;
            break;
        case ListRow::Kind::empty:
            lines << u"~ "_qs + row.title;
            break;
        case ListRow::Kind::warning:
            lines << u"! "_qs + row.title;
            break;
        default:
            // Quick verdicts and pills are added only when present, so an expected line without
            // "[quick]" or parentheses also proves that the row offers none.
            lines << row.title + u" | "_qs + row.subtitle + (row.quick.isEmpty() ? QString() : u" [quick]"_qs)
                    + (row.pills.isEmpty() ? QString() : u" ("_qs + row.pills.join(u',') + u')');
        }
    }
    return lines;
}

// The confidence is Offen, which keeps the item out of the summary lines: a card made from such
// items adds nothing to the expected text.
SteeringItem judgedQuestion(const char* name, Verdict verdict, QStringList reasons)
{
    return Row(QString::fromUtf8(name), verdict, Confidence::Offen, u"unclear"_qs).reasons(std::move(reasons));
}

// The item plays the newly started project. The project it resembles gets a fresh UUID, so no
// steering row in these tests can belong to it.
Doorman::Match rowTwinOf(const SteeringItem& item)
{
    return {item.id, item.name, item.path, QUuid::createUuid(), u"notes"_qs, 0.9, u"same name"_qs};
}

} // namespace

// The lines of Decide Today, drawn from the today model.
class HeuteListRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void linesFollowTheModel_data()
    {
        QTest::addColumn<HeuteModel>("model");
        QTest::addColumn<std::vector<SteeringItem>>("items");
        QTest::addColumn<bool>("watching");
        QTest::addColumn<qsizetype>("continuing"); // against a limit of 7
        QTest::addColumn<QStringList>("lines");

        // Two reasons are given, but the line of a decision shows only the first: "quiet for 200
        // days" appears and "gem 40" does not.
        const SteeringItem park = judgedQuestion("blog", Verdict::Park, {u"quiet for 200 days"_qs, u"gem 40"_qs});
        SteeringItem merge = judgedQuestion("notes-v2", Verdict::Merge, {u"Same name as notes"_qs});
        merge.proposal.mergeInto = u"notes"_qs;
        const SteeringItem due = Row(u"shop"_qs, Verdict::Weiter, Confidence::Offen).dueParked();
        const SteeringItem bare = judgedQuestion("tool", Verdict::Stopp, {});

        // Clear before likely, the larger count first; the reason of the rule behind most.
        const std::vector<SteeringItem> proposals{
            Row(u"a"_qs, Verdict::Stopp, Confidence::Klar, u"empty"_qs),
            Row(u"b"_qs, Verdict::Stopp, Confidence::Klar, u"empty"_qs),
            Row(u"c"_qs, Verdict::Stopp, Confidence::Klar, u"cold-weak"_qs),
            Row(u"d"_qs, Verdict::Weiter, Confidence::Wahrscheinlich, u"recent"_qs),
            Row(u"e"_qs, Verdict::Park, Confidence::Klar, u"unknown-rule"_qs),
            Row(u"f"_qs, Verdict::Stopp).decided(test::decision(Verdict::Stopp))};
        // The model is empty, so the lines come from the card and the limit. Nine continued
        // projects against 7 give "2 over". Of the three clear Stopp items two carry the rule
        // "empty" and one "cold-weak", so the line says "little substance". The rule
        // "unknown-rule" has no wording and leaves the subtitle blank. The decided item f is
        // counted for the archive, not among the proposals.
        QTest::newRow("summary") << HeuteModel{} << proposals << true << qsizetype(9)
                                 << QStringList{u"! ⚠ 9 projects on “Continue” — 2 over your limit of 7."_qs,
                                                u"3 clear Stop | little substance (Review)"_qs,
                                                u"1 clear Park |  (Review)"_qs,
                                                u"1 likely Continue | worked on recently (Review)"_qs,
                                                u"1 Decided — Archive… | "_qs};

        HeuteModel today;
        today.today = {park, merge, due, bare};
        // Exactly 7 continued projects against the limit of 7 give no warning; it takes an eighth.
        QTest::newRow("decisions of the day")
            << today << today.today << true << qsizetype(7)
            << QStringList{u"# Your decision · 4"_qs, u"blog | Park? · quiet for 200 days [quick]"_qs,
                           u"notes-v2 | Merge → notes? · Same name as notes [quick]"_qs,
                           u"shop · review date | Continue? ·  [quick]"_qs, u"tool | Stop? ·  [quick]"_qs};

        HeuteModel week;
        week.finish = park;
        // The goal is built without its last two fields, so the line ends after the goal's text,
        // with no time left to show.
        week.finishGoal = TodayGoal{QUuid::createUuid(), u"Launch the blog"_qs, test::rowsNow()};
        week.go = Row(u"old"_qs, Verdict::Stopp).reasons({u"quiet"_qs, u"gem 20"_qs});
        QTest::newRow("this week") << week << std::vector<SteeringItem>{park} << true << qsizetype(7)
                                   << QStringList{u"# This week · 2"_qs, u"Finish: blog | Launch the blog"_qs,
                                                  u"Get rid of it: old | quiet · gem 20"_qs};

        HeuteModel decidedGo;
        // A decision takes the place of the reasons, and its verdict is the one told: Park,
        // although the proposal says Stopp.
        decidedGo.go = Row(u"old"_qs, Verdict::Stopp).decided(test::decision(Verdict::Park));
        QTest::newRow("a decided project to let go")
            << decidedGo << std::vector<SteeringItem>{} << true << qsizetype(7)
            << QStringList{u"# This week · 1"_qs, u"Get rid of it: old | decided: Park"_qs};

        // A match whose project has no steering row counts but shows no line.
        HeuteModel twins;
        twins.twins = {rowTwinOf(merge), rowTwinOf(park)};
        // Only merge is in the items, so the match for park finds no steering row: the heading
        // says 2 and one line follows.
        QTest::newRow("look-alikes") << twins << std::vector<SteeringItem>{merge} << true << qsizetype(7)
                                     << QStringList{u"# Newly started — continue there instead? · 2"_qs,
                                                    u"notes-v2 | resembles notes · same name"_qs};

        QTest::newRow("nothing to decide") << HeuteModel{} << std::vector<SteeringItem>{} << true << qsizetype(7)
                                           << QStringList{u"~ Nothing to decide today."_qs};
        // Before the first folder the prompt speaks, not the empty line.
        QTest::newRow("no folder yet") << HeuteModel{} << std::vector<SteeringItem>{} << false << qsizetype(7)
                                       << QStringList{};
        // Rows on the portfolio, none of them today's: the summary card's business, not "nothing".
        QTest::newRow("rows, none today")
            << HeuteModel{} << std::vector<SteeringItem>{park} << true << qsizetype(7) << QStringList{};
    }

    void linesFollowTheModel()
    {
        QFETCH(HeuteModel, model);
        QFETCH(std::vector<SteeringItem>, items);
        QFETCH(bool, watching);
        QFETCH(qsizetype, continuing);
        QFETCH(QStringList, lines);
        // The card is made from the same items and the same fixed time that rows gets, so summary
        // and groups describe one state.
        const DecisionCard card = DecisionCard::make(items, test::rowsNow());
        QCOMPARE(linesTold(HeuteListRows::rows({model, card, items, test::rowsNow(), watching, continuing, 7})), lines);
    }

    // "This week": the goal to finish a project for, with its time left; the project to let go
    // with why, and what that saves while it still costs something.
    void thisWeekSaysTimeLeftAndSavings_data()
    {
        QTest::addColumn<SteeringItem>("go");
        QTest::addColumn<QString>("hint"); // empty: the project costs nothing
        QTest::addColumn<QString>("line");
        const SteeringItem decided = Row(u"old"_qs, Verdict::Stopp).decided(test::decision(Verdict::Stopp));
        const SteeringItem reasoned = Row(u"old"_qs, Verdict::Stopp).reasons({u"quiet"_qs, u"gem 20"_qs});
        const SteeringItem bare = Row(u"old"_qs, Verdict::Stopp).reasons({});
        // The hint's wording decides the phrase: a service name reads "still holds" and loses its
        // capital, while a monthly sum reads "saves".
        QTest::newRow("decided, cloud services")
            << decided << u"Cloud services"_qs << u"Get rid of it: old | decided: Stop · still holds cloud services"_qs;
        QTest::newRow("reasons, a monthly sum") << reasoned << u"at least €21/month"_qs
                                                << u"Get rid of it: old | quiet · gem 20 · saves at least €21/month"_qs;
        QTest::newRow("reasons, no costs") << reasoned << QString() << u"Get rid of it: old | quiet · gem 20"_qs;
        QTest::newRow("no reasons, a monthly sum")
            << bare << u"€5/month"_qs << u"Get rid of it: old |  · saves €5/month"_qs;
        QTest::newRow("nothing to say") << bare << QString() << u"Get rid of it: old | "_qs;
    }

    void thisWeekSaysTimeLeftAndSavings()
    {
        QFETCH(SteeringItem, go);
        QFETCH(QString, hint);
        QFETCH(QString, line);
        HeuteModel week;
        week.finish = Row(u"blog"_qs).decided(test::decision(Verdict::Weiter));
        // The time left is passed in as finished text; the line repeats "5 days left" and does not
        // work it out from the due date.
        week.finishGoal = TodayGoal{QUuid::createUuid(), u"Launch the blog"_qs, test::rowsNow(), u"Fri, Mar 6"_qs,
                                    u"5 days left"_qs};
        week.go = go;
        const std::vector<SteeringItem> items{*week.finish, go};
        // The card is made from no items on purpose: a card over the real ones could add a summary
        // line, such as the archive line for the decided project, and the comparison below expects
        // the week's lines alone.
        const DecisionCard card = DecisionCard::make({}, test::rowsNow());
        HeuteListRows::Inputs inputs{week, card, items, test::rowsNow(), true};
        // The hint is given for the path of the project to let go and for no other, so a cost text
        // on the finish line would fail the test. An empty column becomes nullopt, which stands
        // for no costs.
        inputs.costHint = [&hint, &go](const QString& path) {
            return path == go.path && !hint.isEmpty() ? std::optional(hint) : std::nullopt;
        };
        QCOMPARE(linesTold(HeuteListRows::rows(inputs)),
                 (QStringList{u"# This week · 2"_qs, u"Finish: blog | Launch the blog · 5 days left"_qs, line}));
    }

    // One project in two groups keeps both lines, each naming the project for its quick verdicts.
    void keysNameTheGroupAndTheProject()
    {
        const SteeringItem item = judgedQuestion("notes-v2", Verdict::Merge, {});
        HeuteModel model;
        model.today = {item};
        model.twins = {rowTwinOf(item)};
        const std::vector<SteeringItem> items{item};
        const DecisionCard card = DecisionCard::make(items, test::rowsNow());
        const std::vector<ListRow> rows = HeuteListRows::rows({model, card, items, test::rowsNow(), true});
        QStringList keys;
        // The headings of the two groups are not selectable and are skipped, which leaves one line
        // from the today group and one from the look-alikes.
        for (const ListRow& row : rows)
            if (row.selectable()) {
                keys << row.key;
                QCOMPARE(HeuteListRows::projectOf(row.key), std::optional(item.id));
            }
        QCOMPARE(keys.size(), 2);
        QVERIFY(keys.at(0) != keys.at(1));
        // A key with a known prefix is not enough: the part after the colon must parse as a UUID,
        // otherwise there is no project.
        QCOMPARE(HeuteListRows::projectOf(u"section:today"_qs), std::nullopt);
        QCOMPARE(HeuteListRows::projectOf(u"today:not-a-uuid"_qs), std::nullopt);
    }

    // Each summary line opens the project table on its own slice; no other route does.
    void summaryLinesOpenTheirSlice_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<MainTableRequest>>("table");
        // Only the filter and the verdict are set. The whole request is compared, so the other
        // fields have to keep their defaults.
        const auto table = [](SteeringFilter filter, std::optional<Verdict> verdict) {
            MainTableRequest request;
            request.steering = filter;
            request.verdict = verdict;
            return std::optional(request);
        };
        // The number after the verdict gives the confidence: 0 opens the clear proposals, 1 the
        // likely ones. The archive key has no number, and its request names no verdict.
        QTest::newRow("clear stop") << u"card:stopp-0"_qs << table(SteeringFilter::Klar, Verdict::Stopp);
        QTest::newRow("likely continue") << u"card:weiter-1"_qs
                                         << table(SteeringFilter::Wahrscheinlich, Verdict::Weiter);
        QTest::newRow("archive") << u"card:archive"_qs << table(SteeringFilter::Archivieren, std::nullopt);
        QTest::newRow("unknown verdict") << u"card:later-0"_qs << std::optional<MainTableRequest>();
        QTest::newRow("a project") << u"today:E621E1F8-C36C-495A-93FC-0C247A3E6E5F"_qs
                                   << std::optional<MainTableRequest>();
    }

    void summaryLinesOpenTheirSlice()
    {
        QFETCH(QString, key);
        QFETCH(std::optional<MainTableRequest>, table);
        QCOMPARE(HeuteListRows::tableOf(key), table);
    }

    // Ids a to e stand for the list's projects, x for one never listed.
    void aDecidedProjectHandsTheSelectionOn_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QChar>("selected");
        QTest::addColumn<QString>("moved"); // empty: the selection stays

        QTest::newRow("still listed") << u"abc"_qs << u"ac"_qs << QChar(u'a') << QString();
        // The search runs forward through the old order: after b comes c, which is gone as well,
        // then d, which stayed and takes the selection.
        QTest::newRow("to the next that stayed") << u"abcd"_qs << u"ad"_qs << QChar(u'b') << u"d"_qs;
        // Nothing follows c in the old list, so the selection falls back to the last line of the
        // new one.
        QTest::newRow("the last one left: to the new last") << u"abc"_qs << u"ab"_qs << QChar(u'c') << u"b"_qs;
        QTest::newRow("the next one left too") << u"abc"_qs << u"a"_qs << QChar(u'b') << u"a"_qs;
        QTest::newRow("never listed") << u"abc"_qs << u"ab"_qs << QChar(u'x') << QString();
        QTest::newRow("nothing listed now") << u"abc"_qs << QString() << QChar(u'b') << QString();
        // No old neighbour follows b, so the new last line is taken, even though e was not listed
        // before.
        QTest::newRow("a new one came in after it") << u"ab"_qs << u"ae"_qs << QChar(u'b') << u"e"_qs;
    }

    void aDecidedProjectHandsTheSelectionOn()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QChar, selected);
        QFETCH(QString, moved);
        const auto id = [](QChar letter) {
            // The letter's code completes the last group of the UUID: "a" is hex 61, so the ten
            // zeros become the twelve digits needed. A letter whose code is not two hex digits
            // long would not parse, and such ids would all be null and equal.
            return QUuid::fromString(u"00000000-0000-4000-8000-0000000000"_qs + QString::number(letter.unicode(), 16));
        };
        const auto ids = [&id](const QString& letters) {
            std::vector<QUuid> list;
            for (QChar letter : letters)
                list.push_back(id(letter));
            return list;
        };
        // An empty column means that movedSelection returns nothing and the caller keeps its
        // selection, which covers a project still listed, one never listed and an empty new list.
        const std::optional<QUuid> expected = moved.isEmpty() ? std::nullopt : std::optional(id(moved.front()));
        QCOMPARE(HeuteListRows::movedSelection(ids(before), ids(after), id(selected)), expected);
    }
};

TAVRIN_TEST(HeuteListRowsTest)

#include "HeuteListRowsTest.moc"
