/*
 * Checks the list VerdictListRows builds for Continuing projects: Focus first, then In Progress,
 * then the rest, each group under a heading with its count. The tests build decided rows with
 * continued(), pass the stored focus paths through Inputs, and compare what rows() returns.
 * linesOf() flattens titles and actions into strings, so one comparison covers order, headings and
 * buttons; a second test covers the subtitles.
 */
#include "Tavrin/Steering/Views/VerdictListRows.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

const QDateTime continuingNow = test::at("2026-03-01T12:00:00Z");

// In Progress is a flag on top of the Continue decision: without it the row still belongs to the
// list, but in its last group.
SteeringItem continued(const QString& name, bool inProgress)
{
    test::Row row(name);
    row.decided(test::decision(PortfolioDecision::Verdict::Weiter));
    if (inProgress)
        row.inProgress();
    return row.item;
}

// "a [Set Focus|Not In Progress]"; an action that cannot be taken with its reason in brackets.
QStringList linesOf(const std::vector<ListRow>& rows)
{
    QStringList lines;
    for (const ListRow& row : rows) {
        QStringList actions;
        // The tooltip enters the line only for a disabled action, so the tooltips of enabled
        // actions are not checked here.
        for (const RowAction& action : row.actions)
            actions << action.caption + (action.enabled ? QString() : QStringLiteral(" (") + action.tooltip + u')');
        // Rows without actions, such as the headings, give their bare title without brackets.
        lines << row.title + (actions.isEmpty() ? QString() : QStringLiteral(" [") + actions.join(u'|') + u']');
    }
    return lines;
}

const QString focusFull = QStringLiteral("Three projects are in Focus. Take one out first.");

} // namespace

class ContinuingFocusTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // "working" names the projects In Progress, "focus" holds the stored paths, and "lines" is the
    // expected list. Focus keeps the stored order, so e, a, b stays that way although the rows
    // come as a, b, d, e; In Progress keeps the order of the rows.
    void focusFirstThenInProgressThenTheRest_data()
    {
        QTest::addColumn<QStringList>("working");
        QTest::addColumn<QStringList>("focus");
        QTest::addColumn<QStringList>("lines");
        const QStringList two{QStringLiteral("a"), QStringLiteral("b")};
        // Leaves out "c", which the test adds to every list as the one project not In Progress.
        const QStringList four{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("e")};
        // With nothing in Focus its heading is left out altogether, rather than shown with a zero.
        QTest::newRow("no focus") << two << QStringList()
                                  << QStringList{QStringLiteral("In Progress · 2"),
                                                 QStringLiteral("a [Set Focus|Not In Progress]"),
                                                 QStringLiteral("b [Set Focus|Not In Progress]"),
                                                 QStringLiteral("Continuing · 1"),
                                                 QStringLiteral("c [Mark In Progress]")};
        // "/gone" matches no row, so it gives no line and takes no place: the heading counts 1,
        // not 2.
        QTest::newRow("one in focus, a stale path skipped")
            << two << QStringList{QStringLiteral("/gone"), QStringLiteral("/work/projects/b")}
            << QStringList{QStringLiteral("Focus · 1 of 3"),  QStringLiteral("b [Remove Focus|Not In Progress]"),
                           QStringLiteral("In Progress · 1"), QStringLiteral("a [Set Focus|Not In Progress]"),
                           QStringLiteral("Continuing · 1"),  QStringLiteral("c [Mark In Progress]")};
        // Full: the fourth one cannot be put into Focus, and says why; the focused ones can leave.
        QTest::newRow("three in focus") << four
                                        << QStringList{QStringLiteral("/work/projects/e"),
                                                       QStringLiteral("/work/projects/a"),
                                                       QStringLiteral("/work/projects/b")}
                                        << QStringList{QStringLiteral("Focus · 3 of 3"),
                                                       QStringLiteral("e [Remove Focus|Not In Progress]"),
                                                       QStringLiteral("a [Remove Focus|Not In Progress]"),
                                                       QStringLiteral("b [Remove Focus|Not In Progress]"),
                                                       QStringLiteral("In Progress · 1"),
                                                       QStringLiteral("d [Set Focus (") + focusFull
                                                           + QStringLiteral(")|Not In Progress]"),
                                                       QStringLiteral("Continuing · 1"),
                                                       QStringLiteral("c [Mark In Progress]")};
        // Three stored, but one of them no longer In Progress: a place is free.
        QTest::newRow("three stored, one not in progress")
            << four
            << QStringList{QStringLiteral("/work/projects/c"), QStringLiteral("/work/projects/a"),
                           QStringLiteral("/work/projects/b")}
            << QStringList{QStringLiteral("Focus · 2 of 3"),
                           QStringLiteral("a [Remove Focus|Not In Progress]"),
                           QStringLiteral("b [Remove Focus|Not In Progress]"),
                           QStringLiteral("In Progress · 2"),
                           QStringLiteral("d [Set Focus|Not In Progress]"),
                           QStringLiteral("e [Set Focus|Not In Progress]"),
                           QStringLiteral("Continuing · 1"),
                           QStringLiteral("c [Mark In Progress]")};
    }

    void focusFirstThenInProgressThenTheRest()
    {
        QFETCH(QStringList, working);
        QFETCH(QStringList, focus);
        QFETCH(QStringList, lines);
        std::vector<SteeringItem> items;
        for (const QString& name : working)
            items.push_back(continued(name, true));
        items.push_back(continued(QStringLiteral("c"), false));
        // A named object rather than a temporary, so it outlives the inputs even if they only
        // refer to it.
        const QHash<QString, ProjectSearch::Doc> docs;
        VerdictListRows::Inputs inputs{items, continuingNow, 7, QString(), docs};
        inputs.focusPaths = focus;
        const std::vector<ListRow> rows = VerdictListRows::rows(MainList::Weiter, inputs);
        QCOMPARE(linesOf(rows), lines);
        // rows[0] is the first heading, so rows[1] is the first project, which is where the list
        // should open. The comparison above ends the test on a mismatch, so this index is reached
        // only with the expected lines present.
        QCOMPARE(VerdictListRows::firstRoute(MainList::Weiter, rows, items), std::optional(rows[1].route));
    }

    // Every Continuing row, in each of the three groups, names its project's open goal; a
    // project without one has an empty subtitle.
    void rowsNameTheOpenGoal()
    {
        const std::vector<SteeringItem> items{continued(QStringLiteral("a"), true),
                                              continued(QStringLiteral("b"), true),
                                              continued(QStringLiteral("c"), false)};
        const QHash<QString, ProjectSearch::Doc> docs;
        VerdictListRows::Inputs inputs{items, continuingNow, 7, QString(), docs};
        // Puts one project in each group: a in Focus, b In Progress and c in the rest.
        inputs.focusPaths = {QStringLiteral("/work/projects/a")};
        // The return type is spelled out because the two returns, nullopt and a QString, would not
        // deduce to one type.
        inputs.goalNote = [](const QString& path) -> std::optional<QString> {
            if (path.endsWith(u'b'))
                return std::nullopt;
            // The last letter of the path goes into the text, so a row that was given another
            // project's goal would show: "/work/projects/c" has to yield "Goal: ship c · 3 days
            // left".
            return QStringLiteral("Goal: ship ") + path.right(1) + QStringLiteral(" · 3 days left");
        };
        QStringList subtitles;
        for (const ListRow& row : VerdictListRows::rows(MainList::Weiter, inputs)) {
            // Headings are rows of another kind and are skipped, leaving the projects in group
            // order.
            if (row.kind == ListRow::Kind::row)
                subtitles << row.title + QStringLiteral(": ") + row.subtitle;
        }
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(subtitles,
                 (QStringList{QStringLiteral("a: Goal: ship a · 3 days left"), QStringLiteral("b: "),
                              QStringLiteral("c: Goal: ship c · 3 days left")}));
    }
};

TAVRIN_TEST(ContinuingFocusTest)
#include "ContinuingFocusTest.moc"
