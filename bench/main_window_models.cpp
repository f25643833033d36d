// The main window's derived values over 1,000 projects: every sidebar badge plus the today
// model, recomputed as a redraw does, and the all-projects search as the user types, one
// keystroke at a time. The peer of each is a plain linear scan over the same rows: one pass
// that counts the rows of each verdict list and of all projects, and one pass that keeps the
// rows whose texts hold the typed text or whose search document holds each typed word. The
// peers skip what the system adds on top: the day's queue and its order, the sorting of each
// list by name, folding the typed text (the rows here are plain ASCII) and the other badges.
// Both sides' results are compared: the counts against the badges, the rows kept per keystroke.

#include "Tavrin/Doorman/DoormanLists.h"
#include "Tavrin/Doorman/HeuteModel.h"
#include "Tavrin/Steering/SteeringLists.h"
#include "Tavrin/SteeringDigests/VerdictRows.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

const int projects = tavrin::bench::sized(1000, 50);
const int recomputations = tavrin::bench::sized(200, 5);
// In UTC, as the application's clock gives it.
const QDateTime now(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

const std::array<const char*, 8> words{"shop", "blog", "tracker", "notes", "game", "api", "bot", "site"};

SteeringItem item(int n)
{
    SteeringItem row;
    row.id = QUuid::createUuid();
    row.name = QStringLiteral("%1-%2").arg(QString::fromUtf8(words[size_t(n) % words.size()])).arg(n);
    row.path = QStringLiteral("/home/dev/code/") + row.name;
    row.proposal.verdict = Verdict(n % 4);
    row.proposal.confidence = Confidence(n % 3);
    row.proposal.rule = n % 11 == 0 ? QStringLiteral("unscanned") : QStringLiteral("idle");
    row.staleDays = n % 400;
    row.gemScore = n % 100;
    if (n % 3 == 0) {
        PortfolioDecision decision;
        decision.verdict = Verdict((n / 3) % 4);
        decision.decidedAt = QStringLiteral("2026-01-01T00:00:00Z");
        if (decision.verdict == Verdict::Park)
            decision.reviewAt = n % 2 ? QStringLiteral("2026-05-01T00:00:00Z") : QStringLiteral("2026-09-01T00:00:00Z");
        row.decision = decision;
    }
    return row;
}

// What the badges read: the steering rows, their search documents, the limit of active
// projects and the doorman's inputs of the today model.
struct Inputs {
    std::vector<SteeringItem> items;
    QHash<QString, ProjectSearch::Doc> searchDocs;
    qint64 maxActiveProjects = 7;
    DoormanLists::Inputs doorman;
};

Inputs portfolio()
{
    Inputs inputs;
    for (int n = 0; n < projects; ++n) {
        inputs.items.push_back(item(n));
        const SteeringItem& row = inputs.items.back();
        inputs.searchDocs.insert(row.path,
                                 ProjectSearch::Doc::fromNormalized(ProjectSearch::normalize(
                                     row.name + QStringLiteral(" a small project for the ")
                                     + QString::fromUtf8(words[size_t(n * 7) % words.size()])
                                     + QStringLiteral(" of a friend, with a readme and some notes"))));
    }
    for (int n = 0; n < 20; ++n) {
        const SteeringItem& row = inputs.items[size_t(n * 37 % projects)];
        inputs.doorman.today.doormanMatches.push_back({row.id, row.name, row.path, QUuid::createUuid(),
                                                       QStringLiteral("older"), 0.7, QStringLiteral("same name")});
    }
    for (int n = 0; n < 5; ++n)
        inputs.doorman.today.overdueGoals.push_back(
            {QUuid::createUuid(), QStringLiteral("goal %1").arg(n), now.addDays(-n)});
    inputs.doorman.today.goPick = inputs.items[7];
    inputs.maxActiveProjects = 7;
    return inputs;
}

// The lists whose badges are row counts, and which the peer counts too.
constexpr std::array<MainList, 5> countedLists{MainList::Weiter, MainList::Park, MainList::Stopp,
                                               MainList::Unentschieden, MainList::Alle};
using Counts = std::array<qsizetype, countedLists.size()>;

// Every badge of the steering and doorman lists and the today model, as the main window reads
// them when each of those lists is read anew: the counted lists' badges as numbers (no badge:
// none), and `shown` grown by what the rest shows, so that none of the work can be left out.
Counts recompute(const Inputs& inputs, qsizetype& shown)
{
    shown += qsizetype(HeuteModel::build(inputs.items, inputs.doorman.today, now).rowIds().size());
    Counts counts{};
    for (const MainList list : SteeringLists::lists()) {
        const auto hint = SteeringLists::badge(list, inputs.items, inputs.maxActiveProjects, now);
        const auto counted = std::find(countedLists.begin(), countedLists.end(), list);
        if (hint && counted != countedLists.end())
            counts[size_t(counted - countedLists.begin())] = hint->text.toLongLong();
        else if (hint)
            shown += hint->text.size();
    }
    for (const MainList list : DoormanLists::lists()) {
        if (const auto hint = DoormanLists::badge(list, inputs.items, inputs.doorman, now))
            shown += hint->text.size();
    }
    return counts;
}

Counts linearCounts(const Inputs& inputs)
{
    Counts counts{};
    for (const SteeringItem& row : inputs.items) {
        const bool decided = row.decision.has_value();
        const Verdict verdict = decided ? row.decision->verdict : Verdict::Weiter;
        counts[0] += decided && verdict == Verdict::Weiter && !row.frozen;
        counts[1] += decided && verdict == Verdict::Park && !row.frozen;
        counts[2] += decided && (verdict == Verdict::Stopp || verdict == Verdict::Merge);
        counts[3] += !row.hasDecision(now) && !row.legacyDecided;
        ++counts[4];
    }
    return counts;
}

// The ids of the rows kept, in row order.
QList<QUuid> linearSearch(const Inputs& inputs, const QString& typed)
{
    const QString query = typed.trimmed();
    const QStringList words = query.toLower().split(u' ', Qt::SkipEmptyParts);
    QList<QUuid> kept;
    for (const SteeringItem& row : inputs.items) {
        const ProjectSearch::Doc& doc = inputs.searchDocs[row.path];
        const bool eachWord = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            return doc.text.contains(word) || doc.squashed.contains(word);
        });
        if (row.matches(query) || eachWord)
            kept << row.id;
    }
    return kept;
}

