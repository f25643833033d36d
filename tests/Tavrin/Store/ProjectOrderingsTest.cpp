/*
 * Checks the orders in which projects are shown: the sorted folder cache, the gems chosen for a
 * notice and the list ranked by priority. The rows are built in memory by two helpers, one for a
 * cached folder and one for its record, so no store or repository takes part. Rating turns one row
 * and the configuration into a priority, a reason and a verdict on eligibility; ranking then
 * orders whole caches by that priority. Most expected priorities are written as the sums and
 * products that lead to them, so a changed weight shows at once.
 */
#include "Tavrin/Store/ProjectOrderings.h"
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/PriorityList.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Each call makes a new id but derives the path from the name, so two rows with the same name
// differ in id and share a path unless the test changes it. Without data the row stands for a
// project that has no record yet.
FolderCache named(const QString& name, std::optional<WibbeltData> data = std::nullopt)
{
    return FolderCache{QUuid::createUuid(), name, QStringLiteral("/p/") + name, std::move(data), true};
}

// Each value may be missing on its own, which is not the same as a row without any record.
WibbeltData record(std::optional<qint64> impact, std::optional<qint64> effort, std::optional<qint64> progress,
                   std::optional<qint64> staleDays)
{
    WibbeltData data;
    data.scoring.impact = impact;
    data.scoring.effortToComplete = effort;
    data.scoring.progress = progress;
    data.git.staleDays = staleDays;
    return data;
}

} // namespace

class ProjectOrderingsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void folderCacheOrder_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("sorted");
        // In byte order "Zeta" would come first, since Z is 0x5A and a is 0x61.
        QTest::newRow("locale order, not byte order") << QStringList{QStringLiteral("Zeta"), QStringLiteral("alpha")}
                                                      << QStringList{QStringLiteral("alpha"), QStringLiteral("Zeta")};
        // The names first differ at 1 against 2, which puts Project10 ahead. The numbers 10 and 2
        // are never compared as wholes.
        QTest::newRow("digits one at a time") << QStringList{QStringLiteral("Project2"), QStringLiteral("Project10")}
                                              << QStringList{QStringLiteral("Project10"), QStringLiteral("Project2")};
        // The accent decides only between names whose letters are the same: "ete" goes before its
        // accented twin, and "eta" before both because of its last letter.
        QTest::newRow("accents are not ignored")
            << QStringList{QStringLiteral("\u00e9t\u00e9"), QStringLiteral("ete"), QStringLiteral("eta")}
            << QStringList{QStringLiteral("eta"), QStringLiteral("ete"), QStringLiteral("\u00e9t\u00e9")};
    }
    void folderCacheOrder()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, sorted);
        std::vector<FolderCache> cache;
        for (const QString& name : input)
            cache.push_back(named(name));
        orderings::sortFolderCache(cache);
        QCOMPARE(test::displayNames(cache), sorted);
    }

    void equalNamesKeepDiscoveryOrderAndNewOnesGoLast()
    {
        FolderCache first = named(QStringLiteral("app"));
        FolderCache second = named(QStringLiteral("app"));
        // The helper gave both rows "/p/app"; a second project of the same name lives elsewhere.
        second.path = QStringLiteral("/q/app");
        std::vector cache{named(QStringLiteral("zoo")), first, second};
        // The sort must be stable: zoo moves from first to last, while the two equal names stay in
        // the order they had.
        orderings::sortFolderCache(cache);
        QCOMPARE(cache[0].id, first.id);
        QCOMPARE(cache[1].id, second.id);

        FolderCache third = named(QStringLiteral("app"));
        // third has the same path as first but a new id, and it is still added, so sharing a path
        // does not make it a replacement. It goes behind its equals and ahead of zoo, at index 2.
        orderings::insertOrReplace(cache, third);
        QCOMPARE(cache[2].id, third.id);
        QCOMPARE(cache[3].displayName, QStringLiteral("zoo"));
    }

    void aRenamedProjectKeepsItsPlaceUntilTheNextFullSort()
    {
        std::vector cache{named(QStringLiteral("alpha")), named(QStringLiteral("beta"))};
        // The copy keeps the id, so the call below replaces the row where it stands. "zulu"
        // therefore stays ahead of "beta" until the full sort, and a renamed project does not jump
        // in the list.
        FolderCache renamed = cache[0];
        renamed.displayName = QStringLiteral("zulu");
        orderings::insertOrReplace(cache, renamed);
        QCOMPARE(test::displayNames(cache), (QStringList{QStringLiteral("zulu"), QStringLiteral("beta")}));
        orderings::sortFolderCache(cache);
        QCOMPARE(test::displayNames(cache), (QStringList{QStringLiteral("beta"), QStringLiteral("zulu")}));
    }

    void gemNotices_data()
    {
        QTest::addColumn<QList<qint64>>("scores");
        QTest::addColumn<qint64>("allowance");
        QTest::addColumn<QStringList>("announced");
        // g1 leads with 95. g0 and g2 both have 90, and the earlier one takes the last of the two
        // places.
        QTest::newRow("best first, first of equals")
            << QList<qint64>{90, 95, 90} << qint64(2) << QStringList{QStringLiteral("g1"), QStringLiteral("g0")};
        QTest::newRow("allowance 0") << QList<qint64>{90, 95} << qint64(0) << QStringList{};
        QTest::newRow("allowance above the list")
            << QList<qint64>{81, 99} << qint64(5) << QStringList{QStringLiteral("g1"), QStringLiteral("g0")};
        QTest::newRow("no gems") << QList<qint64>{} << qint64(2) << QStringList{};
    }
    void gemNotices()
    {
        QFETCH(QList<qint64>, scores);
        QFETCH(qint64, allowance);
        QFETCH(QStringList, announced);
        std::vector<GemEntry> gems;
        // The index becomes part of the name, so the result shows which of two equal scores was
        // chosen.
        for (qsizetype i = 0; i < scores.size(); ++i)
            gems.push_back({QStringLiteral("g%1").arg(i), scores[i], std::nullopt, QStringLiteral("/p")});
        QStringList got;
        for (const GemEntry& gem : orderings::gemsToAnnounce(gems, allowance))
            got << gem.name;
        QCOMPARE(got, announced);
    }

    void priority_data()
    {
        QTest::addColumn<qint64>("impact"); // negative: unknown, for all four
        QTest::addColumn<qint64>("effort");
        QTest::addColumn<qint64>("progress");
        QTest::addColumn<qint64>("staleDays");
        QTest::addColumn<qint64>("engagement"); // 0: no entry
        QTest::addColumn<double>("priority");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("eligible");
        // value = 0.45·base + 0.3·progress + 0.25·(100 − effort); × (stale/365 + 0.8) × engagement factor
        QTest::newRow("nothing known") << qint64(-1) << qint64(-1) << qint64(-1) << qint64(-1) << qint64(0) << 10.0
                                       << QString() << false;
        // Impact 80 gives 36, progress 90 gives 27 and effort 20 gives 20, together 83. With no
        // idle days the factor is 0.8, so the priority is 66.4. "almost done" replaces "far along"
        // instead of joining it.
        QTest::newRow("strong, almost done, no far along")
            << qint64(80) << qint64(20) << qint64(90) << qint64(0) << qint64(0) << (36 + 27 + 20) * 0.8
            << QStringLiteral("strong idea · almost done") << true;
        QTest::newRow("far along and idle 45 days")
            << qint64(50) << qint64(50) << qint64(60) << qint64(45) << qint64(0)
            << (22.5 + 18 + 12.5) * (45.0 / 365 + 0.8) << QStringLiteral("far along · idle for 45d") << false;
        // Unknown progress adds nothing, which leaves 27 + 15. The 400 idle days count as one year
        // at most, hence 1.8 and not 1.896. The row for -3 below has the factor 0.55, or 0.15 less
        // per step; at that rate -5 would give 0.25, so 0.4 is the floor.
        QTest::newRow("engagement -5 floors at 0.4")
            << qint64(60) << qint64(40) << qint64(-1) << qint64(400) << qint64(-5) << (27 + 15) * 1.8 * 0.4
            << QStringLiteral("idle for over a year") << false;
        QTest::newRow("engagement +5 caps at 1.6") << qint64(60) << qint64(40) << qint64(-1) << qint64(0) << qint64(5)
                                                   << (27 + 15) * 0.8 * 1.6 << QString() << false;
        // The sum of 90 beats the 83 of the eligible row above, so only the engagement can rule
        // this project out.
        QTest::newRow("engagement -3 is never eligible")
            << qint64(90) << qint64(10) << qint64(90) << qint64(0) << qint64(-3) << (40.5 + 27 + 22.5) * 0.8 * 0.55
            << QStringLiteral("strong idea · almost done") << false;
    }
    void priority()
    {
        QFETCH(qint64, impact);
        QFETCH(qint64, effort);
        QFETCH(qint64, progress);
        QFETCH(qint64, staleDays);
        QFETCH(qint64, engagement);
        QFETCH(double, priority);
        QFETCH(QString, reason);
        QFETCH(bool, eligible);
        auto known = [](qint64 value) { return value < 0 ? std::nullopt : std::optional(value); };
        // Unknown impact drops the whole record, whatever the other columns say.
        const FolderCache row = impact < 0
            ? named(QStringLiteral("bare"))
            : named(QStringLiteral("rated"), record(known(impact), known(effort), known(progress), known(staleDays)));
        WibbeltConfig config;
        // The map is keyed by the project's path. Zero stays out of it, so those rows test a
        // project without an entry.
        if (engagement != 0)
            config.nudgeEngagement.insert(row.path, engagement);
        const PriorityProject rated = priorityList::rate(row, config);
        // The expected products are rounded in floating point, so a tiny difference is allowed.
        // The message shows the value that was computed.
        QVERIFY2(qAbs(rated.priority - priority) < 1e-9, qPrintable(QString::number(rated.priority)));
        QCOMPARE(rated.comebackReason, reason);
        QCOMPARE(rated.comebackEligible, eligible);
    }

    void aBareProjectShowsPlaceholders()
    {
        const PriorityProject rated = priorityList::rate(named(QStringLiteral("bare")), WibbeltConfig{});
        QCOMPARE(rated.lastCommitMessage, QStringLiteral("—"));
        // The path "/p/bare" does have a parent, yet without a record the placeholder is shown.
        QCOMPARE(rated.parentFolder, QStringLiteral("—"));
        QCOMPARE(rated.tier, Tier::Discovered);
        QCOMPARE(rated.gemScore, qint64(0));
    }

    void idleLabels_data()
    {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("label");
        // Below 30 days there is no label. Up to 59 the days are shown, from 60 whole months
        // rounded down, so 329 days are 10 months, and from 330 the last label applies.
        QTest::newRow("29") << qint64(29) << QString();
        QTest::newRow("30") << qint64(30) << QStringLiteral("idle for 30d");
        QTest::newRow("59") << qint64(59) << QStringLiteral("idle for 59d");
        QTest::newRow("60") << qint64(60) << QStringLiteral("idle for 2 months");
        QTest::newRow("329") << qint64(329) << QStringLiteral("idle for 10 months");
        QTest::newRow("330") << qint64(330) << QStringLiteral("idle for over a year");
    }
    void idleLabels()
    {
        QFETCH(qint64, days);
        QFETCH(QString, label);
        QCOMPARE(priorityList::idleLabel(days), label);
    }

    void relevanceLowersThePriority_data()
    {
        // The enum travels as an int and is cast back in the test, so the column needs no meta
        // type for it.
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("factor");
        QTest::addColumn<bool>("eligible");
        QTest::newRow("current") << int(RelevanceVerdict::Status::Current) << 1.0 << true;
        QTest::newRow("aging") << int(RelevanceVerdict::Status::Aging) << 0.5 << true;
        QTest::newRow("obsolete") << int(RelevanceVerdict::Status::Obsolete) << 0.0 << false;
    }
    void relevanceLowersThePriority()
    {
        QFETCH(int, status);
        QFETCH(double, factor);
        QFETCH(bool, eligible);
        // The same values as the row "strong, almost done" above, which is eligible, so a loss of
        // eligibility can only come from the verdict.
        WibbeltData data = record(80, 20, 90, 0);
        const double plain = priorityList::rate(named(QStringLiteral("p"), data), WibbeltConfig{}).priority;
        data.relevance = RelevanceVerdict{RelevanceVerdict::Status(status), {}, RelevanceVerdict::Source::Llm, {}};
        const PriorityProject rated = priorityList::rate(named(QStringLiteral("p"), data), WibbeltConfig{});
        // The rating without a verdict is the measure, so this test holds even if the weights
        // change. Aging halves 66.4 to 33.2 and keeps the project eligible; obsolete must give
        // exactly zero.
        QCOMPARE(rated.priority, plain * factor);
        QCOMPARE(rated.comebackEligible, eligible);
    }

    void theListRanksByPriorityWithTiesInCacheOrder()
    {
        QVERIFY(priorityList::prioritized({}, WibbeltConfig{}).empty());
        // b rates (40.5 + 27 + 22.5) * (100 / 365 + 0.8), about 96.7. a and c have no record and
        // tie at 10, so they must keep their order in the cache.
        std::vector cache{named(QStringLiteral("a")), named(QStringLiteral("b"), record(90, 10, 90, 100)),
                          named(QStringLiteral("c"))};
        QStringList order;
        for (const PriorityProject& project : priorityList::prioritized(cache, WibbeltConfig{}))
            order << project.name;
        QCOMPARE(order, (QStringList{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")}));
    }
};

TAVRIN_TEST(ProjectOrderingsTest)
#include "ProjectOrderingsTest.moc"
