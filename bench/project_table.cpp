// The project table at 200, 1,000 and 5,000 local projects plus 2,000 GitHub-only
// repositories, drawn offscreen at 1440×900: an update (the look-ups made anew, a few rows
// changed, the visible rows painted) and a re-sort by "Proposal" (the rows sorted by steering
// rank, the visible rows painted), then the search at 5,000 projects typed one keystroke at a
// time. Peers: a QStandardItemModel filled afresh with the same rows' texts and painted by a
// plain QTableView, sorted by the proposal column's rank text (QStandardItemModel::sort); and
// one pass keeping the projects whose search document holds each typed word. The system also
// works out facts and cells the peer's plain texts leave out; both sides' row orders are
// compared after the sort (both sorts are stable).

#include "Tavrin/Projects/ListPipeline.h"
#include "Tavrin/Projects/TableCells.h"
#include "Tavrin/Projects/Views/ProjectTableModel.h"
#include "Tavrin/Projects/Views/ProjectTableView.h"
#include "bench/support/BenchSupport.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>

#include <array>
#include <cstdio>

namespace {

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

const int remotes = tavrin::bench::sized(2000, 100);
const int repeats = tavrin::bench::sized(5, 1);
// A fixed moment instead of the clock's: the push dates, and the time handed to the look-ups and
// the search, are the same in each run.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
const std::array<const char*, 8> words{"shop", "blog", "tracker", "notes", "game", "api", "bot", "site"};

// The parts belong together by value: projects[n] and steering[n] carry the same id, and docs is
// keyed by the project's path. Both sides of each measurement read one such portfolio.
struct Portfolio {
    std::vector<PriorityProject> projects;
    std::vector<SteeringItem> steering;
    std::vector<GitHubRepo> remoteOnly;
    QHash<QString, ProjectSearch::Doc> docs;
};

// All but the ids follows from n by remainders, so two runs with the same count measure the same
// names, scores and verdicts.
Portfolio portfolio(int count)
{
    Portfolio made;
    for (int n = 0; n < count; ++n) {
        PriorityProject p;
        p.id = QUuid::createUuid();
        // n = 42 gives 42 % 8 = 2, hence "tracker-42". The number keeps names and paths distinct:
        // a repeated path would overwrite an entry in docs, and compareOrders could not tell two
        // rows of one name apart.
        p.name = QStringLiteral("%1-%2").arg(QString::fromUtf8(words[size_t(n) % words.size()])).arg(n);
        p.path = QStringLiteral("/home/dev/code/") + p.name;
        p.gemScore = n % 100;
        p.staleDays = n % 400;
        p.lastCommitMessage = QStringLiteral("Fix the build of ") + p.name;
        p.tier = Tier(n % 3);
        made.projects.push_back(p);
        SteeringItem item;
        item.id = p.id;
        item.name = p.name;
        item.path = p.path;
        item.proposal.verdict = Verdict(n % 4);
        item.proposal.confidence = Confidence(n % 3);
        item.proposal.reasons = {QStringLiteral("idle for %1d").arg(n % 400)};
        item.staleDays = n % 400;
        // Every fifth project also has a decision. Its verdict equals the proposed one, since 5k
        // and k leave the same remainder by 4: n = 35 gives 35 % 4 = 3 and (35 / 5) % 4 = 3.
        if (n % 5 == 0) {
            PortfolioDecision decision;
            decision.verdict = Verdict((n / 5) % 4);
            decision.reason = QStringLiteral("Decided by you");
            decision.decidedAt = QStringLiteral("2026-01-01T00:00:00Z");
            item.decision = decision;
        }
        made.steering.push_back(item);
        // The document holds a second word picked by n * 7, so a typed word can also hit a project
        // whose name lacks it: n = 3 is "notes-3", and 21 % 8 = 5 adds "api". Normalising happens
        // here, outside the timed search.
        made.docs.insert(p.path,
                         ProjectSearch::Doc::fromNormalized(
                             ProjectSearch::normalize(p.name + QStringLiteral(" a small project for the ")
                                                      + QString::fromUtf8(words[size_t(n * 7) % words.size()])
                                                      + QStringLiteral(" of a friend, with a readme and some notes"))));
    }
    for (int n = 0; n < remotes; ++n) {
        GitHubRepo repo;
        // Padded to four digits, so that the names' text order is their number order:
        // "remote-0009" stands before "remote-0010".
        repo.name = QStringLiteral("remote-%1").arg(n, 4, 10, QLatin1Char('0'));
        repo.slug = QStringLiteral("me/") + repo.name;
        repo.url = QStringLiteral("https://github.com/") + repo.slug;
        repo.pushedAt = now.addDays(-(n % 700));
        made.remoteOnly.push_back(repo);
    }
    return made;
}

// Builds the look-ups from the whole steering list on each call. measureSystem calls it inside the
// timed update, so that this cost counts there.
TableLookups lookupsOf(const Portfolio& p, const QSet<QUuid>& selected)
{
    TableSources sources;
    sources.now = now;
    sources.steering = p.steering;
    sources.selected = selected;
    return TableLookups(std::move(sources));
}

// Local projects first, then the repositories, each in portfolio order. Both sides start from this
// order, and the stable sorts leave rows of equal rank in it, which is what makes their results
// comparable.
std::vector<TableRow> rowsOf(const Portfolio& p)
{
    std::vector<TableRow> rows;
    rows.reserve(p.projects.size() + p.remoteOnly.size());
    for (const PriorityProject& project : p.projects)
        rows.push_back(TableRow::local(project));
    for (const GitHubRepo& repo : p.remoteOnly)
        rows.push_back(TableRow::remote(repo));
    return rows;
}

// Both views are resized to the canvas before they get here, so each side paints the same area.
// The image is reused, which keeps its allocation out of the timings.
void paint(QTableView& view, QImage& canvas)
{
    QPainter painter(&canvas);
    view.render(&painter);
}

// The peer's texts of one row, the same columns as the table's cells.
QList<QStandardItem*> peerRow(const TableRow& row, const RowFacts& facts)
{
    QList<QStandardItem*> items;
    for (const ColumnInfo& info : TableColumns::all()) {
        const TableCell cell = TableCells::cell(row, facts, info.column);
        // The text comes from the cell the real table uses, so both sides show the same words. The
        // items have no owner until appendRow hands them to the model.
        items << new QStandardItem(cell.main.text);
    }
    return items;
}

// The best run of each step; main divides the figures of two sizes by one another and reports them
// beside the peer's.
struct Figures {
    double update = 0;
    double sort = 0;
};

// Appends the names in their final order to sortedNames, which the caller passes in empty.
Figures measureSystem(const Portfolio& p, QImage& canvas, QStringList& sortedNames)
{
    ProjectTableView view;
    view.resize(canvas.size());
    // The first filling is left out of the timing, so that each timed update replaces rows in a
    // table that already has some.
    view.tableModel().setRows(rowsOf(p), lookupsOf(p, {}));
    int round = 0;
    Figures figures;
    // Each update ticks another project, so that one row differs from the shown ones.
    figures.update = bench::timeBest(repeats, [&] {
        // The counter is raised before use, so the first run ticks project 1, the next project 2;
        // the remainder wraps it round in a portfolio smaller than the number of runs.
        view.tableModel().setRows(rowsOf(p), lookupsOf(p, {p.projects[size_t(++round) % p.projects.size()].id}));
        paint(view, canvas);
    });
    // The direction flips before each run, so a run never asks for the order the table already
    // has; the first one sorts ascending.
    bool ascending = false;
    figures.sort = bench::timeBest(repeats, [&] {
        ascending = !ascending;
        view.tableModel().setSort(TableSort{SortKey::Steering, ascending});
        paint(view, canvas);
    });
    // The direction after the timing depends on how many runs there were. Setting it to ascending
    // here gives the order that measurePeer reads too.
    view.tableModel().setSort(TableSort{SortKey::Steering, true});
    for (int row = 0; row < view.tableModel().size(); ++row)
        sortedNames << view.tableModel().rowAt(row).name();
    return figures;
}

Figures measurePeer(const Portfolio& p, QImage& canvas, QStringList& sortedNames)
{
    // Look-ups and rows are made once, before the timing. What the peer's update times is working
    // out each row's facts and texts, filling the model and painting.
    const TableLookups lookups = lookupsOf(p, {});
    const std::vector<TableRow> rows = rowsOf(p);
    QTableView view;
    view.resize(canvas.size());
    QStandardItemModel* model = nullptr;
    const auto fill = [&] {
        // The view is the parent, so the last model goes with it; the earlier ones are deleted by
        // the next fill.
        auto* fresh = new QStandardItemModel(0, TableColumns::count(), &view);
        for (const TableRow& row : rows) {
            QList<QStandardItem*> items = peerRow(row, lookups.factsOf(row));
            // The rank as sortable text: locals by steering rank, then every repository.
            const int rank = row.project() ? TableSorting::steerRank(*row.project(), lookups) : 1000;
            // Stored as a number under a role of its own, so that 9 sorts before 10 and the
            // displayed text stays as it is.
            items[int(TableColumn::Steering)]->setData(rank, Qt::UserRole);
            fresh->appendRow(items);
        }
        // Without this the model would sort by the displayed text, its default role, and not by
        // the rank.
        fresh->setSortRole(Qt::UserRole);
        // The view moves to the new model before the old one is deleted, as setModel does not
        // delete the model it replaces. On the first fill the old pointer is null and the delete
        // does nothing.
        view.setModel(fresh);
        delete model;
        model = fresh;
    };
    Figures figures;
    figures.update = bench::timeBest(repeats, [&] {
        fill();
        paint(view, canvas);
    });
    bool ascending = false;
    // Sorts the model left by the last fill, so the update has to be timed first: until then the
    // pointer is null.
    figures.sort = bench::timeBest(repeats, [&] {
        ascending = !ascending;
        model->sort(int(TableColumn::Steering), ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        paint(view, canvas);
    });
    model->sort(int(TableColumn::Steering), Qt::AscendingOrder);
    for (int row = 0; row < model->rowCount(); ++row)
        sortedNames << model->item(row, int(TableColumn::Name))->text();
    return figures;
}

// Both sorts are stable and start from the same order, so the rows must stand alike.
void compareOrders(const QStringList& system, const QStringList& peer, int count)
{
    // The lists are compared whole, so a missing row fails as well as a swapped one. With equal
    // counts in the message, the order is what differs.
    if (system != peer)
        bench::fail(QStringLiteral("%1 projects: sorted by Proposal the table shows %2 rows, the peer %3, or in "
                                   "another order")
                        .arg(count)
                        .arg(system.size())
                        .arg(peer.size()));
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is built, because that is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::header(
        QStringLiteral(
            "the project table with 200, 1,000 and 5,000 local projects plus %1 GitHub-only repositories at 1440x900: "
            "an "
            "update (look-ups anew, one row changed, the visible rows painted) and a re-sort by Proposal (painted); "
            "the "
            "search at 5,000 projects one keystroke at a time. Peers: a QStandardItemModel filled afresh with the same "
            "texts in a plain QTableView, sorted by a rank column; one pass over the search documents")
            .arg(remotes));
    QImage canvas(1440, 900, QImage::Format_ARGB32_Premultiplied);
    // Kept beyond the loop for the ratio below. The keys read there must be among the sizes of the
    // loop: operator[] would add a missing one with zero figures.
    std::map<int, Figures> system;
    for (const int count : {200, 1000, 5000}) {
        const Portfolio p = portfolio(count);
        QStringList systemOrder;
        QStringList peerOrder;
        const Figures mine = measureSystem(p, canvas, systemOrder);
        const Figures peer = measurePeer(p, canvas, peerOrder);
        compareOrders(systemOrder, peerOrder, count);
        system[count] = mine;
        bench::report(QStringLiteral("project_table: update + paint (%1 projects)").arg(count), mine.update,
                      peer.update, QStringLiteral("QStandardItemModel filled afresh"),
                      bench::Aim::reference(QStringLiteral("under 30 ms at 1,000 projects")));
        bench::report(QStringLiteral("project_table: re-sort by Proposal + paint (%1 projects)").arg(count), mine.sort,
                      peer.sort, QStringLiteral("QStandardItemModel::sort"),
                      bench::Aim::reference(QStringLiteral("under 30 ms at 1,000 projects")));
    }
    std::printf("project_table: ratio 5,000 : 1,000 — update %.2f, re-sort %.2f (linear: 5.0)\n",
                system[5000].update / system[1000].update, system[5000].sort / system[1000].sort);

    const Portfolio p = portfolio(5000);
    // The map holds pointers to steering items, not copies; p is const and lives to the end of
    // main, so its items stay where they are.
    const QHash<QUuid, const SteeringItem*> byId = ListPipeline::byId(p.steering);
    const QSet<QString> noHits;
    const ListInputs in{p.projects, p.steering, byId, p.remoteOnly, p.docs, noHits, now};
    const QString typing = QStringLiteral("tracker 42");
    std::vector<qsizetype> kept;
    const double search = bench::timeBest(repeats, [&] {
        // The timing repeats the whole block, so each run starts with an empty list and ends with
        // one count per prefix: ten for "tracker 42", from "t" to the full text.
        kept.clear();
        for (qsizetype length = 1; length <= typing.size(); ++length) {
            ListFilters filters;
            filters.search = typing.left(length);
            kept.push_back(qsizetype(ListPipeline::run(in, filters).filtered.size()));
        }
    });
    std::vector<qsizetype> peerKept;
    const double scan = bench::timeBest(repeats, [&] {
        peerKept.clear();
        for (qsizetype length = 1; length <= typing.size(); ++length) {
            const QStringList typed = ProjectSearch::words(typing.left(length));
            qsizetype n = 0;
            for (const PriorityProject& project : p.projects) {
                // p.docs is const, so this look-up cannot insert; a path without an entry would
                // give an empty document.
                const ProjectSearch::Doc& doc = p.docs[project.path];
                const SteeringItem* item = byId.value(project.id);
                // A project counts once, whether its document, its steering item or both match.
                // The document takes the split words, the item the text as typed. A project
                // without a steering item is judged by its document alone.
                n += doc.matches(typed) || (item && item->matches(typing.left(length)));
            }
            peerKept.push_back(n);
        }
    });
    // The counts are compared for each prefix, so a difference at an early keystroke fails too,
    // though the message gives the last counts.
    if (kept != peerKept)
        bench::fail(QStringLiteral("the search keeps %1 rows at the end, the linear pass %2")
                        .arg(kept.back())
                        .arg(peerKept.back()));
    // The time covers all ten prefixes, so it is divided by the length of the text: 30 ms for the
    // series is reported as 3 ms per keystroke.
    bench::report(QStringLiteral("project_table: filter per keystroke (5,000 projects)"),
                  search / double(typing.size()), scan / double(typing.size()),
                  QStringLiteral("one pass over the search documents"),
                  bench::Aim::reference(QStringLiteral("under 5 ms per keystroke")));
    return 0;
}
