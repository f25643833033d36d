// The to-dos' side of Today and the to-do list over 2,000 to-dos and 500 goals: the due to-dos,
// the overdue goals and the to-do list's bucket groups, rebuilt as on every change; and the
// to-do file of 2,000 entries written and read back. The peers: the same lists filtered (the due
// ones) and bucketed (the groups) before ordering, and the file written and parsed through Qt's
// JSON document without sorted keys, the atomic replace or the per-entry checks.

#include "Tavrin/Goals/Goals.h"
#include "Tavrin/Goals/Todos.h"
#include "bench/support/BenchSupport.h"
#include "bench/support/SampleGoals.h"
#include "common/RecordFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using namespace tavrin;

using bench::SampleGoals::goalCount;
using bench::SampleGoals::rebuilds;
using bench::SampleGoals::repeats;
using bench::SampleGoals::todoCount;

// Both sides of each comparison use this one calendar and this one instant, so what counts as due
// or overdue is the same for them.
const LocalCalendar& calendar = bench::SampleGoals::calendar();
const QDateTime& now = bench::SampleGoals::now();

// Builds the same list on each run by giving every property its own period over i. Number 47 is
// due 7 hours into 18 December 2026 (day 47 after 1 November), has no project, is open and was
// created 47 minutes before now. Number 45 has no due time, belongs to /p/project-45 and was done
// 15 days before now.
std::vector<Todo> someTodos()
{
    std::vector<Todo> todos;
    for (int i = 0; i < todoCount; ++i) {
        Todo todo;
        todo.text = QStringLiteral("To-do %1 for /p/project-%2").arg(i).arg(i % 80);
        if (i % 5 != 0)
            todo.due = calendar.startOf(QDate(2026, 11, 1).addDays(i % 90)).addSecs(3600 * (i % 20));
        if (i % 3 == 0)
            todo.project = QStringLiteral("/p/project-%1").arg(i % 80);
        todo.createdAt = now.addSecs(-60 * i);
        if (i % 9 == 0)
            todo.doneAt = now.addDays(-(i % 30));
        todos.push_back(std::move(todo));
    }
    return todos;
}

// Today's due to-dos by filtering first and ordering the few that are left.
std::vector<Todo> filteringDue(const std::vector<Todo>& todos)
{
    std::vector<Todo> due;
    for (const Todo& todo : todos) {
        if (todo.open() && todo.due && calendar.daysBetween(now, *todo.due) <= 0)
            due.push_back(todo);
    }
    std::stable_sort(due.begin(), due.end(), [](const Todo& a, const Todo& b) {
        return *a.due != *b.due ? *a.due < *b.due : a.createdAt < b.createdAt;
    });
    return due;
}

// The to-do list's groups by putting each open to-do in its bucket first and ordering each
// bucket on its own.
std::vector<Todos::Group> bucketingFirst(const std::vector<Todo>& todos)
{
    std::array<std::vector<Todo>, allTodoBuckets.size()> buckets;
    for (const Todo& todo : todos) {
        if (todo.open())
            buckets[size_t(Todos::bucket(todo, now, calendar))].push_back(todo);
    }
    std::vector<Todos::Group> groups;
    // The order of allTodoBuckets decides the order of the groups; a bucket without open to-dos
    // gets no group.
    for (const TodoBucket bucket : allTodoBuckets) {
        std::vector<Todo>& members = buckets[size_t(bucket)];
        if (members.empty())
            continue;
        std::stable_sort(members.begin(), members.end(), [](const Todo& a, const Todo& b) {
            // Dated to-dos come before undated ones. Past this test both have a due time or
            // neither has, so checking a.due alone is enough before both are dereferenced.
            if (a.due.has_value() != b.due.has_value())
                return a.due.has_value();
            if (a.due && *a.due != *b.due)
                return *a.due < *b.due;
            return a.createdAt < b.createdAt;
        });
        groups.push_back({bucket, std::move(members)});
    }
    return groups;
}

