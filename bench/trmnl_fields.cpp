// The display's merge variables as the TRMNL pane's preview rebuilds them on every redraw, over
// 1,000 steering rows and 1,000 to-dos: the focus, the open decisions, the due and open to-dos,
// the goals, the limits and the clock. The peer does the same work by hand without the builder's
// rules' parts: it counts and names the open decisions with a plain case-blind sort, lists the
// first five open to-dos and goals and formats the same limits, on the same inputs and clock.

#include "Tavrin/Display/Trmnl/TrmnlFields.h"
#include "Tavrin/Display/Trmnl/TrmnlLayout.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

using namespace tavrin;

const int rowCount = tavrin::bench::sized(1000, 50);
const int todoCount = tavrin::bench::sized(1000, 50);
const int rebuilds = tavrin::bench::sized(50, 2);
const int repeats = tavrin::bench::sized(3, 1);

const LocalCalendar calendar{QTimeZone(QByteArrayLiteral("Europe/Berlin")), Qt::Monday};
// Fixed rather than read from the system, so each branch that depends on dates goes the same way
// on every run. 14:20 UTC is 15:20 in Berlin in November, the same calendar day in both zones.
const QDateTime now(QDate(2026, 11, 10), QTime(14, 20), Qt::UTC);

// Rows and to-dos get their variety from the index modulo small numbers, so apart from the random
// ids every run works on the same data.
DisplayInputs someInputs()
{
    DisplayInputs inputs;
    for (int i = 0; i < rowCount; ++i) {
        SteeringItem row;
        row.id = QUuid::createUuid();
        // 7919 shares no factor with 1,000 or 50, so every number below rowCount occurs exactly
        // once but out of order: with 1,000 rows, row 1 is "Project 919" and row 2 "Project 838".
        // The sort therefore has real work and no equal names.
        row.name = QStringLiteral("Project %1").arg((i * 7919) % rowCount);
        row.path = QStringLiteral("/p/project-%1").arg(i);
        row.proposal.confidence = i % 4 == 0 ? SteeringEngine::Confidence::Offen : SteeringEngine::Confidence::Klar;
        if (i % 3 != 0) {
            PortfolioDecision decision;
            decision.verdict = i % 5 == 0 ? PortfolioDecision::Verdict::Park : PortfolioDecision::Verdict::Weiter;
            // The two dates lie on either side of the fixed clock: row 10 has a review date
            // already past, row 5 one still to come.
            if (decision.verdict == PortfolioDecision::Verdict::Park)
                decision.reviewAt = i % 2 == 0 ? QStringLiteral("2026-01-01T00:00:00Z")
                                               : QStringLiteral("2027-06-01T00:00:00Z");
            row.decision = decision;
        }
        // Such an index is never a multiple of 5, so a decision here is Weiter. Rows 1, 11, 31 and
        // 41 qualify, while 21 has no decision. The day stays within 01 to 28: row 31 gives 1 + 31
        // % 28 = 4, written "2026-10-04".
        if (row.decision && row.decision->verdict == PortfolioDecision::Verdict::Weiter && i % 10 == 1)
            row.inProgressSince = QStringLiteral("2026-10-%1").arg(1 + i % 28, 2, 10, QChar(u'0'));
        inputs.steeringItems.push_back(std::move(row));
    }
    for (const SteeringItem& row : inputs.steeringItems)
        if (row.inProgress(now))
            inputs.inProgress.push_back(row);
    // Needs at least two rows in progress, otherwise the end iterator runs past the list. Even 50
    // rows give four start dates.
    inputs.pinned.assign(inputs.inProgress.begin(), inputs.inProgress.begin() + 2);
    for (int i = 0; i < 40; i += 3)
        inputs.activePaths.insert(QStringLiteral("/p/project-%1").arg(i));
    // Every fifth to-do has no date, the others fall 4 days before to 34 days after the clock.
    // To-dos 1 to 4 of each 40 are past due, which makes 100 of 1,000.
    for (int i = 0; i < todoCount; ++i) {
        DisplayTodo todo{
            QStringLiteral("To-do %1 for a project with a name long enough to be cut on the display").arg(i),
            i % 5 == 0 ? std::nullopt : std::optional(now.addDays(i % 40 - 5))};
        inputs.openTodos.push_back(todo);
        if (todo.due && *todo.due <= now)
            inputs.dueTodos.push_back(todo);
    }
    for (int i = 0; i < 50; ++i)
        inputs.openGoals.push_back({QStringLiteral("Goal %1").arg(i), now.addDays(i)});
    inputs.waitingSessions = {QStringLiteral("alpha"), QStringLiteral("beta")};
    inputs.watchedFoldersEmpty = false;
    inputs.maintenanceEnabled = true;
    inputs.storedClaudeLimits = ClaudeUsage::Limits{{{ClaudeUsage::Window::fiveHour, 42.5, now.addSecs(3600), now},
                                                     {ClaudeUsage::Window::sevenDay, 61, now.addDays(3), now}}};
    inputs.homeVolume = DisplayVolume{QStringLiteral("Home"), 123456789012, 500000000000};
    return inputs;
}

