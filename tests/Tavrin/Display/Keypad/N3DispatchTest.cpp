/*
 * Plays keypad inputs into N3Dispatch and checks what they do to the page, what they open and what
 * the caller is told to do next. The first table runs a row's inputs through one dispatch on one
 * page state, with an opener that writes its calls down as text, then compares the page, those
 * lines and the name of the last input. The second table looks at the answer to a single input,
 * and the last test passes no facts. Control indexes count from 0, while the names shown count
 * from 1.
 */
#include "Tavrin/Display/Keypad/N3Dispatch.h"
#include "tests/Tavrin/Display/Keypad/KeypadFacts.h"
#include "tests/Tavrin/Display/Keypad/KeypadMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::keypadEntries;

namespace {

// What the keypad made the application do, one line each.
struct Opened {
    QStringList lines;
    // The callbacks hold this, so the Opened must outlive the opener and stay where it is; a copy
    // of it would not receive the lines.
    N3Opener opener()
    {
        return {[this](MainList list, std::optional<QString> select) {
                    // A selection follows the list after a space, as in "list mac vol:Data";
                    // without one the line ends at the list's name, which keeps the two cases
                    // apart.
                    lines << u"list "_qs + enumToString(list) + (select ? u" " + *select : QString());
                },
                [this](const QUuid& id) { lines << u"project "_qs + id.toString(QUuid::WithoutBraces).toUpper(); },
                [this] { lines << u"push"_qs; }};
    }
};

// The to-dos get ids 1 and 2 and the focus project id 30, so an opened id tells which entry was
// used. No decisions are filled in, which the row for the empty page relies on.
N3Facts someFacts()
{
    N3Facts facts;
    facts.openTodos = keypadEntries({u"t1"_qs, u"t2"_qs});
    facts.focus = keypadEntries({u"kiosk"_qs}, 30);
    facts.hasDiskReport = true;
    facts.worstVolume = N3Facts::Volume{u"Data"_qs, 10};
    return facts;
}

// The page as one line: view, selected, quick, choosing, follows, hide, feedback.
QString pageLine(const N3PageState& page)
{
    // Seven words in fixed order, with "-" for a flag that is off. feedbackMode has three states:
    // unset gives "-", true "confirm-auto" and false "confirm-pin". A fresh state reads "overview
    // 0 cleanup - follow - -".
    return QStringList{page.view ? enumToString(*page.view) : u"overview"_qs,
                       QString::number(page.selected),
                       enumToString(page.quick),
                       page.choosingAction ? u"choosing"_qs : u"-"_qs,
                       page.followsAttention ? u"follow"_qs : u"pin"_qs,
                       page.hideDetails ? u"hidden"_qs : u"-"_qs,
                       page.feedbackMode ? (*page.feedbackMode ? u"confirm-auto"_qs : u"confirm-pin"_qs) : u"-"_qs}
        .join(u' ');
}

struct Input {
    QString kind;
    int index;
    QString gesture;
};

} // namespace

// Qt's macro has to stand in the global namespace, so it comes after the unnamed one is closed;
// addColumn and QFETCH carry the list by this type.
Q_DECLARE_METATYPE(QList<Input>)

