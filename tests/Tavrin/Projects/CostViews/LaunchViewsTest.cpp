/*
 * Builds RorarodorSection and MarketingView from values made by hand, with no store, and reads
 * back what they laid out: grid positions, accessible names, label texts and whether optional
 * parts exist. Cells are found by fixed row and column, so a changed layout in either view means
 * changed indexes here. Two helpers supply the data and two others turn a grid into a list of
 * strings that one comparison can check. What leaves a view ends in a fake desktop or the
 * clipboard.
 */
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/Panel.h"
#include "Tavrin/Projects/Views/MarketingView.h"
#include "Tavrin/Projects/Views/RorarodorSection.h"
#include "tests/support/Screenshot.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// All rounds get the same date, so nothing in the table can depend on sorting by it; their order
// is that of the vector. A nullopt number stands for a round without one.
RorarodorRound sectionRound(std::optional<qint64> number, const QString& source, bool live, RorarodorScores scores,
                            const QString& insight)
{
    RorarodorRound round;
    round.round = number;
    round.source = {source};
    round.live = live;
    round.date = QStringLiteral("2025-03-05T12:00:00Z");
    round.scores = scores;
    round.insight = insight;
    return round;
}

// The scores are picked to cover each trend from one round to the next. The first axis goes 2, 4,
// 4 (up, then level), the second 3, 3, 4 (level, then up), the third starts without a value, and
// the fourth goes 3, 2, 2 (down, then level). Changing a score changes the readings expected in
// roundsTable.
Rorarodor sectionLoop()
{
    Rorarodor loop;
    loop.ideaId = QStringLiteral("idea-42");
    // The scheme in capitals must still count as a web address; the opened address has it in lower
    // case, as QUrl writes it.
    loop.landingUrl = QStringLiteral("HTTPS://shop.example/launch");
    loop.rounds = {
        sectionRound(std::nullopt, QStringLiteral("brisolde"), false, {2, 3, std::nullopt, 3, 2},
                     QStringLiteral("The headline does not say who it is for.")),
        sectionRound(std::nullopt, QStringLiteral("brisolde"), true, {4, 3, 3, 2, 2},
                     QStringLiteral("Clearer, but the price raises doubts.")),
        sectionRound(7, QStringLiteral("quillonkit"), true, {4, 4, 3, 2, 2},
                     QStringLiteral("Testers understood the offer within ten seconds but did not trust the "
                                    "testimonials; two asked for a live demo before signing up.")),
    };
    return loop;
}

// The accessible names of a round row's axis cells.
QStringList axisReadings(const QGridLayout& grid, int gridRow)
{
    QStringList readings;
    // Columns 2 to 6 are the five axes; 0 holds the round's number, 1 its source and 7 its date.
    // Each cell is used without a null check, so pass only the row of a round, never a divider.
    for (int column = 2; column < 7; ++column)
        readings << grid.itemAtPosition(gridRow, column)->widget()->accessibleName();
    return readings;
}

// Zero channels or steps leave that list empty. `signals` keeps nullopt and an empty string apart,
// which marketSignals relies on.
MarketingStrategy strategyWith(int channels, int steps, std::optional<QString> signals)
{
    MarketingStrategy strategy;
    strategy.tagline = QStringLiteral("Ship the landing page you would click yourself");
    strategy.positionierung = QStringLiteral("For solo developers who launch side projects and want honest feedback "
                                             "before they spend a weekend on ads.");
    for (int i = 0; i < channels; ++i)
        strategy.kanaele.push_back({QStringLiteral("Channel %1").arg(i + 1),
                                    QStringLiteral("Where the first hundred users already talk about this problem."),
                                    QStringLiteral("Post the before/after of one page, ask for a roast.")});
    for (int i = 0; i < steps; ++i)
        strategy.launchPlan.push_back(QStringLiteral("Step %1: write it down and do it.").arg(i + 1));
    strategy.launchCopy = QStringLiteral("I built a tool that tells you why nobody clicks your landing page.");
    strategy.marktsignale = std::move(signals);
    return strategy;
}

