// The main window's derived values over 1,000 projects: every sidebar badge plus the today
// model, recomputed as a redraw does, and the all-projects search as the user types, one
// keystroke at a time. The peer of each is a plain linear scan over the same rows: one pass
// that counts the rows of each verdict list, and a case-insensitive substring test of each
// row's name and search document. The peers skip what the system adds on top: the day's
// queue and its order, name sorting, word matching on folded text and the other badges.

#include "Tavrin/Doorman/DoormanLists.h"
#include "Tavrin/Doorman/HeuteModel.h"
#include "Tavrin/Steering/SteeringLists.h"
#include "Tavrin/Steering/VerdictRows.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>

#include <array>
#include <cstdio>

namespace {

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

constexpr int projects = 1000;
constexpr int recomputations = 200;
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
        const SteeringItem& row = inputs.items[size_t(n * 37)];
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

// Every badge of the steering and doorman lists and the today model, as the main window reads
// them when each of those lists is read anew.
qsizetype recompute(const Inputs& inputs)
{
    qsizetype seen = qsizetype(HeuteModel::build(inputs.items, inputs.doorman.today, now).rowIds().size());
    for (const MainList list : SteeringLists::lists()) {
        if (const auto hint = SteeringLists::badge(list, inputs.items, inputs.maxActiveProjects, now))
            seen += hint->text.size();
    }
    for (const MainList list : DoormanLists::lists()) {
        if (const auto hint = DoormanLists::badge(list, inputs.items, inputs.doorman, now))
            seen += hint->text.size();
    }
    return seen;
}

qsizetype linearCounts(const Inputs& inputs)
{
    std::array<qsizetype, 5> counts{};
    for (const SteeringItem& row : inputs.items) {
        if (row.hasDecision(now))
            ++counts[size_t(row.decision->verdict)];
        else
            ++counts[4];
    }
    qsizetype seen = 0;
    for (const qsizetype count : counts)
        seen += count;
    return seen;
}

qsizetype linearSearch(const Inputs& inputs, const QString& typed)
{
    qsizetype kept = 0;
    for (const SteeringItem& row : inputs.items) {
        if (row.name.contains(typed, Qt::CaseInsensitive)
            || inputs.searchDocs.value(row.path).text.contains(typed, Qt::CaseInsensitive))
            ++kept;
    }
    return kept;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral("%1 projects: every sidebar badge plus the today model, %2 recomputations; the "
                                 "all-projects search typed one keystroke at a time. Peers: one linear pass counting "
                                 "the verdict lists' rows, and a substring test of each row's name and document")
                      .arg(projects)
                      .arg(recomputations));
    const Inputs inputs = portfolio();

    qsizetype checksum = 0;
    const double system = bench::timeBest(3, [&] {
        for (int i = 0; i < recomputations; ++i)
            checksum += recompute(inputs);
    });
    qsizetype peerChecksum = 0;
    const double peer = bench::timeBest(3, [&] {
        for (int i = 0; i < recomputations; ++i)
            peerChecksum += linearCounts(inputs);
    });
    bench::report(QStringLiteral("main_window_models: badges and today model (%1 projects)").arg(projects),
                  system / recomputations, peer / recomputations,
                  QStringLiteral("one linear pass counting the verdict lists"),
                  QStringLiteral("at most 5 ms per recomputation"));

    const QString typing = QStringLiteral("tracker 42");
    QStringList keystrokes;
    for (qsizetype length = 1; length <= typing.size(); ++length)
        keystrokes << typing.left(length);
    qsizetype found = 0;
    const double search = bench::timeBest(3, [&] {
        for (const QString& typed : keystrokes)
            found += qsizetype(VerdictRows::allProjectRows(inputs.items, typed, inputs.searchDocs).size());
    });
    qsizetype peerFound = 0;
    const double scan = bench::timeBest(3, [&] {
        for (const QString& typed : keystrokes)
            peerFound += linearSearch(inputs, typed);
    });
    bench::report(QStringLiteral("main_window_models: search per keystroke (%1 rows)").arg(projects),
                  search / double(keystrokes.size()), scan / double(keystrokes.size()),
                  QStringLiteral("a substring test of name and document"),
                  QStringLiteral("at most 2 ms per keystroke"));
    const auto whole = VerdictRows::allProjectRows(inputs.items, typing, inputs.searchDocs);
    std::printf("rows found for \"%s\": %zu\n", qPrintable(typing), whole.size());
    return checksum > 0 && peerChecksum > 0 && found > 0 && peerFound > 0 ? 0 : 1;
}
