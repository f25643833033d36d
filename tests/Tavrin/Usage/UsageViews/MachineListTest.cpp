/*
 * Checks the usage lines of the This Computer list at two levels. The table tests call
 * MachineListRows::rows directly with limits, tokens and a fixed time, and compare each row's
 * texts, route and colours. The last test goes through the registry and the store instead: it
 * follows the badge as a reading arrives, builds the real list widget and selects a line to see
 * the store's main selection change. Most of the cases sit on the borders at 80% and 95%, where
 * the shown, rounded share and the level can differ.
 */
#include "Tavrin/Usage/Views/MachineList.h"
#include "Tavrin/MainWindow/Views/ShellPalette.h"
#include "Tavrin/Usage/UsageStore.h"
#include "Tavrin/Usage/Views/MachineListRows.h"
#include "Tavrin/Usage/Views/UsageViews.h"
#include "common/Formatters.h"
#include "tests/Tavrin/Usage/UsagePages/PageTextTypes.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QtTest>

using namespace tavrin;
using ClaudeUsage::Window;
using test::ShellFixture;

namespace {

// The trailing Z makes this a UTC time, so the rows don't depend on the machine's clock or zone.
const QDateTime machineNow = QDateTime::fromString(u"2026-03-10T12:00:00Z"_qs, Qt::ISODate);

// The default of two hours is what every case here uses; it has to agree with the 7200 seconds
// behind the `reset` label in rows_data.
ClaudeUsage::Reading machineReading(Window window, double percent, qint64 hoursToReset = 2)
{
    return {window, percent, machineNow.addSecs(hoursToReset * 3600), machineNow};
}

// One line per row: title | subtitle | trailing | route | mark colour (or "-").
QStringList described(const std::vector<ListRow>& rows)
{
    QStringList lines;
    for (const ListRow& row : rows) {
        // Either the mark or its colour may be missing, and both read as "-". An empty field stays
        // as two spaces between bars, so a missing trailing text shows up in the comparison.
        const QColor* colour = row.mark ? row.mark->statusColor() : nullptr;
        lines << QStringList{row.title, row.subtitle, row.trailing, row.route, colour ? colour->name() : u"-"_qs}.join(
            u" | "_qs);
    }
    return lines;
}

} // namespace

