/*
 * Tests the search for projects that resemble each other, from word similarity through grouping
 * and classification to the verdict an AI provider gives and the cache file that keeps the
 * results. The engine, parser and cache are called directly; the later cases go through
 * ResonanceStore, attached to a fixture store, some of them with a fake provider whose answer is
 * set before the call. These store cases share one file at the cache's default path, so init()
 * clears it before a case starts.
 */
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Lifecycle/ResonanceCache.h"
#include "Tavrin/Lifecycle/ResonanceEngine.h"
#include "Tavrin/Lifecycle/ResonancePrompts.h"
#include "Tavrin/Lifecycle/ResonanceStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "common/Json.h"
#include "tests/support/AppLog.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

#include <unistd.h>

using namespace tavrin;
using test::FakeAIProvider;
using Kind = ResonanceCluster::Kind;

// Test data columns hold their values by metatype, and classify_data() has a column of this enum.
// The macro has to stand outside any namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(tavrin::ResonanceCluster::Kind)

namespace {

// Puts n, in decimal and padded to 12 digits, into the last group: uuid(11) ends in 000000000011.
// Equal numbers give equal ids, so a test can name a member again without storing its id.
QUuid uuid(int n)
{
    return QUuid::fromString(QStringLiteral("00000000-0000-0000-0000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

// The defaults, gem 50 and 70 idle days, are neither strong nor weak by the limits in
// classify_data(), so a test that leaves them alone gets a kind that depends on similarity only.
ResonanceEngine::MemberStats member(int n, std::optional<qint64> gem = 50, qint64 stale = 70)
{
    return {uuid(n), gem, stale};
}

// The path is derived from the name, /projects/ plus name, and that path is what the cache stores
// for a member. Passing std::nullopt as gem makes an unrated project.
FolderCache project(int n, const QString& name, const QString& vision, std::optional<qint64> gem = 70)
{
    WibbeltData data;
    data.scoring.overallGemScore = gem;
    ReEntryReport report;
    report.vision = vision;
    data.report = report;
    return {uuid(n), name, QStringLiteral("/projects/") + name, data, true};
}

// Asks the cache for its own path, so the tests look at the same file that the store reads and
// writes.
QString cacheFile()
{
    return ResonanceCache::defaultPath();
}

} // namespace

class ResonanceTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test function and each data row. A cache left by an earlier
    // case would be found by the next one, and a leftover copy would break the check for exactly
    // one copy. Removing a file that does not exist just returns false.
    void init()
    {
        QFile::remove(cacheFile());
        for (const QString& aside : QDir(QFileInfo(cacheFile()).path()).entryList({"resonances.json.unreadable-*"}))
            QFile::remove(QFileInfo(cacheFile()).path() + "/" + aside);
    }

    // The expected values are shared words divided by all distinct words of both texts. "budget
    // planner cloud" and "budget mail" share 1 of 4 words, which gives 0.25. Repeated words count
    // once, so the second "budget" in the first row changes nothing.
    void tokenSimilarity_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<float>("similarity");
        QTest::newRow("same words, case and punctuation aside") << "Budget planner; budget!"
                                                                << "PLANNER budget" << 1.0f;
        QTest::newRow("one of three shared") << "budget planner cloud"
                                             << "budget mail" << 0.25f;
        // Both texts contain "the" and "app", so a result of 0 shows that neither counts as a
        // word. The second text is then left with no words, and the result must still be 0, not a
        // division by zero.
        QTest::newRow("stopwords and short words only") << "the app and ein Tool ab"
                                                        << "the app" << 0.0f;
        QTest::newRow("umlauts stay in words") << "Größenrechner für Küche"
                                               << "küche größenrechner" << 1.0f;
        // "web3" and "web" are different words, so only "wallet" is shared, 1 of 3. If
        // three-letter words were dropped, "web" would vanish and the result would be 1/2.
        QTest::newRow("digits stay inside words") << "web3 wallet"
                                                  << "web wallet" << float(1.0 / 3.0);
    }
    void tokenSimilarity()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(float, similarity);
        QCOMPARE(ResonanceEngine::tokenSimilarity(a, b), similarity);
    }

