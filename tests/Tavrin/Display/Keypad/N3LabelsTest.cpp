/*
 * Checks the texts on the six keypad keys against fixed facts. Each table row pairs a page state
 * with discreet positions and the title and value strings expected; the test body feeds them to
 * n3Labels::labels and compares the whole page at once. The slots after it call the smaller
 * n3Labels functions directly: record targets, storage and limit texts, and the position that gets
 * attention. Input is built by value, so no slot depends on one that ran before.
 */
#include "Tavrin/Display/Keypad/N3Labels.h"
#include "tests/Tavrin/Display/Keypad/KeypadFacts.h"
#include "tests/Tavrin/Display/Keypad/KeypadMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::keypadEntries;

namespace {

// Each key becomes one string, so a blank key reads as a lone bar, and the list index is the key
// position from 0.
QStringList shown(const std::vector<N3Label>& labels)
{
    QStringList texts;
    for (const N3Label& label : labels)
        texts << label.title + u'|' + label.value;
    return texts;
}

N3PageState on(std::optional<N3Tile> view)
{
    N3PageState page;
    page.view = view;
    return page;
}

N3Facts filled()
{
    N3Facts facts;
    // Two of the three wait, hence 2 WAIT on the overview. The second has no id, so its target
    // falls back to the process number, pid-4242; the third does not wait and gets no target.
    facts.sessions = {
        {u"api"_qs, u"s-1"_qs, 11, true}, {u"web"_qs, {}, 4242, true}, {u"idle"_qs, u"s-3"_qs, 12, false}};
    // Set apart from the seven open entries below, so 3 DUE can't come from counting that list.
    facts.dueTodos = 3;
    facts.openTodos = keypadEntries({u"t1"_qs, u"t2"_qs, u"t3"_qs, u"t4"_qs, u"t5"_qs, u"t6"_qs, u"t7"_qs});
    facts.openGoals = keypadEntries({u"g1"_qs, u"g2"_qs, u"g3"_qs}, 20);
    facts.hasDiskReport = true;
    facts.worstVolume = N3Facts::Volume{u"Data"_qs, 12'300'000'000};
    // Limits drop their fraction: 87.9 reads 87%, not 88%.
    facts.claudePercent = 87.9;
    facts.focus = keypadEntries({u"kiosk"_qs, u"atlas"_qs}, 30);
    // Not in name order, so the decisions page has to sort: it shows Alpha, beta, gamma.
    facts.openDecisions = keypadEntries({u"beta"_qs, u"Alpha"_qs, u"gamma"_qs}, 40);
    return facts;
}

} // namespace

// What each key of each page says, and where the highlight rests while it follows.
class N3LabelsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pagesSayWhatTheyShow_data()
    {
        QTest::addColumn<N3PageState>("page");
        QTest::addColumn<QSet<int>>("discreet");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QStringList>("labels");
        const QStringList blanks(5, u"|"_qs);
        QTest::newRow("overview") << on(std::nullopt) << QSet<int>{} << false
                                  << QStringList{u"Sessions|2 WAIT"_qs,       u"Focus|kiosk"_qs,
                                                 u"To-dos|3 DUE"_qs,          u"Goals|3 OPEN"_qs,
                                                 u"This Computer|12.3 GB"_qs, u"Decisions|3 OPEN"_qs};
        // Discreet positions count from 0, so 1 is the focus key in the default tile order. Its
        // project name gives way to a count, and the other five keys stay as they were.
        QTest::newRow("overview, focus discreet")
            << on(std::nullopt) << QSet<int>{1} << false
            << QStringList{u"Sessions|2 WAIT"_qs, u"Focus|2 PROJECTS"_qs,      u"To-dos|3 DUE"_qs,
                           u"Goals|3 OPEN"_qs,    u"This Computer|12.3 GB"_qs, u"Decisions|3 OPEN"_qs};
        // Empty facts still label all six keys. Counts fall to 0, but a storage reading that
        // doesn't exist is a dash, since 0 would claim a full disk.
        QTest::newRow("overview, nothing there")
            << on(std::nullopt) << QSet<int>{} << true
            << QStringList{u"Sessions|0 WAIT"_qs, u"Focus|NONE"_qs,      u"To-dos|0 DUE"_qs,
                           u"Goals|0 OPEN"_qs,    u"This Computer|—"_qs, u"Decisions|0 OPEN"_qs};
        QTest::newRow("empty sessions page")
            << on(N3Tile::sessions) << QSet<int>{} << true
            << QStringList{u"Sessions|NONE"_qs, u"|"_qs, u"|"_qs, u"|"_qs, u"|"_qs, u"BACK|RADAR"_qs};
        // The sixth key is kept for BACK, so a page has room for five records, and t6 and t7 are
        // not shown.
        QTest::newRow("seven to-dos show five") << on(N3Tile::todos) << QSet<int>{} << false
                                                << QStringList{u"To-dos|t1"_qs, u"To-dos|t2"_qs, u"To-dos|t3"_qs,
                                                               u"To-dos|t4"_qs, u"To-dos|t5"_qs, u"BACK|RADAR"_qs};
        N3PageState hidden = on(N3Tile::goals);
        // Numbers by position, from 1, stand in for the names; how many goals there are stays
        // visible.
        hidden.hideDetails = true;
        QTest::newRow("goals without names")
            << hidden << QSet<int>{} << false
            << QStringList{u"Goals|ITEM 1"_qs, u"Goals|ITEM 2"_qs, u"Goals|ITEM 3"_qs, u"|"_qs, u"|"_qs,
                           u"BACK|RADAR"_qs};
        QTest::newRow("decisions by name")
            << on(N3Tile::decisions) << QSet<int>{} << false
            << QStringList{u"Decisions|Alpha"_qs, u"Decisions|beta"_qs, u"Decisions|gamma"_qs, u"|"_qs, u"|"_qs,
                           u"BACK|RADAR"_qs};
        // The action on this page is cut to 12 characters, while the list of actions below shows
        // it whole. CODEX is a dash because filled() gives no figure for it.
        QTest::newRow("this Mac") << on(N3Tile::mac) << QSet<int>{} << false
                                  << QStringList{u"STORAGE|12.3 GB"_qs, u"CLAUDE|87%"_qs,          u"CODEX|—"_qs,
                                                 u"OPEN|COMPUTER"_qs,   u"ACTION|Clean up sto"_qs, u"BACK|RADAR"_qs};
        N3PageState choosing = on(N3Tile::goals);
        choosing.choosingAction = true;
        QTest::newRow("choosing an action")
            << choosing << QSet<int>{} << false << QStringList{u"ACTION|Clean up storage"_qs,
                                                               u"ACTION|Send to TRMNL"_qs,
                                                               u"ACTION|Open Today"_qs,
                                                               u"|"_qs,
                                                               u"|"_qs,
                                                               u"|"_qs};
        // A copy with choosingAction still set, so this row also fixes the precedence: the pin
        // question wins over the action list.
        N3PageState confirming = choosing;
        confirming.feedbackMode = false;
        QTest::newRow("confirming the pin")
            << confirming << QSet<int>{} << false << QStringList{u"FOKUS|PIN"_qs} + blanks;
    }
    void pagesSayWhatTheyShow()
    {
        QFETCH(N3PageState, page);
        QFETCH(QSet<int>, discreet);
        QFETCH(bool, empty);
        QFETCH(QStringList, labels);
        N3Preferences prefs;
        prefs.discreet = discreet;
        QCOMPARE(shown(n3Labels::labels(page, prefs, empty ? N3Facts() : filled())), labels);
    }