// Relies on the first item of the plan's column being the grid of steps, with the numbers in
// column 0. The casts are unchecked, so a new item placed before that grid breaks this helper.
QStringList planNumbers(const MarketingView& view)
{
    QStringList numbers;
    const auto* steps = static_cast<QGridLayout*>(view.plan()->column()->itemAt(0)->layout());
    for (int row = 0; row < steps->rowCount(); ++row) {
        // A grid without items still reports one row, and an empty cell has no item. The check
        // skips it, so a plan without steps gives an empty list.
        if (QLayoutItem* item = steps->itemAtPosition(row, 0))
            numbers << static_cast<KitLabel*>(item->widget())->text();
    }
    return numbers;
}

} // namespace

// Most checks read the structure of a view that is never shown; the tests that take screenshots
// call show() first.
class LaunchViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundsTable()
    {
        // Declared before the section, so it outlives it: the section asks the desktop when its
        // button is clicked.
        test::FakeDesktopOpener desktop;
        RorarodorSection section(sectionLoop(), desktop);
        const QGridLayout& grid = *section.rounds();
        // 1 + 3 × 2 = 7. Round i, counted from 0, is therefore in grid row 2 + 2i: rows 2, 4 and
        // 6.
        QCOMPARE(grid.rowCount(), 7); // header, then a divider and a row per round
        // The first round has no row above it, so its readings carry no trend.
        QCOMPARE(axisReadings(grid, 2), (QStringList{"2 of 5", "3 of 5", "no value", "3 of 5", "2 of 5"}));
        // Compared with the row above in stored order; after an absent value there is no trend.
        QCOMPARE(axisReadings(grid, 4), (QStringList{"4 of 5, up", "3 of 5", "3 of 5", "2 of 5, down", "2 of 5"}));
        // An equal score gets no trend word: 4 after 4 reads "4 of 5", while 4 after 3 reads "4 of
        // 5, up".
        QCOMPARE(axisReadings(grid, 6), (QStringList{"4 of 5", "4 of 5, up", "3 of 5", "2 of 5", "2 of 5"}));
        QCOMPARE(grid.itemAtPosition(2, 1)->widget()->accessibleName(), QStringLiteral("Simulation"));
        QCOMPARE(grid.itemAtPosition(6, 1)->widget()->accessibleName(), QStringLiteral("Real testers"));
        // This round is not live, and its date cell says so with "preview".
        QCOMPARE(static_cast<KitLabel*>(grid.itemAtPosition(2, 7)->widget())->text(),
                 QStringLiteral("Mar 5, 2025 · preview"));
        QCOMPARE(static_cast<KitLabel*>(grid.itemAtPosition(6, 0)->widget())->text(), QStringLiteral("7"));
        // A score cell carries the whole insight of its round as tooltip.
        QCOMPARE(grid.itemAtPosition(6, 3)->widget()->toolTip(), sectionLoop().rounds[2].insight);
        // The latest round is the last one stored, and the label names it by its own number, 7,
        // not by its position, 3.
        QVERIFY(section.latestLabel()->text().startsWith(QStringLiteral("Round 7: Testers understood")));
        // Dereferenced without a check, so the sample loop has to keep scores for which
        // stuckNote() gives a note.
        QCOMPARE(section.stuckLabel()->text(), *sectionLoop().stuckNote());
        section.landingButton()->click();
        QCOMPARE(desktop.asked(), QStringList{QStringLiteral("address https://shop.example/launch")});

        section.show();
        QVERIFY(!screenshot(section, QStringLiteral("RorarodorSection-wide"), QSize(760, 0)).isNull());
        QVERIFY(!screenshot(section, QStringLiteral("RorarodorSection-narrow"), QSize(520, 0)).isNull());
    }

    // Parts with nothing to show are not created, so their getters return null. An ftp address
    // counts as nothing to open.
    void emptyLoop()
    {
        Rorarodor loop;
        loop.landingUrl = QStringLiteral("ftp://shop.example");
        test::FakeDesktopOpener desktop;
        RorarodorSection section(loop, desktop);
        // Only the header is left.
        QCOMPARE(section.rounds()->rowCount(), 1);
        QCOMPARE(section.landingButton(), nullptr);
        QCOMPARE(section.latestLabel(), nullptr);
        QCOMPARE(section.stuckLabel(), nullptr);
        // setLoop changes the parts of the existing section. The getters are asked again
        // afterwards, since what they returned before may be out of date.
        section.setLoop(sectionLoop());
        QVERIFY(section.landingButton());
        QCOMPARE(section.rounds()->rowCount(), 7);
    }

    void channelGrid_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<QList<QPoint>>("cells"); // (row, column) of each card
        // Cards fill two columns row by row: card i goes to row i / 2, column i % 2, so the third
        // (i = 2) is at (1, 0). The QPoint is a mere pair here, with the row as x.
        QTest::newRow("none") << 0 << QList<QPoint>{};
        QTest::newRow("one fills the left") << 1 << QList<QPoint>{{0, 0}};
        QTest::newRow("three") << 3 << QList<QPoint>{{0, 0}, {0, 1}, {1, 0}};
    }
    void channelGrid()
    {
        QFETCH(int, channels);
        QFETCH(QList<QPoint>, cells);
        MarketingView view(strategyWith(channels, 2, std::nullopt), QColor(0x2f, 0x6f, 0xeb));
        QList<QPoint> placed;
        QGridLayout* grid = view.channels();
        // A layout lists its items in the order they were added, so `cells` also fixes the order
        // of the cards.
        for (int i = 0; i < grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            placed << QPoint(row, column);
        }
        QCOMPARE(placed, cells);
    }

    // Ten steps take the numbers to two digits. Setting a strategy without steps must then remove
    // all the old rows, not just add none.
    void planNumbering()
    {
        MarketingView view(strategyWith(2, 10, std::nullopt), Qt::darkGreen);
        QCOMPARE(planNumbers(view), (QStringList{"1.", "2.", "3.", "4.", "5.", "6.", "7.", "8.", "9.", "10."}));
        view.setStrategy(strategyWith(2, 0, std::nullopt), Qt::darkGreen);
        QVERIFY(planNumbers(view).isEmpty());
    }

    // Only an absent or empty text hides the signals. The text is not trimmed, so a single space
    // still gets its label.
    void marketSignals_data()
    {
        QTest::addColumn<std::optional<QString>>("signals");
        QTest::addColumn<bool>("shown");
        QTest::newRow("absent") << std::optional<QString>() << false;
        QTest::newRow("empty") << std::optional<QString>(QString()) << false;
        QTest::newRow("a space") << std::optional<QString>(QStringLiteral(" ")) << true;
    }
    void marketSignals()
    {
        QFETCH(std::optional<QString>, signals);
        QFETCH(bool, shown);
        MarketingView view(strategyWith(1, 1, signals), Qt::darkBlue);
        // A hidden part is a null pointer here, not an invisible label.
        QCOMPARE(view.signalsLabel() != nullptr, shown);
    }

    void copyPutsTheCopyOnce()
    {
        MarketingView view(strategyWith(1, 1, std::nullopt), Qt::darkBlue);
        // Puts a known text there first, so the test cannot pass on what the clipboard held
        // before. Two clicks must leave the copy once, in place of that text and not appended to
        // it.
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
        view.copyButton()->click();
        view.copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), view.strategy().launchCopy);
    }

    void marketingScreens()
    {
        // Three channels leave the last grid row half filled, and with ten steps and the signals
        // every part of the view is in the picture.
        MarketingView view(strategyWith(3, 10,
                                        QStringLiteral("Three threads this month ask for a landing page "
                                                       "critique tool; one competitor charges $29.")),
                           QColor(0x8e, 0x44, 0xad));
        view.show();
        QVERIFY(!screenshot(view, QStringLiteral("MarketingView-wide"), QSize(900, 0)).isNull());
        QVERIFY(!screenshot(view, QStringLiteral("MarketingView-narrow"), QSize(480, 0)).isNull());
    }
};

TAVRIN_TEST(LaunchViewsTest)
#include "LaunchViewsTest.moc"