    // Grouping is transitive: two members can share a cluster through a third one although their
    // own similarity is below the threshold.
    void clusterJoinsChainsAtTheThreshold()
    {
        // 0–1 and 1–2 reach the threshold (equality counts), 0–2 does not; 3–4 are a pair; 5 alone.
        const auto similarity = [](qsizetype i, qsizetype j) -> float {
            if ((i == 0 && j == 1) || (i == 1 && j == 2))
                return 0.2f;
            if (i == 0 && j == 2)
                return 0.1f;
            if (i == 3 && j == 4)
                return 0.9f;
            // Reached for unrelated pairs and for any pair asked with i > j, so (1, 0) gives NaN
            // although (0, 1) gives 0.2. NaN fails every ordered comparison, so such a pair cannot
            // reach the threshold.
            return std::numeric_limits<float>::quiet_NaN();
        };
        const auto clusters = ResonanceEngine::cluster(
            {member(1), member(2), member(3), member(4), member(5), member(6)}, 0.2f, similarity);
        // The sixth member reaches the threshold with nobody and forms no cluster of its own. The
        // 0.2 group comes before the 0.9 pair, so the result is not sorted by falling similarity.
        QCOMPARE(clusters.size(), std::size_t(2));
        QCOMPARE(clusters[0].memberIds, (QList<QUuid>{uuid(1), uuid(2), uuid(3)}));
        QCOMPARE(clusters[0].maxSimilarity, 0.2f);
        // The ids are passed in another order on purpose: a cluster's id depends on who is in it,
        // not on the order.
        QCOMPARE(clusters[0].id, ResonanceEngine::clusterId({uuid(3), uuid(1), uuid(2)}));
        // The kind is already set by cluster(): 0.9 is above the 0.75 limit for a duplicate.
        QCOMPARE(clusters[1].kind, Kind::duplikat);
        QVERIFY(ResonanceEngine::cluster({member(1)}, 0.2f, similarity).empty());
    }

    // From 0.75 on, similarity alone decides. Below that, a merge candidate needs one strong
    // member (gem at least 60, idle for less than 60 days) and one weak member (unrated, gem below
    // 40, or idle for more than 90 days). Everything else is an overlap.
    void classify_data()
    {
        QTest::addColumn<QList<int>>("gems"); // -1: unrated
        QTest::addColumn<QList<int>>("stale");
        QTest::addColumn<float>("maxSimilarity");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("0.75 is a duplicate") << QList<int>{50, 50} << QList<int>{70, 70} << 0.75f << Kind::duplikat;
        QTest::newRow("strong (60, 59 days) and weak (39)")
            << QList<int>{60, 39} << QList<int>{59, 10} << 0.5f << Kind::mergeKandidat;
        QTest::newRow("unrated is weak") << QList<int>{60, -1} << QList<int>{0, 10} << 0.5f << Kind::mergeKandidat;
        QTest::newRow("91 idle days is weak")
            << QList<int>{80, 50} << QList<int>{10, 91} << 0.5f << Kind::mergeKandidat;
        // The first member misses strong by its gem, the second by its idle days. The third is
        // weak, but with no strong partner the cluster stays an overlap.
        QTest::newRow("59 gem or 60 days is not strong")
            << QList<int>{59, 60, 30} << QList<int>{10, 60, 10} << 0.5f << Kind::ueberlappung;
        QTest::newRow("40 with 90 days is not weak")
            << QList<int>{80, 40} << QList<int>{10, 90} << 0.5f << Kind::ueberlappung;
    }
    void classify()
    {
        QFETCH(QList<int>, gems);
        QFETCH(QList<int>, stale);
        QFETCH(float, maxSimilarity);
        QFETCH(Kind, kind);
        std::vector<ResonanceEngine::MemberStats> stats;
        // gems and stale are parallel lists, so a row needs as many idle values as gems. -1 turns
        // into an empty optional, which is how the engine sees an unrated project.
        for (qsizetype i = 0; i < gems.size(); ++i)
            stats.push_back(member(int(i), gems[i] < 0 ? std::nullopt : std::optional<qint64>(gems[i]), stale[i]));
        QCOMPARE(ResonanceEngine::classify(stats, maxSimilarity), kind);
    }