// Keypad inputs in turn, from the overview: the page they leave, what they opened and the last
// input's name.
class N3DispatchTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inputsMoveThroughThePages_data()
    {
        QTest::addColumn<N3PageState>("start");
        QTest::addColumn<QSet<int>>("discreet");
        QTest::addColumn<QList<Input>>("inputs");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QString>("lastControl");
        const N3PageState overview;
        N3PageState onTodos;
        onTodos.view = N3Tile::todos;
        N3PageState choosing;
        choosing.choosingAction = true;
        N3PageState confirming;
        confirming.feedbackMode = false;
        confirming.followsAttention = false;
        QTest::newRow("key 3 opens its tile and pins")
            << overview << QSet<int>{} << QList<Input>{{u"lcd"_qs, 2, u"press"_qs}} << "todos 2 cleanup - pin - -"
            << QStringList{} << "LCD 3: press";
        // The discreet set holds key indexes from 0, so 2 stands for the to-do key named LCD 3.
        QTest::newRow("a discreet key hides names")
            << overview << QSet<int>{2} << QList<Input>{{u"lcd"_qs, 2, u"press"_qs}} << "todos 2 cleanup - pin hidden -"
            << QStringList{} << "LCD 3: press";
        // Index 1 is the second to-do, id 2. A press inside a page leaves following as it was.
        QTest::newRow("a to-do opens selected")
            << onTodos << QSet<int>{} << QList<Input>{{u"lcd"_qs, 1, u"press"_qs}} << "todos 1 cleanup - follow - -"
            << QStringList{u"list todos todo:00000000-0000-0000-0000-000000000002"_qs} << "LCD 2: press";
        // Only indexes 0 and 1 have a to-do, so index 3 moves the selection and opens nothing.
        QTest::newRow("a key beyond the entries") << onTodos << QSet<int>{} << QList<Input>{{u"lcd"_qs, 3, u"press"_qs}}
                                                  << "todos 3 cleanup - follow - -" << QStringList{} << "LCD 4: press";
        QTest::newRow("key 6 goes back") << onTodos << QSet<int>{} << QList<Input>{{u"lcd"_qs, 5, u"press"_qs}}
                                         << "overview 0 cleanup - follow - -" << QStringList{} << "LCD 6: press";
        // The first press opens decisions with key 5 selected; the second selects key 0 and, with
        // no entry there, opens the whole list without a selection.
        QTest::newRow("an empty page's first key opens its list")
            << overview << QSet<int>{} << QList<Input>{{u"lcd"_qs, 5, u"press"_qs}, {u"lcd"_qs, 0, u"press"_qs}}
            << "decisions 0 cleanup - pin - -" << QStringList{u"list unentschieden"_qs} << "LCD 1: press";
        QTest::newRow("a focus project opens its page")
            << overview << QSet<int>{} << QList<Input>{{u"lcd"_qs, 1, u"press"_qs}, {u"lcd"_qs, 0, u"press"_qs}}
            << "focus 0 cleanup - pin - -" << QStringList{u"project 00000000-0000-0000-0000-000000000030"_qs}
            << "LCD 1: press";
        // Key 5 opens the page, then its first key selects the worst volume from the facts,
        // "Data", and its third the limits entry, so two lines are expected in that order.
        QTest::newRow("this Mac's storage key")
            << overview << QSet<int>{}
            << QList<Input>{{u"lcd"_qs, 4, u"press"_qs}, {u"lcd"_qs, 0, u"press"_qs}, {u"lcd"_qs, 2, u"press"_qs}}
            << "mac 2 cleanup - pin - -" << QStringList{u"list mac vol:Data"_qs, u"list mac codex:limits"_qs}
            << "LCD 3: press";
        QTest::newRow("focus dial wraps left") << overview << QSet<int>{} << QList<Input>{{u"dial"_qs, 0, u"left"_qs}}
                                               << "overview 5 cleanup - pin - -" << QStringList{} << "Focus: left";
        // Turning left from key 0 wraps to 5 and pins; pressing then acts as key 6 does on a page
        // and goes back, with the selection at 0 again. The pin from the turn remains.
        QTest::newRow("focus dial press on key 6 of a page")
            << onTodos << QSet<int>{} << QList<Input>{{u"dial"_qs, 0, u"left"_qs}, {u"dial"_qs, 0, u"press"_qs}}
            << "overview 0 cleanup - pin - -" << QStringList{} << "Focus: press";
        QTest::newRow("area dial right opens sessions")
            << overview << QSet<int>{} << QList<Input>{{u"dial"_qs, 1, u"right"_qs}}
            << "sessions 0 cleanup - follow - -" << QStringList{} << "Area: right";
        // Decisions sit at index 5, the last tile, so one step left of the overview reaches them.
        // Being in the discreet set they hide their details, also when reached by dial.
        QTest::newRow("area dial left wraps to decisions")
            << overview << QSet<int>{5} << QList<Input>{{u"dial"_qs, 1, u"left"_qs}}
            << "decisions 0 cleanup - follow hidden -" << QStringList{} << "Area: left";
        // Following was on, so the press switches it off, and feedbackMode takes the new value,
        // false, which prints as "confirm-pin".
        QTest::newRow("area press confirms the pin")
            << overview << QSet<int>{} << QList<Input>{{u"dial"_qs, 1, u"press"_qs}}
            << "overview 0 cleanup - pin - confirm-pin" << QStringList{} << "Area: press";
        // One left and two rights come to one step right of cleanup, which is trmnl. Turning also
        // starts choosing, but performs nothing.
        QTest::newRow("action dial wraps right")
            << overview << QSet<int>{}
            << QList<Input>{{u"dial"_qs, 2, u"left"_qs}, {u"dial"_qs, 2, u"right"_qs}, {u"dial"_qs, 2, u"right"_qs}}
            << "overview 0 trmnl choosing follow - -" << QStringList{} << "Action: right";
        // The first press only starts choosing; the second performs the action on show, cleanup,
        // and ends choosing.
        QTest::newRow("action dial pressed twice performs")
            << overview << QSet<int>{} << QList<Input>{{u"dial"_qs, 2, u"press"_qs}, {u"dial"_qs, 2, u"press"_qs}}
            << "overview 0 cleanup - follow - -" << QStringList{u"list mac advice"_qs} << "Action: press";
        QTest::newRow("key 2 while choosing sends the push")
            << choosing << QSet<int>{} << QList<Input>{{u"lcd"_qs, 1, u"press"_qs}} << "overview 0 trmnl - follow - -"
            << QStringList{u"push"_qs} << "LCD 2: press";
        // Index 4 has no action behind it: choosing ends, and the quick action stays cleanup.
        QTest::newRow("key 5 while choosing only ends it")
            << choosing << QSet<int>{} << QList<Input>{{u"lcd"_qs, 4, u"press"_qs}} << "overview 0 cleanup - follow - -"
            << QStringList{} << "LCD 5: press";
        // The dial has moved the page to trmnl, yet the button runs today from the preferences. It
        // leaves choosing and the dialled action untouched.
        QTest::newRow("the quick button runs the saved action")
            << overview << QSet<int>{} << QList<Input>{{u"dial"_qs, 2, u"right"_qs}, {u"button"_qs, 2, u"press"_qs}}
            << "overview 0 trmnl choosing follow - -" << QStringList{u"list heute"_qs} << "Quick action: press";
        QTest::newRow("radar follows again")
            << onTodos << QSet<int>{} << QList<Input>{{u"lcd"_qs, 5, u"press"_qs}, {u"button"_qs, 1, u"press"_qs}}
            << "overview 0 cleanup - follow - -" << QStringList{} << "Radar: press";
        // The page still reads "confirm-pin" and the input isn't named: the dispatch leaves
        // feedbackMode set, and its answer, endFeedback in the table below, tells the caller to
        // clear it.
        QTest::newRow("a key while confirming only ends it")
            << confirming << QSet<int>{} << QList<Input>{{u"lcd"_qs, 3, u"press"_qs}}
            << "overview 0 cleanup - pin - confirm-pin" << QStringList{} << "No input yet";
        QTest::newRow("a key turned is only named")
            << overview << QSet<int>{} << QList<Input>{{u"lcd"_qs, 0, u"left"_qs}} << "overview 0 cleanup - follow - -"
            << QStringList{} << "LCD 1: left";
        QTest::newRow("a button beyond three is not named")
            << overview << QSet<int>{} << QList<Input>{{u"button"_qs, 7, u"press"_qs}}
            << "overview 0 cleanup - follow - -" << QStringList{} << "No input yet";
    }
    void inputsMoveThroughThePages()
    {
        QFETCH(N3PageState, start);
        QFETCH(QSet<int>, discreet);
        QFETCH(QList<Input>, inputs);
        QFETCH(QString, page);
        QFETCH(QStringList, opened);
        QFETCH(QString, lastControl);
        N3Preferences prefs;
        prefs.discreet = discreet;
        // Differs from the cleanup a fresh page state holds, so a row can tell the saved action
        // from the dialled one.
        prefs.quick = N3Quick::today;
        N3PageState state = start;
        Opened seen;
        const N3Opener opener = seen.opener();
        // One dispatch serves the whole row and writes to this local state, so a later input meets
        // the page an earlier one left.
        N3Dispatch dispatch(state, opener);
        for (const Input& input : inputs)
            dispatch.handle(input.kind, input.index, input.gesture, prefs, someFacts());
        QCOMPARE(pageLine(state), page);
        QCOMPARE(seen.lines, opened);
        QCOMPARE(state.lastControl, lastControl);
    }

    void whatFollowsAnInput_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("confirming");
        QTest::addColumn<int>("after");
        using After = N3Dispatch::After;
        // An unknown kind or a key outside 0 to 5 asks for nothing, whereas a button or dial
        // outside its range still asks for a render, though the page isn't changed by it.
        QTest::newRow("key pressed") << "lcd" << 0 << "press" << false << int(After::render);
        QTest::newRow("key turned") << "lcd" << 0 << "left" << false << int(After::nothing);
        QTest::newRow("key beyond six") << "lcd" << 6 << "press" << false << int(After::nothing);
        QTest::newRow("unknown kind") << "knob" << 0 << "press" << false << int(After::nothing);
        QTest::newRow("button beyond three") << "button" << 7 << "press" << false << int(After::render);
        QTest::newRow("dial beyond three") << "dial" << 4 << "press" << false << int(After::render);
        QTest::newRow("area press") << "dial" << 1 << "press" << false << int(After::startFeedback);
        // Even a turned key ends the confirmation, while a dial, in the next row, is handled as
        // usual and asks for a render.
        QTest::newRow("key while confirming") << "lcd" << 2 << "left" << true << int(After::endFeedback);
        QTest::newRow("dial while confirming") << "dial" << 0 << "right" << true << int(After::render);
    }
    void whatFollowsAnInput()
    {
        QFETCH(QString, kind);
        QFETCH(int, index);
        QFETCH(QString, gesture);
        QFETCH(bool, confirming);
        QFETCH(int, after);
        N3PageState state;
        if (confirming)
            state.feedbackMode = true;
        // The opener can stay empty because these rows start on the overview, and none of their
        // inputs opens a list or project or sends a push.
        const N3Opener opener;
        QCOMPARE(int(N3Dispatch(state, opener).handle(kind, index, gesture, N3Preferences(), N3Facts())), after);
    }

    void withoutAStoreThePagesOpenNothing()
    {
        N3PageState state;
        state.view = N3Tile::todos;
        Opened seen;
        const N3Opener opener = seen.opener();
        // Missing facts differ from empty ones: here the first to-do key doesn't even open the
        // list, as the empty decisions page does. The mac page still opens its list, only without
        // a volume selected, hence the single line expected.
        N3Dispatch(state, opener).handle(u"lcd"_qs, 0, u"press"_qs, N3Preferences(), std::nullopt);
        state.view = N3Tile::mac;
        N3Dispatch(state, opener).handle(u"lcd"_qs, 0, u"press"_qs, N3Preferences(), std::nullopt);
        QCOMPARE(seen.lines, QStringList{u"list mac"_qs});
    }
};

// A class with Q_OBJECT in a .cpp needs its .moc included after it; without that the meta-object
// would be missing when linking.
TAVRIN_TEST(N3DispatchTest)
#include "N3DispatchTest.moc"
