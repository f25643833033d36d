/*
 * Checks the texts that TrmnlFields::build hands to the display's template, by building them from
 * made-up inputs and comparing them word for word. The tests go through fieldsOf, which fixes the
 * zone, the moment and the locale so that the expected dates and times are exact. Tests about a
 * section slot use fieldsOrdered to bring the wanted block to the front. Two tests skip build and
 * call limitTexts or openDecisions directly, the latter then going on to the finished line.
 */
#include "Tavrin/Display/Trmnl/TrmnlFields.h"
#include "Tavrin/Display/DisplayQuotes.h"
#include "tests/support/Calendars.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

// Lets QtTest carry this vector in a data column. It has to stand at global scope and ahead of the
// addColumn and QFETCH calls that use the type.
Q_DECLARE_METATYPE(std::vector<tavrin::ClaudeUsage::Reading>)

using namespace tavrin;
using Fields = TrmnlFields::Fields;

namespace {

// Built before fieldsNow, which needs it: constants in one source file are initialised in the
// order they are written.
const LocalCalendar fieldsZone = test::calendarIn("Europe/Berlin");
const QDateTime fieldsNow = test::localAt(fieldsZone, "2026-03-10 15:30");

// A row without a decision, as a project nobody has ruled on. The id is new on each call, so two
// rows of the same name still differ.
SteeringItem fieldsRow(const QString& name)
{
    SteeringItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.path = u"/p/"_qs + name;
    return item;
}

// The same row with a verdict on it. reviewAt is ISO text rather than a QDateTime, and leaving it
// out gives a decision without a review date.
SteeringItem fieldsDecided(const QString& name, PortfolioDecision::Verdict verdict,
                           std::optional<QString> reviewAt = {})
{
    SteeringItem item = fieldsRow(name);
    PortfolioDecision decision;
    decision.verdict = verdict;
    decision.reviewAt = std::move(reviewAt);
    item.decision = decision;
    item.proposal.confidence = SteeringEngine::Confidence::Klar;
    return item;
}

// resetsIn counts seconds from fieldsNow, so 3600 resets at 16:30 local time and 0 resets at the
// very moment the tests call now.
ClaudeUsage::Reading fieldsReading(ClaudeUsage::Window window, double percent, qint64 resetsIn)
{
    return {window, percent, fieldsNow.addSecs(resetsIn), fieldsNow};
}

// Leaving limits out is not the same as passing an empty pair: without them build uses the limits
// stored in the inputs, while a given pair replaces those.
Fields fieldsOf(const TrmnlPreferences& prefs, const DisplayInputs& inputs,
                std::optional<TrmnlFields::LimitPair> limits = std::nullopt,
                std::optional<std::vector<AgendaItem>> agenda = std::nullopt, const QDateTime& at = fieldsNow)
{
    // The locale is German although the tests expect dates such as "Mar 13, 2026" and a size of
    // "1.23 GB", so those texts must not follow the locale.
    return TrmnlFields::build(prefs, inputs, at, limits, agenda, fieldsZone,
                              QLocale(QLocale::German, QLocale::Germany));
}

// The order given, after the focus block where it names none (else the four fixed ones lead).
TrmnlPreferences fieldsOrdered(std::vector<TrmnlBlock> order)
{
    if (std::find(order.begin(), order.end(), TrmnlBlock::focus) == order.end())
        order.insert(order.begin(), TrmnlBlock::focus);
    TrmnlPreferences prefs;
    prefs.order = TrmnlPreferences::normalisedOrder(order);
    return prefs;
}

} // namespace