    // The ids are written out in full, so a change to the way they are computed fails here even if
    // the new ids no longer depend on order either. An empty list has a fixed id too.
    void clusterIdsAreStable_data()
    {
        QTest::addColumn<QList<QUuid>>("ids");
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << QList<QUuid>{} << "14650FB0-739D-0383-1465-0FB0739D0383";
        QTest::newRow("two ids") << QList<QUuid>{uuid(1), uuid(2)} << "A014066A-2257-855E-FDE7-AE7853FDE385";
        QTest::newRow("any order") << QList<QUuid>{uuid(2), uuid(1)} << "A014066A-2257-855E-FDE7-AE7853FDE385";
    }
    void clusterIdsAreStable()
    {
        QFETCH(QList<QUuid>, ids);
        QFETCH(QString, id);
        // QUuid prints lower-case hex, while the table is in upper case.
        QCOMPARE(ResonanceEngine::clusterId(ids).toString(QUuid::WithoutBraces).toUpper(), id);
    }

    // The answers are free text around one JSON object, as a language model may write them. The
    // parser has to find the object; without a usable one there is no verdict, shown in the table
    // by an empty typ.
    void parseVerdict_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("typ"); // empty: no verdict
        QTest::addColumn<QString>("reason");
        const QString object = R"({"typ":"merge","begruendung":"same idea","empfehlung":"merge b","merge_ziel":"A"})";
        QTest::newRow("bare object") << object << "merge"
                                     << "same idea";
        QTest::newRow("fenced with tag") << "Here:\n```json\n" + object + "\n```\nDone."
                                         << "merge"
                                         << "same idea";
        QTest::newRow("prose around") << "I think " + object + " is right"
                                      << "merge"
                                      << "same idea";
        QTest::newRow("no merge target") << R"({"typ":"synergie","begruendung":"b","empfehlung":"e"})"
                                         << "synergie"
                                         << "b";
        // The word json also occurs inside the values. Removing the fence tag by deleting every
        // "json" would damage the reason, which must come back unchanged.
        QTest::newRow("json inside the texts stays") << "```json\n{\"typ\":\"merge\",\"begruendung\":\"both parse json "
                                                        "files\",\"empfehlung\":\"keep jsonl\"}\n```"
                                                     << "merge"
                                                     << "both parse json files";
        // Here the last closing brace comes before the first opening one, so cutting from the
        // first { to the last } would give a negative length.
        QTest::newRow("closing brace first") << "} nothing {"
                                             << ""
                                             << "";
        QTest::newRow("no typ") << R"({"begruendung":"b","empfehlung":"e"})"
                                << ""
                                << "";
    }
    void parseVerdict()
    {
        QFETCH(QString, answer);
        QFETCH(QString, typ);
        QFETCH(QString, reason);
        const auto verdict = ResonanceVerdict::parse(answer);
        // A missing verdict becomes a null QString, which compares equal to the empty string in
        // the table.
        QCOMPARE(verdict ? verdict->typ : QString(), typ);
        QCOMPARE(verdict ? verdict->begruendung : QString(), reason);
    }

    // The cache stores member paths instead of ids, because a project can come back with a new id
    // while its folder stays the same. Ids are looked up from the paths on restore, and cluster
    // ids are computed anew.
    void cacheRestoresByPath()
    {
        const ResonanceVerdict verdict{"duplikat", "b", "e", std::nullopt};
        const ResonanceCluster three{
            ResonanceEngine::clusterId({uuid(1), uuid(2), uuid(3)}), {uuid(1), uuid(2), uuid(3)}, 0.5f, Kind::duplikat};
        const ResonanceCluster pair{
            ResonanceEngine::clusterId({uuid(3), uuid(4)}), {uuid(3), uuid(4)}, 0.3f, Kind::mergeKandidat};
        const QHash<QUuid, QString> paths{{uuid(1), "/a"}, {uuid(2), "/b"}, {uuid(3), "/c"}, {uuid(4), "/d"}};
        ResonanceCache cache = ResonanceCache::make({three, pair}, {{three.id, verdict}}, paths);
        // "synergie" is a verdict typ, not a cluster kind. The entry is added by hand to see what
        // restore() makes of a kind it does not know.
        cache.entries.push_back({{"/a", "/b"}, "synergie", 0.1f, std::nullopt});
        const QByteArray written = json::prettySorted(cache.toJson());
        QVERIFY(written.indexOf("\"kind\"") < written.indexOf("\"maxSimilarity\""));
        // The exact bytes are compared. Empty optionals leave their key out, so there is no
        // merge_ziel here and no verdict in the second entry. Floats are widened to double before
        // printing: 0.5 is exact, 0.3f becomes 0.30000001192092896.
        QCOMPARE(written, QByteArray(R"({
  "entries": [
    {
      "kind": "duplikat",
      "maxSimilarity": 0.5,
      "memberPaths": [
        "/a",
        "/b",
        "/c"
      ],
      "verdict": {
        "begruendung": "b",
        "empfehlung": "e",
        "typ": "duplikat"
      }
    },
    {
      "kind": "mergeKandidat",
      "maxSimilarity": 0.30000001192092896,
      "memberPaths": [
        "/c",
        "/d"
      ]
    },
    {
      "kind": "synergie",
      "maxSimilarity": 0.10000000149011612,
      "memberPaths": [
        "/a",
        "/b"
      ]
    }
  ]
}
)"));
        QCOMPARE(ResonanceCache::fromJson(json::parseObject(written)), cache);

        // Project /c is gone and /a, /b have new ids.
        const auto restored = cache.restore({{"/a", uuid(11)}, {"/b", uuid(12)}, {"/d", uuid(4)}});
        // Three entries become two clusters. The first loses /c and keeps two members; the second
        // keeps only /d and is dropped, since one project is no cluster; the third keeps both
        // members. Its members equal those left in the first, yet both stay.
        QCOMPARE(restored.clusters.size(), std::size_t(2));
        const QUuid remaining = ResonanceEngine::clusterId({uuid(11), uuid(12)});
        QCOMPARE(restored.clusters[0].id, remaining);
        // The verdict was stored under the id of the three-member cluster and has to move to the
        // id of the remaining two.
        QCOMPARE(restored.verdicts.value(remaining), verdict);
        // This is the added "synergie" entry: an unknown kind falls back to an overlap.
        QCOMPARE(restored.clusters[1].kind, Kind::ueberlappung);
    }

    void aiGroupingReplacesClustersAndIsSaved()
    {
        test::StoreFixture stores;
        auto ai = std::make_shared<FakeAIProvider>();
        stores.store().setAIProvider(ai);
        stores.store().setCachedFolders({project(1, "Budget", "money"), project(2, "budget-two", "money"),
                                         project(3, "Notes", "notes"), project(4, "Unrated", "x", std::nullopt)});
        ResonanceStore& resonance = stores.store().attach<ResonanceStore>();
        // Names are matched without regard to case, so BUDGET and Budget-Two find their projects.
        // In the second group Unknown matches no project, which leaves Notes alone, and the group
        // is dropped.
        ai->answerText(FakeAIProvider::Operation::Complete,
                       R"(Sure: {"clusters":[{"projekte":["BUDGET","Budget-Two"],"typ":"merge","begruendung":"b",)"
                       R"("empfehlung":"e","merge_ziel":"Budget"},{"projekte":["Notes","Unknown"],"typ":"duplikat",)"
                       R"("begruendung":"b","empfehlung":"e"}]})");
        stores.await(resonance.ensureResonances());
        QCOMPARE(resonance.state().resonanceClusters.size(), std::size_t(1));
        const ResonanceCluster cluster = resonance.state().resonanceClusters.front();
        QCOMPARE(cluster.memberIds, (QList<QUuid>{uuid(1), uuid(2)}));
        // The kind follows the typ in the answer: merge gives a merge candidate.
        QCOMPARE(cluster.kind, Kind::mergeKandidat);
        QCOMPARE(resonance.mergeTarget(cluster)->displayName, QString("Budget"));
        QVERIFY(stores.store().state().config.maintenance.resonanceComputedAt);
        QVERIFY(ai->calls().front().input.contains("- Budget: money (gem 70, idle for 0d)"));
        // A project without a gem score is left out of the prompt.
        QVERIFY(!ai->calls().front().input.contains("Unrated"));
        QCOMPARE(ResonanceCache::fromJson(json::parseObject(test::readFile(cacheFile()))).entries.front().memberPaths,
                 (QStringList{"/projects/Budget", "/projects/budget-two"}));
        // With the stamp set, opening the page again computes nothing.
        stores.await(resonance.ensureResonances());
        QCOMPARE(ai->calls().size(), std::size_t(1));
    }

    void withoutAnswerWordOverlapRunsOnlyWithoutClusters()
    {
        test::StoreFixture stores;
        auto ai = std::make_shared<FakeAIProvider>();
        stores.store().setAIProvider(ai);
        stores.store().setCachedFolders({project(1, "Budget", "household budget planner"),
                                         project(2, "Money", "household budget planner cloud"),
                                         project(3, "Notes", "markdown notes")});
        ResonanceStore& resonance = stores.store().attach<ResonanceStore>();
        // With no JSON object in the answer, the store falls back to comparing words. The visions
        // of Budget and Money share three of four words, while Notes has none in common with them.
        ai->answerText(FakeAIProvider::Operation::Complete, "no braces here");
        stores.await(resonance.computeResonances());
        QCOMPARE(resonance.state().resonanceClusters.size(), std::size_t(1));
        QCOMPARE(resonance.state().resonanceClusters.front().memberIds, (QList<QUuid>{uuid(1), uuid(2)}));
        // The fallback result is neither stamped nor saved, so a later ensureResonances() is not
        // held back by it. This has to be checked before the dismissal below, which writes the
        // cache file itself.
        QVERIFY(!stores.store().state().config.maintenance.resonanceComputedAt);
        QVERIFY(!QFile::exists(cacheFile()));
        // A second unusable answer leaves the clusters as they are.
        ai->answerText(FakeAIProvider::Operation::Complete, R"({"clusters":[{"projekte":["Budget"]}]})");
        // Equal members give an equal id, so a new pass that pairs Budget and Money again arrives
        // at the very id dismissed here.
        resonance.dismissResonance(resonance.state().resonanceClusters.front().id);
        stores.await(resonance.computeResonances());
        QVERIFY(resonance.state().resonanceClusters.empty()); // the dismissed one does not come back
    }

    void verdictIsAskedOnceAndSaved()
    {
        test::StoreFixture stores;
        auto ai = std::make_shared<FakeAIProvider>();
        stores.store().setAIProvider(ai);
        stores.store().setCachedFolders({project(1, "A", "x"), project(2, "B", "y")});
        ResonanceStore& resonance = stores.store().attach<ResonanceStore>();
        // Built by hand and passed in directly; resonanceVerdict() does not need the cluster to be
        // in the store's state.
        const ResonanceCluster cluster{
            ResonanceEngine::clusterId({uuid(1), uuid(2)}), {uuid(1), uuid(2)}, 0.379f, Kind::ueberlappung};
        ai->answerText(
            FakeAIProvider::Operation::Complete,
            "```json\n{\"typ\":\"merge\",\"begruendung\":\"b\",\"empfehlung\":\"e\",\"merge_ziel\":\"A\"}\n```");
        // A QCoro task starts running when it is called, not when it is awaited. Keeping it
        // unawaited leaves the first request open while the second call comes in.
        QCoro::Task<> first = resonance.resonanceVerdict(cluster);
        stores.await(resonance.resonanceVerdict(cluster)); // while the first runs: nothing
        stores.await(std::move(first));
        stores.await(resonance.resonanceVerdict(cluster)); // a verdict exists: nothing
        QCOMPARE(ai->calls().size(), std::size_t(1));
        // The percentage is cut off, not rounded: 0.379 is shown as 37%, not 38%.
        QVERIFY(ai->calls().front().input.contains("(max. similarity 37%):"));
        QCOMPARE(resonance.state().resonanceVerdicts.value(cluster.id).mergeZiel, std::optional<QString>("A"));
        // The loading mark has to go once the answer is in, because it is what tells a running
        // request from a finished one.
        QVERIFY(resonance.state().verdictLoading.isEmpty());
    }

    // A dismissal the cache cannot keep is reported, and the log names the file.
    void aCacheInAReadOnlyFolderIsReported()
    {
        // Root may write into a folder whatever its mode bits say, so the failure could not be
        // provoked. The helper gets this case by name instead and returns a failure text, which is
        // empty when all went well.
        if (geteuid() == 0) {
            const QString failure = test::failureUnprivileged("ResonanceTest", QTest::currentTestFunction());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        const test::QtMessagesToLog toLog;
        test::StoreFixture stores;
        stores.store().setCachedFolders({project(1, "A", "x"), project(2, "B", "y")});
        ResonanceStore& resonance = stores.store().attach<ResonanceStore>();
        // Made read-only after the store is set up, so the setup still runs with normal access and
        // only the save below meets the locked folder.
        const test::ReadOnlyFolder folder(QFileInfo(cacheFile()).absolutePath());
        QVERIFY(folder.isReadOnly());
        // Puts a success into the status first, so the check below shows that the failed save
        // replaced it.
        stores.store().reportSuccess(lcStore(), QStringLiteral("before"));
        // A random id belongs to no cluster, but the dismissal still leads to a save, which is all
        // this case needs.
        resonance.dismissResonance(QUuid::createUuid());
        const QString status = stores.store().state().statusLine();
        // The reason in parentheses is left open, since its wording can depend on the system.
        QVERIFY2(status.startsWith(QStringLiteral("⚠️ Resonances not saved (")) && status.endsWith(u')'),
                 qPrintable(status));
        QVERIFY(!QFile::exists(cacheFile()));
        const QString log = test::appLogText();
        QVERIFY2(log.contains(QStringLiteral("ERROR tavrin.lifecycle: resonances.json: ")), qPrintable(log.right(400)));
    }

    // The broken file can be met in two ways, by loading the cache or by saving without having
    // loaded it. In both, its bytes must be kept under another name before new content takes its
    // place.
    void unreadableCacheIsCopiedAsideBeforeItIsReplaced_data()
    {
        QTest::addColumn<bool>("loadFirst");
        QTest::newRow("found at launch") << true;
        QTest::newRow("found at the first write") << false;
    }
    void unreadableCacheIsCopiedAsideBeforeItIsReplaced()
    {
        QFETCH(bool, loadFirst);
        // Written before the store exists, as if left by an earlier run.
        test::writeFile(cacheFile(), "{ not json");
        test::StoreFixture stores;
        stores.store().setCachedFolders({project(1, "A", "x"), project(2, "B", "y")});
        ResonanceStore& resonance = stores.store().attach<ResonanceStore>();
        if (loadFirst)
            resonance.loadResonanceCache();
        else
            resonance.dismissResonance(QUuid::createUuid());
        QVERIFY(resonance.state().resonanceClusters.empty());
        const QStringList aside =
            QDir(QFileInfo(cacheFile()).path()).entryList({"resonances.json.unreadable-*"}, QDir::Files);
        QCOMPARE(aside.size(), 1);
        // The copy is byte for byte, so whatever could not be parsed can still be recovered by
        // hand.
        QCOMPARE(test::readFile(QFileInfo(cacheFile()).path() + "/" + aside.first()), QByteArray("{ not json"));
        // Read again, as at the next launch: the same bytes are not kept twice.
        resonance.loadResonanceCache();
        QCOMPARE(QDir(QFileInfo(cacheFile()).path()).entryList({"resonances.json.unreadable-*"}, QDir::Files), aside);
        resonance.dismissResonance(QUuid::createUuid()); // writes the file
        // Comparing the whole list checks the name as well as the number: the first copy is
        // neither renamed nor joined by a second one.
        QCOMPARE(QDir(QFileInfo(cacheFile()).path()).entryList({"resonances.json.unreadable-*"}, QDir::Files), aside);
        QCOMPARE(ResonanceCache::fromJson(json::parseObject(test::readFile(cacheFile()))).entries.size(),
                 std::size_t(0));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included here,
// after the class definition.
TAVRIN_TEST(ResonanceTest)
#include "ResonanceTest.moc"