// Times the program's lists against the peer's and then demands equal results, so a faster side
// cannot win by giving a different answer. The results live outside the timed lambdas, and the
// last run's lists are the ones compared.
void rebuilds_(const std::vector<Todo>& todos, const std::vector<Goal>& goals)
{
    std::vector<Todo> due;
    std::vector<Todos::Group> groups;
    const double system = bench::timeBest(repeats, [&] {
        for (int run = 0; run < rebuilds; ++run) {
            due = Todos::due(todos, now, calendar);
            const std::vector<Goal> overdue = Goals::overdue(goals, now, calendar);
            groups = Todos::grouped(todos, now, calendar);
            if (overdue.empty() || groups.empty())
                bench::fail(QStringLiteral("nothing to show"));
        }
    });
    std::vector<Todo> filtered;
    std::vector<Todos::Group> bucketed;
    const double peer = bench::timeBest(repeats, [&] {
        for (int run = 0; run < rebuilds; ++run) {
            filtered = filteringDue(todos);
            // The goals have no peer of their own: both sides make the same call, which adds the
            // same work to each figure.
            const std::vector<Goal> overdue = Goals::overdue(goals, now, calendar);
            bucketed = bucketingFirst(todos);
            if (overdue.empty() || bucketed.empty())
                bench::fail(QStringLiteral("nothing to show"));
        }
    });
    // The comparison covers order as well as content.
    if (due != filtered)
        bench::fail(QStringLiteral("the two due lists disagree"));
    if (groups != bucketed)
        bench::fail(QStringLiteral("the two to-do lists disagree"));
    bench::report(QStringLiteral("today_todos rebuild (%1 to-dos, %2 goals, %3 due)")
                      .arg(todoCount)
                      .arg(goalCount)
                      .arg(due.size()),
                  system / rebuilds, peer / rebuilds,
                  QStringLiteral("the due to-dos filtered and the groups bucketed before ordering"),
                  bench::Aim::reference(QStringLiteral("under 10 ms per rebuild")));
    // The timings are in seconds for a whole batch of rebuilds: 0.05 s over 10 rebuilds would
    // print as 5.000 ms.
    std::printf("rebuild: %.3f ms (peer: %.3f ms)\n", system * 1000 / rebuilds, peer * 1000 / rebuilds);
}

// Times writing and reading through RecordFile, then the same steps through plain Qt JSON. The
// write has to come first, since both readers use the file it leaves at `path`.
void fileRoundTrip(const std::vector<Todo>& todos)
{
    const QString path = bench::scratchDir() + QStringLiteral("/todos.json");
    RecordFile file(path);
    const double written = bench::timeBest(repeats, [&] {
        if (!file.save(todos))
            bench::fail(QStringLiteral("the to-do file was not written"));
    });
    std::vector<Todo> read;
    const double loaded = bench::timeBest(repeats, [&] {
        RecordFile::Report report;
        // A new RecordFile for each pass, so that a pass does not reuse the object that wrote the
        // file.
        read = RecordFile(path).load<Todo>(report);
        if (!report.clean())
            bench::fail(QStringLiteral("the to-do file did not read back clean"));
    });
    // A clean report alone does not show that the values survived, so the last list read is
    // compared entry by entry with the one written.
    if (read != todos)
        bench::fail(QStringLiteral("the to-do file read back differently"));
    // A path of its own keeps the plain writer from replacing the file that the plain reader opens
    // below.
    const QString plainPath = bench::scratchDir() + QStringLiteral("/todos-plain.json");
    const double plainWrite = bench::timeBest(repeats, [&] {
        // The array is built inside the timed part, so turning the to-dos into JSON counts towards
        // the plain write. The file is closed as `out` leaves the lambda, which puts the flush
        // into the figure too.
        QJsonArray array;
        for (const Todo& todo : todos)
            array.append(todo.toJson());
        QFile out(plainPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(array).toJson()) < 0)
            bench::fail(QStringLiteral("the plain writer failed"));
    });
    const double plainRead = bench::timeBest(repeats, [&] {
        QFile in(path);
        // Parsing the file RecordFile wrote gives both readers the same bytes. If its top level
        // were not an array, array() would be empty and the count would not match, which fails the
        // benchmark.
        if (!in.open(QIODevice::ReadOnly) || QJsonDocument::fromJson(in.readAll()).array().size() != todoCount)
            bench::fail(QStringLiteral("the plain reader failed"));
    });
    bench::report(QStringLiteral("todos_file write (%1 entries)").arg(todoCount), written, plainWrite,
                  QStringLiteral("the same entries written by Qt's JSON document, no sorted keys, no atomic replace"),
                  bench::Aim::reference(QStringLiteral("under 20 ms")));
    bench::report(QStringLiteral("todos_file read (%1 entries)").arg(todoCount), loaded, plainRead,
                  QStringLiteral("a plain JSON parse of the same file, no to-dos made"),
                  bench::Aim::reference(QStringLiteral("under 20 ms")));
    std::printf("file: write %.3f ms, read %.3f ms (plain write %.3f ms, plain parse %.3f ms)\n", written * 1000,
                loaded * 1000, plainWrite * 1000, plainRead * 1000);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("todos_today: Today's due to-dos, overdue goals and the to-do list's groups over %1 "
                                 "to-dos and %2 goals; the to-do file of %1 entries written and read")
                      .arg(todoCount)
                      .arg(goalCount));
    // One list serves both measurements, which take it by const reference, so the file test writes
    // the same to-dos the rebuilds used.
    const std::vector<Todo> todos = someTodos();
    rebuilds_(todos, bench::SampleGoals::goals(goalCount));
    fileRoundTrip(todos);
    return 0;
}