    // Absent facts give an empty list, unlike empty facts, which give six labels.
    void noStoreNoLabels() { QVERIFY(n3Labels::labels(N3PageState(), N3Preferences(), std::nullopt).empty()); }

    void detailTargetsNameTheirRecords()
    {
        QStringList targets;
        // Only five of the seven to-dos come back, as on their page, and focus entries carry the
        // bare id without a prefix.
        for (const N3Tile tile : {N3Tile::sessions, N3Tile::todos, N3Tile::goals, N3Tile::focus})
            for (const n3Labels::DetailEntry& entry : n3Labels::detailEntries(tile, filled()))
                targets << entry.target;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(targets,
                 (QStringList{
                     u"ses:s-1"_qs, u"ses:pid-4242"_qs, u"todo:00000000-0000-0000-0000-000000000001"_qs,
                     u"todo:00000000-0000-0000-0000-000000000002"_qs, u"todo:00000000-0000-0000-0000-000000000003"_qs,
                     u"todo:00000000-0000-0000-0000-000000000004"_qs, u"todo:00000000-0000-0000-0000-000000000005"_qs,
                     u"goal:00000000-0000-0000-0000-000000000020"_qs, u"goal:00000000-0000-0000-0000-000000000021"_qs,
                     u"goal:00000000-0000-0000-0000-000000000022"_qs, u"00000000-0000-0000-0000-000000000030"_qs,
                     u"00000000-0000-0000-0000-000000000031"_qs}));
    }