// The 33 merge variables the display's template fills itself from.
class TrmnlFieldsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKeyIsThereAndTheFixedOnesStayEmpty()
    {
        DisplayInputs inputs;
        inputs.openGoals = {{u"Ship"_qs, fieldsNow.addDays(3)}};
        const Fields fields = fieldsOf(TrmnlPreferences(), inputs);
        QCOMPARE(fields.size(), 33);
        // value() gives an empty string for a missing key as well, so it is the count above that
        // shows the map is complete.
        for (const char* key : {"title1", "title2", "title3", "title4", "value1", "value2", "value3", "value4"})
            QVERIFY2(fields.value(QString::fromLatin1(key)).isEmpty(), key);
        QCOMPARE(fields.value(u"mode"_qs), u"Live data"_qs);
        QCOMPARE(fields.value(u"updated"_qs), u"Mar 10, 2026 at 3:30 PM"_qs);
    }

    // Two section slots go to the first two shown blocks in the order that can move. Focus, mac,
    // agenda and quote are passed over, as they have places of their own.
    void theFirstTwoShownMovableBlocksFillTheSlots()
    {
        DisplayInputs inputs;
        // Midnight in the test's zone is still March 13 there, but already March 12 in UTC. A date
        // formatted in the wrong zone would show up here.
        inputs.openGoals = {{u"Ship"_qs, test::localAt(fieldsZone, "2026-03-13 00:00")}};
        inputs.openTodos = {{u"Pay"_qs, std::nullopt}};
        // The to-do stands in both lists because two blocks read them: openTodos feeds TO-DOS,
        // dueTodos feeds TODAY and its "1 due".
        inputs.dueTodos = {{u"Pay"_qs, std::nullopt}};
        inputs.waitingSessions = {u"Alpha"_qs, u"Beta"_qs, u"Gamma"_qs};
        Fields fields = fieldsOf(TrmnlPreferences(), inputs);
        QCOMPARE(fields.value(u"section1_title"_qs), u"GOALS"_qs);
        QCOMPARE(fields.value(u"section1_value"_qs), u"Ship · Mar 13, 2026"_qs);
        QCOMPARE(fields.value(u"section2_title"_qs), u"TO-DOS"_qs);
        QCOMPARE(fields.value(u"section2_value"_qs), u"Pay"_qs);
        QCOMPARE(fields.value(u"goals"_qs), fields.value(u"section1_value"_qs));

        // Focus is named here, so nothing is put in front. Focus and mac lie between the two
        // wanted blocks and use up no slot, which leaves sessions in the first and today in the
        // second.
        fields = fieldsOf(fieldsOrdered({TrmnlBlock::sessions, TrmnlBlock::focus, TrmnlBlock::mac, TrmnlBlock::today}),
                          inputs);
        QCOMPARE(fields.value(u"section1_title"_qs), u"SESSIONS"_qs);
        // The count covers the three sessions, the names stop after two.
        QCOMPARE(fields.value(u"section1_value"_qs), u"3 waiting · Alpha, Beta"_qs);
        QCOMPARE(fields.value(u"section2_title"_qs), u"TODAY"_qs);
        QCOMPARE(fields.value(u"section2_value"_qs), u"1 due · Pay"_qs);
        // Goals and to-dos are not hidden, but they come after the two slots are taken, and then
        // their own variables stay empty too.
        QVERIFY(fields.value(u"goals"_qs).isEmpty() && fields.value(u"todos"_qs).isEmpty());

        TrmnlPreferences discreet = fieldsOrdered({TrmnlBlock::sessions});
        // A discreet block keeps its count and drops the names.
        discreet.discreet = {TrmnlBlock::sessions};
        QCOMPARE(fieldsOf(discreet, inputs).value(u"section1_value"_qs), u"3 waiting"_qs);
    }

    void hiddenBlocksLeaveSlotsFree()
    {
        TrmnlPreferences prefs;
        // Five of the six blocks that can take a slot are hidden, which leaves the report.
        prefs.hidden = {TrmnlBlock::sessions, TrmnlBlock::today, TrmnlBlock::decisions, TrmnlBlock::goals,
                        TrmnlBlock::todos};
        DisplayInputs inputs; // the Rovivo Service is off
        Fields fields = fieldsOf(prefs, inputs);
        QCOMPARE(fields.value(u"section1_title"_qs), u"ROVIVO REPORT"_qs);
        QCOMPARE(fields.value(u"section1_value"_qs), u"Service off"_qs);
        // The agenda and the quote are still shown, yet they do not move up into the free slot.
        QVERIFY(fields.value(u"section2_title"_qs).isEmpty() && fields.value(u"section2_value"_qs).isEmpty());
        prefs.hidden.insert(TrmnlBlock::report);
        fields = fieldsOf(prefs, inputs);
        QVERIFY(fields.value(u"section1_title"_qs).isEmpty() && fields.value(u"section1_value"_qs).isEmpty());
    }

    // The rows fix which state wins: a service that is off beats notices, notices beat a fresh
    // digest, and the digest beats the fallback. The first row therefore sets two alerts and a
    // digest and still expects "Service off".
    void theReportLine_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("alerts");
        QTest::addColumn<bool>("digest");
        QTest::addColumn<QString>("line");
        QTest::newRow("off") << false << 2 << true << u"Service off"_qs;
        QTest::newRow("one notice") << true << 1 << true << u"1 notices"_qs;
        QTest::newRow("a fresh digest") << true << 0 << true << u"Weekly report"_qs;
        QTest::newRow("nothing recent") << true << 0 << false << u"No recent report"_qs;
    }
    void theReportLine()
    {
        QFETCH(bool, enabled);
        QFETCH(int, alerts);
        QFETCH(bool, digest);
        QFETCH(QString, line);
        DisplayInputs inputs;
        inputs.maintenanceEnabled = enabled;
        inputs.quarterlyAlerts = alerts;
        inputs.weeklyDigestFresh = digest;
        QCOMPARE(fieldsOf(fieldsOrdered({TrmnlBlock::report}), inputs).value(u"section1_value"_qs), line);
    }

    void theFocusBlock()
    {
        DisplayInputs inputs;
        // The names have 15 and 16 characters. The first fits; the second is cut to 14 characters
        // plus the ellipsis, 15 in total.
        inputs.pinned = {fieldsRow(u"Fifteen letters"_qs), fieldsRow(u"Sixteen letters!"_qs)};
        TrmnlPreferences prefs;
        Fields fields = fieldsOf(prefs, inputs);
        QCOMPARE(fields.value(u"focus"_qs), u"Fifteen letters · Sixteen letter…"_qs);
        QCOMPARE(fields.value(u"focus_mode"_qs), u"PINNED + AUTO"_qs);
        // The mode names the sources switched on, not those that gave a project: it said "+ AUTO"
        // above with nothing in progress.
        prefs.automaticFocus = false;
        QCOMPARE(fieldsOf(prefs, inputs).value(u"focus_mode"_qs), u"PINNED"_qs);
        prefs.discreet = {TrmnlBlock::focus};
        // One pinned project gives "1 projects": the word does not change with the count.
        inputs.pinned.resize(1);
        QCOMPARE(fieldsOf(prefs, inputs).value(u"focus"_qs), u"1 projects"_qs);
        prefs.discreet.clear();
        inputs.pinned.clear();
        // With automatic focus off, a project in progress does not fill the gap left by the pins.
        // The mode reads "AUTOMATIC" all the same, as it does whenever nothing is pinned here.
        inputs.inProgress = {fieldsRow(u"Waiting"_qs)};
        fields = fieldsOf(prefs, inputs);
        QCOMPARE(fields.value(u"focus"_qs), u"No focus"_qs);
        QCOMPARE(fields.value(u"focus_mode"_qs), u"AUTOMATIC"_qs);
        prefs.automaticFocus.reset(); // unset counts as on
        QCOMPARE(fieldsOf(prefs, inputs).value(u"focus"_qs), u"Waiting"_qs);
        prefs.hidden = {TrmnlBlock::focus};
        fields = fieldsOf(prefs, inputs);
        QVERIFY(fields.value(u"focus"_qs).isEmpty() && fields.value(u"focus_mode"_qs).isEmpty());
    }

    void goalsAndTodosListFiveCutLines()
    {
        DisplayInputs inputs;
        // Six goals for five lines. The first title has 80 characters, and goal i is due i days
        // after April 1, so the last line shown is Goal 4 on April 5.
        for (int i = 0; i < 6; ++i)
            inputs.openGoals.push_back({i == 0 ? QString(80, u'g') : u"Goal %1"_qs.arg(i),
                                        test::localAt(fieldsZone, "2026-04-01 00:00").addDays(i)});
        inputs.openTodos = {{QString(65, u't'), std::nullopt},
                            {u"Call"_qs, test::localAt(fieldsZone, "2026-03-12 00:00")}};
        const Fields fields = fieldsOf(TrmnlPreferences(), inputs);
        const QStringList goals = fields.value(u"goals"_qs).split(u'\n');
        QCOMPARE(goals.size(), 5);
        // The title is cut to 70 characters before the date is added, so a long title cannot push
        // the date out. No ellipsis marks the cut.
        QCOMPARE(goals.first(), QString(70, u'g') + u" · Apr 1, 2026"_qs);
        QCOMPARE(goals.last(), u"Goal 4 · Apr 5, 2026"_qs);
        // To-dos are cut at 60 characters. One without a date has no separator after it either.
        QCOMPARE(fields.value(u"todos"_qs), QString(60, u't') + u"\nCall · Mar 12, 2026"_qs);
        TrmnlPreferences discreet;
        discreet.discreet = {TrmnlBlock::goals, TrmnlBlock::todos};
        // The discreet count is that of the open goals, six, not of the five lines that would be
        // shown.
        QCOMPARE(fieldsOf(discreet, inputs).value(u"goals"_qs), u"6 open"_qs);
        QCOMPARE(fieldsOf(discreet, inputs).value(u"todos"_qs), u"2 open"_qs);
        QCOMPARE(fieldsOf(TrmnlPreferences(), DisplayInputs()).value(u"goals"_qs), u"No open goals"_qs);
        QCOMPARE(fieldsOf(TrmnlPreferences(), DisplayInputs()).value(u"todos"_qs), u"No open to-dos"_qs);
    }

    // The reading with the highest percentage is picked first, and only then checked for being
    // usable.
    void theWorstReadingGivesTheUsage_data()
    {
        using W = ClaudeUsage::Window;
        QTest::addColumn<std::vector<ClaudeUsage::Reading>>("readings");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("detail");
        // 42.5 becomes 43: halves go up, not to the even neighbour.
        QTest::newRow("half up") << std::vector{fieldsReading(W::fiveHour, 42.5, 3600)} << u"43%"_qs
                                 << u"5 h · resets Mar 10, 2026 at 4:30 PM"_qs;
        QTest::newRow("down") << std::vector{fieldsReading(W::sevenDay, 41.49, 86400)} << u"41%"_qs
                              << u"week · resets Mar 11, 2026 at 3:30 PM"_qs;
        // At 50% each, the reading that comes first in the list decides the window and the reset
        // time.
        QTest::newRow("the first of equals")
            << std::vector{fieldsReading(W::fiveHour, 50, 3600), fieldsReading(W::sevenDay, 50, 86400)} << u"50%"_qs
            << u"5 h · resets Mar 10, 2026 at 4:30 PM"_qs;
        // A reset at exactly now counts as past. The 90% reading is still the one picked, so the
        // valid 10% does not step in and the result is unavailable.
        QTest::newRow("worst already reset")
            << std::vector{fieldsReading(W::fiveHour, 90, 0), fieldsReading(W::sevenDay, 10, 86400)} << u"—"_qs
            << u"unavailable"_qs;
        QTest::newRow("no readings") << std::vector<ClaudeUsage::Reading>{} << u"—"_qs << u"unavailable"_qs;
        // NaN compares false with every number, so it needs handling of its own to end as
        // unavailable rather than as a percentage.
        QTest::newRow("not a number") << std::vector{fieldsReading(W::fiveHour, std::nan(""), 3600)} << u"—"_qs
                                      << u"unavailable"_qs;
    }
    void theWorstReadingGivesTheUsage()
    {
        QFETCH(std::vector<ClaudeUsage::Reading>, readings);
        QFETCH(QString, value);
        QFETCH(QString, detail);
        const auto [shown, shownDetail] = TrmnlFields::limitTexts(ClaudeUsage::Limits{readings}, fieldsNow, fieldsZone);
        QCOMPARE(shown, value);
        QCOMPARE(shownDetail, detail);
    }

    void givenLimitsWinOverTheStoredOnesAndPaceFollowsThem()
    {
        DisplayInputs inputs;
        inputs.storedClaudeLimits = ClaudeUsage::Limits{{fieldsReading(ClaudeUsage::Window::fiveHour, 20, 3600)}};
        QStringList asked;
        // Records the tool it is asked about, so the test can tell an empty pace text from a pace
        // that was not asked for.
        inputs.pace = [&asked](const QString& tool, const ClaudeUsage::Limits&, const QDateTime&) {
            asked << tool;
            return std::optional(DisplayPace{2, u"ahead of pace"_qs});
        };
        Fields fields = fieldsOf(TrmnlPreferences(), inputs);
        QCOMPARE(fields.value(u"claude"_qs), u"20%"_qs);
        QCOMPARE(fields.value(u"claude_pace"_qs), u"Ease off"_qs);
        QCOMPARE(fields.value(u"claude_pace_detail"_qs), u"ahead of pace"_qs);
        // No Codex limits are stored, so its value is a dash and the pace function is not called
        // for it.
        QCOMPARE(fields.value(u"codex"_qs), u"—"_qs);
        QVERIFY(fields.value(u"codex_pace"_qs).isEmpty());
        QCOMPARE(asked, QStringList{u"Claude"_qs});

        asked.clear();
        // An empty pair is a given value: it displaces the stored 20% and shows "unavailable"
        // instead of falling back.
        fields = fieldsOf(TrmnlPreferences(), inputs, TrmnlFields::LimitPair{});
        QCOMPARE(fields.value(u"claude"_qs), u"—"_qs);
        QCOMPARE(fields.value(u"claude_detail"_qs), u"unavailable"_qs);
        QVERIFY(fields.value(u"claude_pace"_qs).isEmpty());
        QVERIFY(asked.isEmpty());
    }

    void storage()
    {
        DisplayInputs inputs;
        QCOMPARE(fieldsOf(TrmnlPreferences(), inputs).value(u"storage"_qs), u"—"_qs);
        QCOMPARE(fieldsOf(TrmnlPreferences(), inputs).value(u"storage_detail"_qs), u"unavailable"_qs);
        // No free space is a real figure and reads "0 B", unlike a missing volume, which gives the
        // dash.
        inputs.homeVolume = DisplayVolume{u"Home"_qs, 0, 1000};
        QCOMPARE(fieldsOf(TrmnlPreferences(), inputs).value(u"storage"_qs), u"0 B"_qs);
        // Sizes count in thousands: 1234000000 bytes are 1.23 GB. Dividing by 1024 three times
        // would give about 1.15.
        inputs.homeVolume = DisplayVolume{u"Home"_qs, 1234000000, 5000000000};
        const Fields fields = fieldsOf(TrmnlPreferences(), inputs);
        QCOMPARE(fields.value(u"storage"_qs), u"1.23 GB"_qs);
        QCOMPARE(fields.value(u"storage_detail"_qs), u"Home free"_qs);
        TrmnlPreferences hidden;
        // Storage belongs to the mac block and goes empty with it.
        hidden.hidden = {TrmnlBlock::mac};
        QVERIFY(fieldsOf(hidden, inputs).value(u"storage"_qs).isEmpty());
    }

    void theAgendaTakesTheQuotesPlace()
    {
        // One appointment is enough to clear both the quote and its author.
        const std::vector<AgendaItem> one = {{test::localAt(fieldsZone, "2026-03-10 16:00"), u"Review"_qs}};
        Fields fields = fieldsOf(TrmnlPreferences(), DisplayInputs(), std::nullopt, one);
        QCOMPARE(fields.value(u"agenda"_qs), u"16:00  Review"_qs);
        QVERIFY(fields.value(u"quote"_qs).isEmpty() && fields.value(u"quote_by"_qs).isEmpty());
        // A list without appointments counts like no list: the quote comes back.
        fields = fieldsOf(TrmnlPreferences(), DisplayInputs(), std::nullopt, std::vector<AgendaItem>{});
        QVERIFY(fields.value(u"agenda"_qs).isEmpty());
        // The expected quote is looked up by the same moment, so the test holds when the
        // collection changes.
        QCOMPARE(fields.value(u"quote"_qs), DisplayQuotes::all()[std::size_t(DisplayQuotes::indexAt(fieldsNow))].text);
        QVERIFY(!fields.value(u"quote_by"_qs).isEmpty());
        TrmnlPreferences noQuote;
        noQuote.hidden = {TrmnlBlock::quote};
        QVERIFY(fieldsOf(noQuote, DisplayInputs()).value(u"quote"_qs).isEmpty());
    }

    // The hour hand moves 30 degrees an hour and half a degree a minute, the minute hand 6 degrees
    // a minute. 15:30 gives 3 * 30 + 15 = 105 and 30 * 6 = 180. Fractions are dropped: 23:59 is
    // 330 + 29.5, shown as 359 and not rounded up to a full turn.
    void theClockHands_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("minute");
        QTest::newRow("15:30") << u"15:30"_qs << u"105"_qs << u"180"_qs;
        QTest::newRow("00:00") << u"00:00"_qs << u"0"_qs << u"0"_qs;
        QTest::newRow("12:59") << u"12:59"_qs << u"29"_qs << u"354"_qs;
        QTest::newRow("23:59") << u"23:59"_qs << u"359"_qs << u"354"_qs;
    }
    void theClockHands()
    {
        QFETCH(QString, time);
        QFETCH(QString, hour);
        QFETCH(QString, minute);
        // The text behind qPrintable lasts until the end of this statement, so it is used within
        // the call and not kept in a pointer.
        const QDateTime at = test::localAt(fieldsZone, qPrintable(u"2026-03-10 "_qs + time));
        const Fields fields = fieldsOf(TrmnlPreferences(), DisplayInputs(), std::nullopt, std::nullopt, at);
        QCOMPARE(fields.value(u"hour_angle"_qs), hour);
        QCOMPARE(fields.value(u"minute_angle"_qs), minute);
    }

    // A project is open when it has no decision, or when it was parked and the review date has
    // passed. Legacy-decided and frozen rows drop out even with an overdue park.
    void openDecisionsDueParksFirstThenOpenThenByName()
    {
        const QString past = u"2026-03-01T00:00:00Z"_qs;
        SteeringItem openRow = fieldsRow(u"gamma"_qs);
        openRow.proposal.confidence = SteeringEngine::Confidence::Offen;
        SteeringItem legacy = fieldsRow(u"legacy"_qs);
        legacy.legacyDecided = true;
        SteeringItem legacyPark = fieldsDecided(u"legacy park"_qs, PortfolioDecision::Verdict::Park, past);
        legacyPark.legacyDecided = true;
        SteeringItem frozenPark = fieldsDecided(u"frozen"_qs, PortfolioDecision::Verdict::Park, past);
        frozenPark.frozen = true;
        SteeringItem beta = fieldsRow(u"Beta"_qs);
        beta.proposal.confidence = SteeringEngine::Confidence::Klar;
        SteeringItem alpha = fieldsRow(u"alpha"_qs);
        alpha.proposal.confidence = SteeringEngine::Confidence::Klar;
        // The rows are out of order on purpose, so the expected order can't come from the input.
        const std::vector<SteeringItem> rows = {
            beta,
            openRow,
            fieldsDecided(u"zulu"_qs, PortfolioDecision::Verdict::Park, past),
            legacy,
            legacyPark,
            frozenPark,
            fieldsDecided(u"kept"_qs, PortfolioDecision::Verdict::Weiter),
            alpha,
            fieldsDecided(u"later"_qs, PortfolioDecision::Verdict::Park, u"2027-01-01T00:00:00Z"_qs)};
        QStringList names;
        for (const SteeringItem& item : TrmnlFields::openDecisions(rows, fieldsNow))
            names << item.name;
        // zulu leads as the overdue park although its name sorts last; gamma follows as Offen. The
        // two Klar rows go by name without regard to case, otherwise "Beta" would come before
        // "alpha".
        QCOMPARE(names, (QStringList{u"zulu"_qs, u"gamma"_qs, u"alpha"_qs, u"Beta"_qs}));
        DisplayInputs inputs;
        inputs.steeringItems = rows;
        inputs.watchedFoldersEmpty = false;
        QCOMPARE(fieldsOf(fieldsOrdered({TrmnlBlock::decisions}), inputs).value(u"section1_value"_qs),
                 u"4 open · zulu, gamma"_qs);
        // The same four open rows are still there, but the missing folders take precedence over
        // the count.
        inputs.watchedFoldersEmpty = true;
        QCOMPARE(fieldsOf(fieldsOrdered({TrmnlBlock::decisions}), inputs).value(u"section1_value"_qs),
                 u"No watched folders"_qs);
    }
};

TAVRIN_TEST(TrmnlFieldsTest)
#include "TrmnlFieldsTest.moc"