// The This Computer list's lines of the agents' usage, and the list as the window shows it.
class MachineListTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<std::optional<ClaudeUsage::Limits>>("claude");
        QTest::addColumn<std::optional<ClaudeUsage::Limits>>("codex");
        QTest::addColumn<std::optional<ClaudeUsage::Summary>>("tokens");
        QTest::addColumn<QStringList>("expected");
        // Built with the same formatter and palette the app has, so the cases check which label
        // and colour a row gets and don't break when a shade or a time format changes.
        const QString reset = formatters::resetLabel(machineNow.addSecs(7200), machineNow);
        const QString green = shellPalette::green().name();
        const QString orange = shellPalette::orange().name();
        const QString red = shellPalette::red().name();
        const QString counting = u"Claude tokens today | Counting… |  | claude:tokens | -"_qs;
        using Limits = ClaudeUsage::Limits;

        // Claude's line is there even without values and leads to the page that explains them,
        // while Codex gets no line at all until it has a reading.
        QTest::newRow("nothing read yet")
            << std::optional<Limits>() << std::optional<Limits>() << std::optional<ClaudeUsage::Summary>()
            << QStringList{u"Claude limits | No values yet — one click shows where they come from. |  | "
                           u"claude:limits | -"_qs,
                           counting};
        // Limits that are present but hold no reading must give the same rows as limits never
        // read.
        QTest::newRow("limits without readings")
            << std::optional(Limits{}) << std::optional(Limits{}) << std::optional<ClaudeUsage::Summary>()
            << QStringList{u"Claude limits | No values yet — one click shows where they come from. |  | "
                           u"claude:limits | -"_qs,
                           counting};
        // 12.5 is shown as 13%, and the mark stays green below 80.
        QTest::newRow("one calm window") << std::optional(Limits{{machineReading(Window::fiveHour, 12.5)}})
                                         << std::optional<Limits>() << std::optional<ClaudeUsage::Summary>()
                                         << QStringList{u"Claude limits | 5-hour window: 13% used, free from "_qs
                                                            + reset + u" | 13% | claude:limits | "_qs + green,
                                                        counting};
        // The fuller window leads: with 80% and 30% the trailing share and the reset time are
        // those of the five hours. Codex's 94.6 reads 95% but stays orange, because the level goes
        // by the unrounded share.
        QTest::newRow("exactly 80 is tight, 94.6 not yet almost")
            << std::optional(Limits{{machineReading(Window::fiveHour, 80), machineReading(Window::sevenDay, 30)}})
            << std::optional(Limits{{machineReading(Window::sevenDay, 94.6)}}) << std::optional<ClaudeUsage::Summary>()
            << QStringList{u"Claude limit getting tight | 5 h 80% · week 30% — 5 h free from "_qs + reset
                               + u" | 80% | claude:limits | "_qs + orange,
                           u"Codex limit getting tight | Week: 95% used, free from "_qs + reset
                               + u" | 95% | codex:limits | "_qs + orange,
                           counting};
        ClaudeUsage::Summary summary;
        // 1200 + 300 + 0 = 1500 reads as "1k"; the 9000 cache reads are left out, or the line
        // would say more than ten thousand. The last five hours make 1200000, shown as 1.2M.
        summary.today = {1200, 300, 0, 9000};
        summary.lastFiveHours = {1000000, 200000, 0, 0};
        summary.byProject = {{u"Harbour"_qs, u"/w/harbour"_qs, {1000, 0, 0, 0}}};
        QTest::newRow("almost reached, with tokens")
            << std::optional(Limits{{machineReading(Window::sevenDay, 95)}}) << std::optional<Limits>()
            << std::optional(summary)
            << QStringList{u"Claude limit almost reached | Week: 95% used, free from "_qs + reset
                               + u" | 95% | claude:limits | "_qs + red,
                           u"Claude tokens today | last 5 h 1.2M · most: Harbour | 1k | claude:tokens | -"_qs};
    }
    void rows()
    {
        QFETCH(std::optional<ClaudeUsage::Limits>, claude);
        QFETCH(std::optional<ClaudeUsage::Limits>, codex);
        QFETCH(std::optional<ClaudeUsage::Summary>, tokens);
        QFETCH(QStringList, expected);
        // The argument order is Claude, Codex, tokens, time. Row order counts too, since whole
        // lists are compared.
        QCOMPARE(described(MachineListRows::rows({claude, codex, tokens, machineNow})), expected);
    }

    // A limit's share is green, orange from 80 % and red from 95 %, by the unrounded share, on
    // both tools' rows.
    void theShareTakesItsLevelsColour_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("tint");
        QTest::addColumn<bool>("alert");
        QTest::newRow("calm") << 12.5 << int(ListRow::TrailingTint::green) << false;
        QTest::newRow("just under 80") << 79.9 << int(ListRow::TrailingTint::green) << false;
        QTest::newRow("exactly 80") << 80.0 << int(ListRow::TrailingTint::orange) << false;
        QTest::newRow("94.6 reads 95% but is not yet red") << 94.6 << int(ListRow::TrailingTint::orange) << false;
        // From 95 the row gives up its tint and raises the alert flag instead, so a caller has to
        // look at both fields.
        QTest::newRow("95") << 95.0 << int(ListRow::TrailingTint::none) << true;
    }
    void theShareTakesItsLevelsColour()
    {
        QFETCH(double, percent);
        QFETCH(int, tint);
        QFETCH(bool, alert);
        // The same limits go in for both tools, so one case covers both rows.
        const ClaudeUsage::Limits limits{{machineReading(Window::sevenDay, percent)}};
        const std::vector<ListRow> rows = MachineListRows::rows({limits, limits, std::nullopt, machineNow});
        // Has to come before the indexing below: a failed QCOMPARE returns from the test, so
        // rows[2] is never read from a shorter list.
        QCOMPARE(rows.size(), size_t(3));
        for (const ListRow& row : {rows[0], rows[1]}) {
            QCOMPARE(int(row.trailingTint), tint);
            QCOMPARE(row.trailingAlert, alert);
        }
        // The third row is the tokens line, which has no share and therefore no tint.
        QCOMPARE(int(rows[2].trailingTint), int(ListRow::TrailingTint::none));
    }

    // The window's This Computer list: its lines, the badge of the agent limits, and a line
    // chosen opens its page.
    void theListOpensTheUsagePages()
    {
        ShellFixture fixture(ShellFixture::Features::None);
        // The clock keeps a reference to the fixture's store, so the registered views must not be
        // used after the fixture is gone.
        registerUsageViews(fixture.registry(), [&store = fixture.store()] { return store.now(); });
        WibbeltStore& store = fixture.store();
        const MainRegistry& registry = fixture.registry();
        // The flag beside the text is the alert: false while calm, true once Claude stands at 97%.
        QCOMPARE(registry.lists().text(MainList::Mac, machineNow).badge, std::optional(SidebarHint{u"calm"_qs, false}));
        store.slice<UsageStore>().set(&UsageState::claudeLimits,
                                      std::optional(ClaudeUsage::Limits{{machineReading(Window::fiveHour, 97)}}));
        QCOMPARE(registry.lists().text(MainList::Mac, machineNow).badge,
                 std::optional(SidebarHint{u"Claude 97%"_qs, true}));
        // Claude's limits and the tokens; Codex has no reading and so no line.
        QCOMPARE(registry.lists().rowCount(MainList::Mac, machineNow), qsizetype(2));

        store.set(&StoreState::mainList, MainList::Mac);
        // The test owns the widget. Declared after the fixture, it is destroyed first, while the
        // store it shows still exists.
        std::unique_ptr<QWidget> widget(registry.lists().entry(MainList::Mac)->widget());
        auto* list = qobject_cast<MachineList*>(widget.get());
        QVERIFY(list);
        QCOMPARE(list->texts().value(0), u"Claude limit almost reached"_qs);
        list->resize(400, 400);
        list->show();
        QCOMPARE(store.state().mainSelection, std::nullopt); // no page of its own is chosen for the user
        const QModelIndex tokens = list->rows().index(1, 0);
        // Making row 1 current is enough to open its page; no click or key press is needed.
        list->selectionModel()->setCurrentIndex(tokens, QItemSelectionModel::ClearAndSelect);
        QCOMPARE(store.state().mainSelection, std::optional(u"claude:tokens"_qs));
    }
};

TAVRIN_TEST(MachineListTest)
#include "MachineListTest.moc"
