#include "Tavrin/Projects/RowMenu.h"
#include "Tavrin/Projects/RepoWebAddress.h"
#include "Tavrin/Projects/RowPayload.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <functional>

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;
using Confidence = SteeringEngine::Confidence;

namespace {

const QDateTime rowMenuNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
const QUuid rowMenuId = QUuid::fromString(QStringLiteral("{0b8e8a52-3c1f-4d8e-9a0b-2f0c1d2e3f40}"));
const QString rowMenuIdText = QStringLiteral("0B8E8A52-3C1F-4D8E-9A0B-2F0C1D2E3F40");

using ItemEdit = std::function<void(SteeringItem&)>;

SteeringItem rowMenuItem(const ItemEdit& edit)
{
    SteeringItem item;
    item.id = rowMenuId;
    item.name = QStringLiteral("atlas");
    item.path = QStringLiteral("/work/atlas");
    item.proposal.verdict = Verdict::Stopp;
    item.proposal.confidence = Confidence::Wahrscheinlich;
    item.proposal.reasons = {QStringLiteral("idle 400 days"), QStringLiteral("no stars")};
    if (edit)
        edit(item);
    return item;
}

PortfolioDecision rowMenuDecision(Verdict verdict, std::optional<QString> reviewAt = std::nullopt)
{
    PortfolioDecision decision;
    decision.verdict = verdict;
    decision.reason = QStringLiteral("Decided by you");
    decision.decidedAt = QStringLiteral("2026-01-01T00:00:00Z");
    decision.reviewAt = std::move(reviewAt);
    return decision;
}

// One line per entry: "-" for a separator, "✓ " in front of a checked one, " [off]" after a
// disabled one.
QStringList rowMenuLines(const std::vector<RowMenuEntry>& entries)
{
    QStringList lines;
    for (const RowMenuEntry& entry : entries) {
        if (entry.isSeparator()) {
            lines << QStringLiteral("-");
            continue;
        }
        lines << (entry.checked ? QStringLiteral("✓ ") : QString()) + entry.title
                + (entry.enabled ? QString() : QStringLiteral(" [off]"));
    }
    return lines;
}

const QString proposalStop = QStringLiteral("Proposal: Stop · likely — idle 400 days · no stars [off]");
const QStringList verdictsPlain{QStringLiteral("Continue"), QStringLiteral("Park"), QStringLiteral("Stop"),
                                QStringLiteral("Merge into … [off]")};

} // namespace

Q_DECLARE_METATYPE(ItemEdit)
Q_DECLARE_METATYPE(std::optional<Abraeumer::Snapshot>)

class RowMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data()
    {
        QTest::addColumn<ItemEdit>("edit");
        QTest::addColumn<std::optional<Abraeumer::Snapshot>>("running");
        QTest::addColumn<QStringList>("costs");
        QTest::addColumn<QStringList>("lines");

        const std::optional<Abraeumer::Snapshot> nothing;
        QTest::newRow("undecided, clear enough to accept")
            << ItemEdit() << nothing << QStringList()
            << QStringList{proposalStop, "Accept Proposal", "-"} + verdictsPlain + QStringList{"-", "Add Goal…"};
        QTest::newRow("open proposal without reasons: no accept, the separator stays")
            << ItemEdit([](SteeringItem& item) {
                   item.proposal.confidence = Confidence::Offen;
                   item.proposal.reasons.clear();
               })
            << nothing << QStringList()
            << QStringList{"Proposal: Stop · open —  [off]", "-"} + verdictsPlain + QStringList{"-", "Add Goal…"};
        QTest::newRow("decided stop: checked, undo and delete")
            << ItemEdit([](SteeringItem& item) { item.decision = rowMenuDecision(Verdict::Stopp); }) << nothing
            << QStringList()
            << QStringList{proposalStop, "-",         "Continue", "Park",          "✓ Stop", "Merge into … [off]",
                           "-",          "Add Goal…", "-",        "Undo Decision", "-",      "Delete…"};
        QTest::newRow("park due for review: no check, accept possible, still undo, no delete")
            << ItemEdit([](SteeringItem& item) {
                   item.decision = rowMenuDecision(Verdict::Park, QStringLiteral("2026-02-01T00:00:00Z"));
                   item.proposal.rule = QStringLiteral("park-expired");
               })
            << nothing << QStringList()
            << QStringList{proposalStop, "Accept Proposal", "-"} + verdictsPlain
                + QStringList{"-", "Add Goal…", "-", "Undo Decision"};
        QTest::newRow("frozen with merge target: no goal, merge enabled")
            << ItemEdit([](SteeringItem& item) {
                   item.frozen = true;
                   item.proposal.mergeInto = QStringLiteral("atlas-v2");
                   item.decision = rowMenuDecision(Verdict::Merge);
               })
            << nothing << QStringList()
            << QStringList{proposalStop,   "-", "Continue", "Park", "Stop", "✓ Merge into atlas-v2", "-",
                           "Undo Decision"};
        QTest::newRow("one container and servers elsewhere; costs")
            << ItemEdit()
            << std::optional<Abraeumer::Snapshot>(Abraeumer::Snapshot{
                   {}, {{1, "vite", {5173}, "/work/other", "other"}}, {}, {{"c1", "db", "/work/atlas", "atlas"}}})
            << QStringList{"Supabase", "Vercel"}
            << QStringList{proposalStop, "Accept Proposal", "-"} + verdictsPlain
                + QStringList{"-", "Add Goal…",
                              "-", "Stop What’s Running: 1 Docker containers",
                              "-", "View Costs: Supabase, Vercel…"};
        QTest::newRow("servers with and without ports")
            << ItemEdit([](SteeringItem& item) { item.frozen = true; })
            << std::optional<Abraeumer::Snapshot>(Abraeumer::Snapshot{
                   {},
                   {{1, "vite", {3000, 5173}, "/work/atlas", "atlas"}, {2, "worker", {}, "/work/atlas", "atlas"}},
                   {},
                   {}})
            << QStringList()
            << QStringList{proposalStop, "Accept Proposal", "-"} + verdictsPlain
                + QStringList{"-", "Stop What’s Running: vite :3000 :5173, worker "};
    }
    void entries()
    {
        QFETCH(ItemEdit, edit);
        QFETCH(std::optional<Abraeumer::Snapshot>, running);
        QFETCH(QStringList, costs);
        QFETCH(QStringList, lines);
        const SteeringItem item = rowMenuItem(edit);
        QCOMPARE(rowMenuLines(RowMenu::entries({item, rowMenuNow, running, costs})), lines);
    }

    // Each action carries the text its handler reads back, and the verdicts their symbols.
    void payloadsAndSymbols()
    {
        const SteeringItem item = rowMenuItem([](SteeringItem& edited) {
            edited.decision = rowMenuDecision(Verdict::Stopp);
            edited.proposal.mergeInto = QStringLiteral("atlas-v2");
        });
        const Abraeumer::Snapshot running{{}, {{1, "vite", {5173}, "/work/atlas", "atlas"}}, {}, {}};
        QHash<QString, RowMenuEntry> byTitle;
        for (const RowMenuEntry& entry : RowMenu::entries({item, rowMenuNow, running, {"Fly"}}))
            byTitle.insert(entry.title, entry);
        using Action = RowMenuEntry::Action;
        const QList<std::tuple<QString, Action, QString, QString>> expected{
            {"Park", Action::DecideVerdict, rowMenuIdText + "|park", "pause.circle"},
            {"Continue", Action::DecideVerdict, rowMenuIdText + "|weiter", "play.circle"},
            {"Stop", Action::DecideVerdict, rowMenuIdText + "|stopp", "stop.circle"},
            {"Merge into atlas-v2", Action::DecideVerdict, rowMenuIdText + "|merge", "arrow.triangle.merge"},
            {"Add Goal…", Action::SetGoal, rowMenuIdText, "flag"},
            {"Stop What’s Running: vite :5173", Action::StopRunning, "/work/atlas", "stop.circle"},
            {"View Costs: Fly…", Action::ShowCosts, "/work/atlas", "eurosign.circle"},
            {"Undo Decision", Action::UndoDecision, rowMenuIdText, ""},
            {"Delete…", Action::DeleteProject, rowMenuIdText, "trash"},
        };
        for (const auto& [title, action, payload, symbol] : expected) {
            QVERIFY2(byTitle.contains(title), qPrintable(title));
            QCOMPARE(byTitle[title].action, action);
            QCOMPARE(byTitle[title].payload, payload);
            QCOMPARE(byTitle[title].symbol, symbol);
        }
    }

    void verdictPayloads_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("parses");
        QTest::addColumn<int>("verdict");
        QTest::newRow("upper-case id, park") << rowMenuIdText + "|park" << true << int(Verdict::Park);
        QTest::newRow("empty pieces dropped") << "|" + rowMenuIdText + "||merge|" << true << int(Verdict::Merge);
        QTest::newRow("label instead of raw value") << rowMenuIdText + "|Park" << false << 0;
        QTest::newRow("three pieces") << rowMenuIdText + "|park|x" << false << 0;
        QTest::newRow("no uuid") << "atlas|park" << false << 0;
        QTest::newRow("id alone") << rowMenuIdText << false << 0;
    }
    void verdictPayloads()
    {
        QFETCH(QString, payload);
        QFETCH(bool, parses);
        QFETCH(int, verdict);
        const auto parsed = RowPayload::verdict(payload);
        QCOMPARE(parsed.has_value(), parses);
        if (parsed) {
            QCOMPARE(parsed->first, rowMenuId);
            QCOMPARE(int(parsed->second), verdict);
            QCOMPARE(RowPayload::verdict(RowPayload::ofVerdict(parsed->first, parsed->second)), parsed);
        }
    }

    // "Open on GitHub" and the commit link are built from the slug, never from the remote text.
    void gitHubAddresses_data()
    {
        QTest::addColumn<std::optional<QString>>("remote");
        QTest::addColumn<std::optional<QString>>("sha");
        QTest::addColumn<QString>("repository");
        QTest::addColumn<QString>("commit");
        const std::optional<QString> sha = QStringLiteral("0123abcd");
        QTest::newRow("web remote") << std::optional<QString>("https://github.com/me/atlas.git") << sha
                                    << "https://github.com/me/atlas"
                                    << "https://github.com/me/atlas/commit/0123abcd";
        QTest::newRow("ssh remote") << std::optional<QString>("git@github.com:me/atlas.git") << sha
                                    << "https://github.com/me/atlas"
                                    << "https://github.com/me/atlas/commit/0123abcd";
        QTest::newRow("remote with a token")
            << std::optional<QString>("https://x-access-token:ghp_SECRET@github.com/me/atlas.git") << sha
            << "https://github.com/me/atlas"
            << "https://github.com/me/atlas/commit/0123abcd";
        QTest::newRow("another host") << std::optional<QString>("https://gitlab.com/me/atlas.git") << sha << ""
                                      << "";
        QTest::newRow("no remote") << std::optional<QString>() << sha << ""
                                   << "";
        QTest::newRow("no commit hash") << std::optional<QString>("https://github.com/me/atlas")
                                        << std::optional<QString>() << "https://github.com/me/atlas"
                                        << "";
        QTest::newRow("a hash that is no hash") << std::optional<QString>("https://github.com/me/atlas")
                                                << std::optional<QString>("../../evil") << "https://github.com/me/atlas"
                                                << "";
    }
    void gitHubAddresses()
    {
        QFETCH(std::optional<QString>, remote);
        QFETCH(std::optional<QString>, sha);
        QFETCH(QString, repository);
        QFETCH(QString, commit);
        const auto page = RepoWebAddress::repository(remote);
        QCOMPARE(page ? page->toString() : QString(), repository);
        const auto commitPage = RepoWebAddress::commit(remote, sha);
        QCOMPARE(commitPage ? commitPage->toString() : QString(), commit);
        if (page)
            QVERIFY(!page->toString().contains(u"SECRET"_qs));
    }
};

TAVRIN_TEST(RowMenuTest)
#include "RowMenuTest.moc"