// The open decisions' line by hand: filter, sort by due park, open and case-blind name.
QString decisionsByHand(const DisplayInputs& inputs)
{
    // Pointers into the caller's list spare copying the rows; they hold only as long as that list
    // is unchanged.
    std::vector<const SteeringItem*> open;
    for (const SteeringItem& row : inputs.steeringItems)
        if (!row.legacyDecided && (!row.decision || row.reviewDue(now)))
            open.push_back(&row);
    // Where a flag differs, the row that has it comes first; the name decides only between rows
    // equal in both flags. It compares characters, not numbers, so "Project 10" precedes "Project
    // 2".
    std::stable_sort(open.begin(), open.end(), [](const SteeringItem* a, const SteeringItem* b) {
        if (a->reviewDue(now) != b->reviewDue(now))
            return a->reviewDue(now);
        if (a->isOpen(now) != b->isOpen(now))
            return a->isOpen(now);
        return a->name.compare(b->name, Qt::CaseInsensitive) < 0;
    });
    QStringList names;
    for (const SteeringItem* row : open)
        names << row->name;
    return TrmnlLayout::summary(names.size(), QStringLiteral("open"), names, false);
}

// Has to match the builder's text exactly, because main compares the whole string.
QString todosByHand(const DisplayInputs& inputs)
{
    QStringList lines;
    for (std::size_t i = 0; i < inputs.openTodos.size() && i < 5; ++i) {
        // The generated text of to-do 0 has 70 characters and is cut after "on t", with no
        // ellipsis.
        QString line = inputs.openTodos[i].text.left(60);
        // To-do 0 has no date and gets no suffix; to-do 1, due four days before the clock, ends in
        // "Nov 6, 2026". The fixed locale keeps month names independent of the machine.
        if (inputs.openTodos[i].due)
            line += QStringLiteral(" · ")
                + QLocale(QLocale::English, QLocale::UnitedStates)
                      .toString(inputs.openTodos[i].due->toTimeZone(calendar.zone), QStringLiteral("MMM d, yyyy"));
        lines << line;
    }
    return lines.join(u'\n');
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("trmnlFields: the 33 merge variables of the display over %1 steering rows and %2 "
                                 "to-dos, as the pane's preview builds them on every redraw; the peer computes the "
                                 "open decisions' line and the to-do lines by hand on the same inputs")
                      .arg(rowCount)
                      .arg(todoCount));
    const DisplayInputs inputs = someInputs();
    TrmnlPreferences prefs;
    // The checks below look for the decisions in section1_value and the to-dos in section2_value,
    // so this order and those keys belong together.
    prefs.order = TrmnlPreferences::normalisedOrder(
        {TrmnlBlock::focus, TrmnlBlock::mac, TrmnlBlock::decisions, TrmnlBlock::todos});
    TrmnlFields::Fields fields;
    const double system = bench::timeBest(repeats, [&] {
        for (int run = 0; run < rebuilds; ++run)
            fields = TrmnlFields::build(prefs, inputs, now, std::nullopt, std::nullopt, calendar);
    });
    QString decisions;
    QString todos;
    const double peer = bench::timeBest(repeats, [&] {
        for (int run = 0; run < rebuilds; ++run) {
            decisions = decisionsByHand(inputs);
            todos = todosByHand(inputs);
        }
    });
    if (fields.size() != 33 || fields.value(QStringLiteral("section2_value")) != todos)
        bench::fail(QStringLiteral("the builder's to-do lines differ from the peer's"));
    // Only the first two words are compared, so the order of the names after them is not checked.
    if (fields.value(QStringLiteral("section1_value")).section(u' ', 0, 1) != decisions.section(u' ', 0, 1))
        bench::fail(QStringLiteral("the builder's count of open decisions differs from the peer's"));
    bench::report(QStringLiteral("trmnl_fields build (%1 rows, %2 to-dos)").arg(rowCount).arg(todoCount),
                  system / rebuilds, peer / rebuilds,
                  QStringLiteral("the open decisions' line and the to-do lines computed by hand"),
                  bench::Aim::reference(QStringLiteral("under 16 ms per build")));
    // Both times cover all rebuilds of a round: 0.25 s over 50 rebuilds prints as 5 ms.
    std::printf("build: %.3f ms (peer: %.3f ms)\n", system * 1000 / rebuilds, peer * 1000 / rebuilds);
    return 0;
}