QList<QUuid> idsInRowOrder(const Inputs& inputs, const std::vector<SteeringItem>& rows)
{
    QSet<QUuid> found;
    for (const SteeringItem& row : rows)
        found.insert(row.id);
    QList<QUuid> ids;
    for (const SteeringItem& row : inputs.items)
        if (found.contains(row.id))
            ids << row.id;
    return ids;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("%1 projects: every sidebar badge plus the today model, %2 recomputations; the "
                                 "all-projects search typed one keystroke at a time, its rows sorted by name. Peers: "
                                 "one linear pass counting the verdict lists' rows, and one pass keeping the rows "
                                 "whose texts or search document hold what was typed, unsorted; both sides' counts "
                                 "and rows compared")
                      .arg(projects)
                      .arg(recomputations));
    const Inputs inputs = portfolio();

    Counts counts{};
    qsizetype shown = 0;
    const double system = bench::timeBest(3, [&] {
        for (int i = 0; i < recomputations; ++i)
            counts = recompute(inputs, shown);
    });
    Counts peerCounts{};
    const double peer = bench::timeBest(3, [&] {
        for (int i = 0; i < recomputations; ++i)
            peerCounts = linearCounts(inputs);
    });
    if (counts != peerCounts)
        bench::fail(QStringLiteral("the badges count %1/%2/%3/%4/%5 rows, the linear pass %6/%7/%8/%9/%10")
                        .arg(counts[0])
                        .arg(counts[1])
                        .arg(counts[2])
                        .arg(counts[3])
                        .arg(counts[4])
                        .arg(peerCounts[0])
                        .arg(peerCounts[1])
                        .arg(peerCounts[2])
                        .arg(peerCounts[3])
                        .arg(peerCounts[4]));
    bench::report(QStringLiteral("main_window_models: badges and today model (%1 projects)").arg(projects),
                  system / recomputations, peer / recomputations,
                  QStringLiteral("one linear pass counting the verdict lists"),
                  bench::Aim::reference(QStringLiteral("at most 5 ms per recomputation")));

    const QString typing = QStringLiteral("tracker 42");
    QStringList keystrokes;
    for (qsizetype length = 1; length <= typing.size(); ++length)
        keystrokes << typing.left(length);
    std::vector<std::vector<SteeringItem>> found(size_t(keystrokes.size()));
    const double search = bench::timeBest(3, [&] {
        for (qsizetype i = 0; i < keystrokes.size(); ++i)
            found[size_t(i)] = VerdictRows::allProjectRows(inputs.items, keystrokes.at(i), inputs.searchDocs);
    });
    std::vector<QList<QUuid>> peerFound(size_t(keystrokes.size()));
    const double scan = bench::timeBest(3, [&] {
        for (qsizetype i = 0; i < keystrokes.size(); ++i)
            peerFound[size_t(i)] = linearSearch(inputs, keystrokes.at(i));
    });
    for (qsizetype i = 0; i < keystrokes.size(); ++i)
        if (idsInRowOrder(inputs, found[size_t(i)]) != peerFound[size_t(i)])
            bench::fail(QStringLiteral("for \"%1\" the search keeps %2 rows, the linear pass %3")
                            .arg(keystrokes.at(i))
                            .arg(found[size_t(i)].size())
                            .arg(peerFound[size_t(i)].size()));
    bench::report(QStringLiteral("main_window_models: search per keystroke (%1 rows)").arg(projects),
                  search / double(keystrokes.size()), scan / double(keystrokes.size()),
                  QStringLiteral("one pass testing the same texts and words"),
                  bench::Aim::reference(QStringLiteral("at most 2 ms per keystroke")));
    std::printf("rows found for \"%s\": %zu; badges Weiter/Park/Stopp/undecided/all: %lld/%lld/%lld/%lld/%lld\n",
                qPrintable(typing), found.back().size(), qlonglong(counts[0]), qlonglong(counts[1]),
                qlonglong(counts[2]), qlonglong(counts[3]), qlonglong(counts[4]));
    return shown > 0 ? 0 : 1;
}