    void storageAndLimitTexts_data()
    {
        QTest::addColumn<bool>("report");
        QTest::addColumn<qint64>("free"); // -1: no worst volume
        QTest::addColumn<QString>("storage");
        // A volume is set here too: without a report it is ignored.
        QTest::newRow("no report") << false << qint64(5) << u"—"_qs;
        QTest::newRow("no volume") << true << qint64(-1) << u"—"_qs;
        // Zero is a real reading and must not be taken for a missing one.
        QTest::newRow("nothing free") << true << qint64(0) << u"0 B"_qs;
        QTest::newRow("some free") << true << qint64(2'000) << u"2 KB"_qs;
    }
    void storageAndLimitTexts()
    {
        QFETCH(bool, report);
        QFETCH(qint64, free);
        QFETCH(QString, storage);
        N3Facts facts;
        facts.hasDiskReport = report;
        if (free >= 0)
            facts.worstVolume = N3Facts::Volume{u"Data"_qs, free};
        QCOMPARE(n3Labels::storageText(facts), storage);
        // These two don't depend on the row. 99.99 must not round up to 100%.
        QCOMPARE(n3Labels::limitText(std::nullopt), u"—"_qs);
        QCOMPARE(n3Labels::limitText(99.99), u"99%"_qs);
    }

    void attentionPicksTheFirstTileThere_data()
    {
        using enum N3Tile;
        QTest::addColumn<std::vector<N3Tile>>("tiles");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("due");
        QTest::addColumn<int>("position"); // -1: none
        const std::vector<N3Tile> order{sessions, focus, todos, goals, mac, decisions};
        QTest::newRow("a due to-do") << order << false << true << 2;
        // Waiting goes before due: both hold, and sessions at 0 wins over to-dos at 2.
        QTest::newRow("a waiting session") << order << true << true << 0;
        // Focus is the fallback when the wanted tile isn't placed, here at position 2.
        QTest::newRow("waiting without the sessions tile")
            << std::vector<N3Tile>{mac, goals, focus, todos, mac, decisions} << true << false << 2;
        QTest::newRow("none of the three")
            << std::vector<N3Tile>{mac, goals, mac, goals, decisions, decisions} << true << true << -1;
        // Of two to-do keys the first, at 1, is taken, not the one at 3.
        QTest::newRow("a tile placed twice")
            << std::vector<N3Tile>{mac, todos, goals, todos, focus, mac} << false << true << 1;
    }
    void attentionPicksTheFirstTileThere()
    {
        QFETCH(std::vector<N3Tile>, tiles);
        QFETCH(bool, waiting);
        QFETCH(bool, due);
        QFETCH(int, position);
        QCOMPARE(n3Labels::attention(tiles, waiting, due).value_or(-1), position);
    }
};

// The .moc include below is needed because a class with Q_OBJECT is declared in a .cpp file.
TAVRIN_TEST(N3LabelsTest)
#include "N3LabelsTest.moc"
