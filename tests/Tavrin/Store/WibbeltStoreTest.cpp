/*
 * Pins down what the store promises its views and features: which signals a write raises, how
 * batches and running scans hold them back, and how start-up steps, watch folders, refreshes and
 * slices behave. The steering generation ties much of it together: it moves with the writes that
 * can alter the ranking, and the log of replaced rows tells a cache which rows to mend since a
 * given generation. The ranking tests take priorityList::prioritized() over the same cache as the
 * truth and hold the store's kept list against it. Work that runs as a coroutine is awaited
 * through the fixture before the state is read.
 */
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Store/PriorityList.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/StartupLoad.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WatchFolders.h"
#include "common/Json.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

using Write = std::function<void(WibbeltStore&)>;
// Lets a function travel through the test tables: addColumn<Write>() and QFETCH need the type
// known to the meta-type system. The macro has to stand at global scope, outside the namespace
// below.
Q_DECLARE_METATYPE(Write)

namespace {

// Whether set() takes this field and value: every field but the status line, which only the
// reports write.
template <typename Field, typename Value>
concept StoreSets = requires(WibbeltStore& store, Field field, Value value)
{
    // Only checked for whether it compiles; no store is written here.
    store.set(field, std::move(value));
};
static_assert(StoreSets<ProjectTab StoreState::*, ProjectTab>);
static_assert(StoreSets<std::optional<QString> StoreState::*, std::optional<QString>>);
// The build breaks should set() ever accept the status line, which a test at run time could not
// show.
static_assert(!StoreSets<StatusEntry StoreState::*, StatusEntry>);

// A step that ends at once, for registrations that must be refused and so never run it.
QCoro::Task<> nothing()
{
    co_return;
}

// Two slices that note, as they go, which went before them and what the store still showed.
QStringList departures;

// Its destructor reads the state through the store, which works only while that state is still
// alive. It notes the result in the list outside, because the slice itself is gone when the test
// looks. The name in the constructor shows that attach() passes arguments on.
class FirstSlice final : public QObject {
    Q_OBJECT
public:
    FirstSlice(WibbeltStore& store, QString name) : m_name(std::move(name)), m_store(store) {}
    ~FirstSlice() override { departures << m_name + u':' + m_store.state().statusLine(); }
    QString m_name;

private:
    WibbeltStore& m_store;
};

// Takes nothing but the store, so attachOnce() can make it without further arguments.
class SecondSlice final : public QObject {
    Q_OBJECT
public:
    explicit SecondSlice(WibbeltStore& store) : m_store(store) {}
    ~SecondSlice() override { departures << QStringLiteral("second:") + m_store.state().statusLine(); }

private:
    WibbeltStore& m_store;
};

} // namespace

// Each test builds its own fixture, so no store is carried from one to the next. The list of
// departures is the one thing shared in this file, and the test that uses it clears it first.
class WibbeltStoreTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first check comes before start(), so "Ready" is already the line of a store that has not
    // been started. With no configuration saved, the start-up then falls back to the defaults and
    // finds no projects.
    void startsReadyWithTheDefaults()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QCOMPARE(store.state().statusLine(), QStringLiteral("Ready"));
        fixture.await(store.start());
        QCOMPARE(store.state().statusLine(), QStringLiteral("Ready"));
        QCOMPARE(store.state().config, WibbeltConfig::defaultConfig());
        QVERIFY(store.state().discoveredProjects.empty());
        QVERIFY(store.state().cachedFolders.empty());
    }

    // Steps are placed by name, relative to those the store brings along. The list of names proves
    // the order before anything runs, and the list of steps that ran proves that one failure does
    // not stop those after it.
    void featuresPlugTheirStepsIntoTheStartUp()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QStringList ran;
        store.startup().insertBefore(QStringLiteral("loadConfiguration"), QStringLiteral("cleanupList"),
                                     [&ran]() -> QCoro::Task<> {
                                         ran << QStringLiteral("cleanupList");
                                         co_return;
                                     });
        store.startup().insertAfter(QStringLiteral("refreshCache"), QStringLiteral("broken"), []() -> QCoro::Task<> {
            throw std::runtime_error("cannot load");
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of being kept in the task until that is awaited.
            co_return;
        });
        store.startup().append(QStringLiteral("callouts"), [&ran]() -> QCoro::Task<> {
            ran << QStringLiteral("callouts");
            co_return;
        });
        QCOMPARE(store.startup().names(),
                 (QStringList{QStringLiteral("cleanupList"), QStringLiteral("loadConfiguration"),
                              QStringLiteral("rediscoverProjects"), QStringLiteral("refreshCache"),
                              QStringLiteral("broken"), QStringLiteral("setupProvider"), QStringLiteral("callouts")}));
        // A name is the handle by which other steps are placed, so a second step of the same name
        // is refused, as is a place beside a name that does not exist.
        QVERIFY_THROWS_EXCEPTION(std::logic_error,
                                 store.startup().append(QStringLiteral("callouts"), [] { return nothing(); }));
        QVERIFY_THROWS_EXCEPTION(
            std::logic_error,
            store.startup().insertBefore(QStringLiteral("missing"), QStringLiteral("x"), [] { return nothing(); }));
        fixture.await(store.start());
        // The failing step is logged and the start-up goes on.
        QCOMPARE(ran, (QStringList{QStringLiteral("cleanupList"), QStringLiteral("callouts")}));
    }

    // Goes through the three states a file can be in: missing, readable and cut off. The first and
    // the last both give the fallback, but only the last leaves a copy behind.
    void anUnreadableStartUpFileIsCopiedAsideBeforeItFallsBack()
    {
        StoreFixture fixture;
        const QString path = fixture.root() + QStringLiteral("/remote-orders.json");
        const std::function<QStringList(const QByteArray&)> decode = [](const QByteArray& bytes) {
            QStringList out;
            for (const QJsonValue& value : json::parseValue(bytes).toArray())
                out << value.toString();
            return out;
        };
        QCOMPARE(startupLoad::fileOrEmpty(path, decode, QStringList()), QStringList());
        test::writeFile(path, "[\"a\", \"b\"]");
        QCOMPARE(startupLoad::fileOrEmpty(path, decode, QStringList()),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        test::writeFile(path, "[\"a\", ");
        QCOMPARE(startupLoad::fileOrEmpty(path, decode, QStringList()), QStringList());
        // The end of the copy's name is not known here, hence the wildcard. Exactly one match also
        // shows that neither the missing nor the readable file was copied.
        const QStringList copies = QDir(fixture.root()).entryList({QStringLiteral("remote-orders.json.unreadable-*")});
        QCOMPARE(copies.size(), 1);
        // The copy holds the broken bytes unchanged, so what could still be rescued by hand is not
        // lost.
        QCOMPARE(test::readFile(fixture.root() + QLatin1Char('/') + copies.first()), QByteArray("[\"a\", "));
    }

    // One row for each write: what is written, the areas it must tell, and whether writing the
    // same value a second time tells them again.
    void eachFieldTellsItsOneArea_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<StoreAspects>("aspects");
        QTest::addColumn<bool>("againNotifies"); // the same value written again
        // Member and value are copied into the function, because it runs after this method has
        // returned and is called twice with the same value.
        const auto field = [](const char* name, auto member, auto value, StoreAspect aspect) {
            QTest::newRow(name) << Write([member, value](WibbeltStore& store) { store.set(member, value); })
                                << StoreAspects(aspect) << false;
        };
        // The value has to differ from that of a fresh store, as in the rows below; otherwise the
        // first write would already change nothing and tell nothing.
        WibbeltConfig config;
        config.scanIntervalHours = 12;
        field("config", &StoreState::config, config, StoreAspect::Config);
        field("discoveredProjects", &StoreState::discoveredProjects,
              std::vector<WibbeltStore::DiscoveredProject>{{QUuid::createUuid(), u"a"_qs, u"/a"_qs}},
              StoreAspect::Projects);
        field("isScanning", &StoreState::isScanning, true, StoreAspect::Scan);
        // The status line is written only through the reports (set() refuses it).
        QTest::newRow("status") << Write([](WibbeltStore& store) { store.reportStatus(lcStore(), u"Scanning"_qs); })
                                << StoreAspects(StoreAspect::Status) << false;
        field("currentScanProject", &StoreState::currentScanProject, std::optional(u"a"_qs), StoreAspect::Scan);
        field("selectedProjectIds", &StoreState::selectedProjectIds, QSet<QUuid>{QUuid::createUuid()},
              StoreAspect::Ticks);
        field("scanMode", &StoreState::scanMode, ScanMode::Ai, StoreAspect::Scan);
        field("scanTotal", &StoreState::scanTotal, qint64(3), StoreAspect::Scan);
        field("scanCompleted", &StoreState::scanCompleted, qint64(2), StoreAspect::Scan);
        field("agentStatus", &StoreState::agentStatus, std::optional(std::vector<AgentProgress>{{u"claude"_qs}}),
              StoreAspect::Scan);
        field("mainList", &StoreState::mainList, MainList::Alle, StoreAspect::Navigation);
        field("mainSelection", &StoreState::mainSelection, std::optional(u"tool:scan"_qs), StoreAspect::Navigation);
        field("mainTab", &StoreState::mainTab, ProjectTab::Readme, StoreAspect::Navigation);
        field("mainTable", &StoreState::mainTable, MainTableRequest{SteeringFilter::None, u"x"_qs},
              StoreAspect::Navigation);
        field("mainSearch", &StoreState::mainSearch, u"x"_qs, StoreAspect::Navigation);
        // The cache and the back end are written through their own setters.
        QTest::newRow("cachedFolders") << Write([](WibbeltStore& store) { store.setCachedFolders({}); })
                                       << StoreAspects(StoreAspect::Projects) << true;
        // Made once and shared by both calls, so the second write passes the very same provider
        // and counts as no change.
        const auto provider = std::make_shared<test::FakeAIProvider>();
        QTest::newRow("aiProvider") << Write([provider](WibbeltStore& store) { store.setAIProvider(provider); })
                                    << StoreAspects(StoreAspect::Provider) << false;
    }
    // Runs the row's write twice on a fresh store. The first must raise one signal with exactly
    // the expected areas. The second writes an equal value and stays silent, except for the cache:
    // setCachedFolders() tells its views even when an empty list replaces an empty list.
    void eachFieldTellsItsOneArea()
    {
        QFETCH(Write, write);
        QFETCH(StoreAspects, aspects);
        QFETCH(bool, againNotifies);
        StoreFixture fixture;
        QSignalSpy changed(&fixture.store(), &WibbeltStore::changed);
        write(fixture.store());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<StoreAspects>(), aspects);
        write(fixture.store());
        QCOMPARE(changed.count(), againNotifies ? 2 : 1);
    }

    // A batch ends with its scope, so the braces decide when the signal goes out. The areas
    // written inside are gathered and told as one: here Scan, Status and Projects from three
    // separate writes.
    void aBatchTellsItsWritesOnceWhenItEnds()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QSignalSpy changed(&store, &WibbeltStore::changed);
        {
            const WibbeltStore::Batch batch(store);
            store.set(&StoreState::scanCompleted, qint64(1));
            store.reportStatus(lcStore(), u"🔍 Git: 1/2 local"_qs);
            {
                const WibbeltStore::Batch inner(store);
                store.setCachedFolders({});
            }
            QCOMPARE(changed.count(), 0); // the inner batch waits for the outer one
            QCOMPARE(store.state().statusLine(), u"🔍 Git: 1/2 local"_qs); // written at once all the same
        }
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<StoreAspects>(),
                 StoreAspect::Scan | StoreAspect::Status | StoreAspect::Projects);
        {
            const WibbeltStore::Batch unchanged(store);
            // The value is 1 already, so this batch gathers no area and ends silently.
            store.set(&StoreState::scanCompleted, qint64(1));
        }
        QCOMPARE(changed.count(), 1); // nothing differed: nothing to tell
    }

    // The selection and the tab are two fields. Told one by one, a view could draw the new project
    // on the old tab in between.
    void selectingAProjectOnATabIsOneChange()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QSignalSpy changed(&store, &WibbeltStore::changed);
        store.selectOnTab(QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"), ProjectTab::Readme);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.state().mainTab, ProjectTab::Readme);
    }

    // Views hear only of a difference, while the steering generation and the hooks follow each
    // write of the configuration, equal or not. Whoever caches by generation therefore builds anew
    // after an equal write too.
    void anEqualConfigurationNotifiesNoViewButRunsTheHooks()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        int hookRuns = 0;
        store.hooks().addSteeringHook([&hookRuns] { ++hookRuns; });
        QSignalSpy changed(&store, &WibbeltStore::changed);
        // Only steps from this value are compared, as its start is of no interest.
        const qint64 generation = store.steeringGeneration();

        store.setConfig(store.state().config);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(store.steeringGeneration(), generation + 1);
        QCOMPARE(hookRuns, 1);

        store.changeConfig([](WibbeltConfig& config) { config.scanIntervalHours = 12; });
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.steeringGeneration(), generation + 2);
        QCOMPARE(hookRuns, 2);

        // The line of a fresh store is "Ready" already, so this report changes nothing. It moves
        // no steering generation either, since the status has no part in the ranking.
        store.reportStatus(lcStore(), QStringLiteral("Ready"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store.steeringGeneration(), generation + 2);
    }

    // A cache built at some generation learns which rows replaceRow() put in since; any other
    // write of a steering input (even one made while a row is replaced) means building anew.
    void replacedRowsAreToldSinceAGeneration()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        FolderCache one, two;
        one.id = QUuid::createUuid();
        one.displayName = QStringLiteral("one");
        two.id = QUuid::createUuid();
        two.displayName = QStringLiteral("two");
        store.setCachedFolders({one, two});
        // Read after the whole write above, which is no replaced row and would make every answer
        // below a nullopt.
        const qint64 built = store.steeringGeneration();
        // An empty set means the cache is up to date. A nullopt, as further down, means that
        // replacing rows is not enough and it has to be built anew.
        QCOMPARE(store.rowsReplacedSince(built), QSet<QUuid>());

        store.cache().replaceRow(one);
        store.cache().replaceRow(two);
        QCOMPARE(store.rowsReplacedSince(built), (QSet<QUuid>{one.id, two.id}));
        // Each replacement moves the generation by one. Seen from the start, both rows are new;
        // seen from one step later, only the second is.
        QCOMPARE(store.rowsReplacedSince(built + 1), QSet<QUuid>{two.id});
        QCOMPARE(store.rowsReplacedSince(store.steeringGeneration() + 1), std::nullopt); // not yet

        // A configuration written while a row is replaced is no replaced row.
        const QMetaObject::Connection during = connect(&store, &WibbeltStore::changed, this, [&store] {
            // Runs inside the signal that replaceRow() raises, so the configuration is written
            // before that call has returned. If this write raises the signal again, the value is 3
            // by then, nothing differs any more and the chain ends.
            store.changeConfig([](WibbeltConfig& config) { config.maxActiveProjects = 3; });
        });
        const qint64 beforeThird = store.steeringGeneration();
        store.cache().replaceRow(one);
        // Must go before the next replacements, or each of them would write the configuration too
        // and the row by row answer below could not come back.
        disconnect(during);
        QCOMPARE(store.rowsReplacedSince(beforeThird), std::nullopt);
        // The older start covers the same configuration write, so it gets no list of rows either,
        // although rows were replaced in that span as well.
        QCOMPARE(store.rowsReplacedSince(built), std::nullopt);

        const qint64 afterConfig = store.steeringGeneration();
        store.cache().replaceRow(two);
        // Only what came after the asked generation counts: a cache built after the configuration
        // write can be mended row by row again.
        QCOMPARE(store.rowsReplacedSince(afterConfig), QSet<QUuid>{two.id});
        // The rows are the same, but a whole write is never told as replaced rows.
        store.setCachedFolders(store.state().cachedFolders);
        QCOMPARE(store.rowsReplacedSince(afterConfig), std::nullopt);
    }

    // A long run of replaced rows (a scan of many projects) keeps telling a cache kept up to date
    // which rows came in since; only a cache from before the rows the log has let go builds anew.
    void aLongRunOfReplacedRowsStaysRowByRow()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        std::vector<FolderCache> rows(3);
        for (FolderCache& row : rows) {
            row.id = QUuid::createUuid();
            row.displayName = row.id.toString();
        }
        store.setCachedFolders(rows);
        const qint64 built = store.steeringGeneration();
        // Asks from just before each replacement, as a cache does that is kept up to date. The
        // answer must stay the one row, however many entries the log has dropped by then.
        for (int n = 0; n < 1000; ++n) {
            const qint64 before = store.steeringGeneration();
            const FolderCache& row = rows[size_t(n % 3)];
            store.cache().replaceRow(row);
            QCOMPARE(store.rowsReplacedSince(before), QSet<QUuid>{row.id});
        }
        const qint64 recent = store.steeringGeneration();
        store.cache().replaceRow(rows[0]);
        store.cache().replaceRow(rows[1]);
        QCOMPARE(store.rowsReplacedSince(recent), (QSet<QUuid>{rows[0].id, rows[1].id}));
        // 1002 replacements lie between this generation and now. The log no longer reaches back
        // that far, and says so instead of giving a set with rows missing.
        QCOMPARE(store.rowsReplacedSince(built), std::nullopt);
    }

    // A change of the project cache names the rows it touched: a replaced row by id and
    // folder, a whole write every row.
    void aProjectChangeNamesItsRows()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        FolderCache one;
        one.id = QUuid::createUuid();
        one.displayName = QStringLiteral("one");
        one.path = QStringLiteral("/w/one");
        QSignalSpy rows(&store, &WibbeltStore::projectsChanged);
        QSignalSpy changed(&store, &WibbeltStore::changed);
        store.setCachedFolders({one});
        QCOMPARE(rows.size(), 1);
        // Taking the signal out empties the spy, so the next count starts at zero.
        QCOMPARE(rows.takeFirst().first().value<ProjectRows>(), ProjectRows::every());

        store.cache().replaceRow(one);
        QCOMPARE(rows.size(), 1);
        const ProjectRows replaced = rows.takeFirst().first().value<ProjectRows>();
        QCOMPARE(replaced, ProjectRows::of(one.id, one.path));
        QVERIFY(replaced.touchesPath(one.path));
        QVERIFY(!replaced.touchesPath(QStringLiteral("/w/two")));
        // One signal for the whole write and one for the replaced row.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(changed.last().first().value<StoreAspects>(), StoreAspects(StoreAspect::Projects));

        // Nothing of the projects written: no word of them.
        store.reportStatus(lcStore(), QStringLiteral("Ready"));
        QCOMPARE(rows.size(), 0);
    }

    // While a scan runs, its rows are told together: at the end of the scan, or once its interval
    // has passed, never once per row.
    void aScansRowsAreToldTogether()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        std::vector<FolderCache> cache;
        for (int index = 0; index < 1000; ++index) {
            FolderCache row;
            row.id = QUuid::createUuid();
            row.displayName = QStringLiteral("p%1").arg(index);
            row.path = QStringLiteral("/w/p%1").arg(index);
            cache.push_back(std::move(row));
        }
        store.setCachedFolders(cache);
        QSignalSpy rows(&store, &WibbeltStore::projectsChanged);
        QSignalSpy changed(&store, &WibbeltStore::changed);
        // From here on the store holds row changes back; the same replacements outside a scan
        // would each be told at once.
        store.set(&StoreState::isScanning, true);
        for (const FolderCache& row : cache) {
            const WibbeltStore::Batch batch(store); // as the scan takes each outcome
            store.set(&StoreState::scanCompleted, store.state().scanCompleted + 1);
            store.cache().replaceRow(row);
        }
        QCOMPARE(rows.size(), 0);
        // The progress may be told for each row, but no such signal may name the projects yet.
        for (const QList<QVariant>& emitted : changed)
            QVERIFY(!emitted.first().value<StoreAspects>().testFlag(StoreAspect::Projects));
        changed.clear();
        // The end of the scan lets the held rows go: all 1000 in one signal, and the Projects area
        // joins the Scan area in the same change.
        store.set(&StoreState::isScanning, false);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().first().value<ProjectRows>().ids.size(), 1000);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().value<StoreAspects>(), StoreAspect::Projects | StoreAspect::Scan);

        // A long scan shows its progress: the rows so far are told once the interval has passed.
        rows.clear();
        store.set(&StoreState::isScanning, true);
        store.cache().replaceRow(cache.front());
        store.cache().replaceRow(cache.back());
        QCOMPARE(rows.size(), 0);
        // Returns with the first signal. The limit of twenty intervals only gives a slow machine
        // time.
        QVERIFY(rows.wait(int(WibbeltStore::projectsIntervalWhileScanning.count()) * 20));
        QCOMPARE(rows.first().first().value<ProjectRows>(),
                 (ProjectRows{false, {cache.front().id, cache.back().id}, {cache.front().path, cache.back().path}}));
        QVERIFY(store.state().isScanning);
        store.set(&StoreState::isScanning, false);
        // The timed signal has emptied the held rows, so the end of the scan must not tell them a
        // second time.
        QCOMPARE(rows.size(), 1); // nothing was left to tell
    }

    void theRankedListIsKeptUntilTheSteeringGenerationMoves()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(QStringLiteral("dev"), {QStringLiteral("one"), QStringLiteral("two")}));
        // The address is kept to show that the second read gives the very same list and not an
        // equal one ranked anew.
        const auto* first = &store.cache().prioritizedProjects();
        QCOMPARE(first->size(), size_t(2));
        QCOMPARE(first->front().parentFolder, QStringLiteral("dev"));
        // A copy, because the entry behind the reference may be overwritten when the list is
        // ranked again.
        const PriorityProject before = first->front();
        QCOMPARE(&store.cache().prioritizedProjects(), first);
        QCOMPARE(store.cache().prioritizedProjects().front(), before);

        // The write moves the steering generation, so the next read ranks again and the nudge
        // raises this project's priority.
        store.changeConfig([&](WibbeltConfig& config) { config.nudgeEngagement.insert(before.path, 4); });
        QVERIFY(store.cache().prioritizedProjects().front().priority > before.priority);
        QCOMPARE(store.cache().watchFolderNames(), QStringList{QStringLiteral("dev")});
    }

    // A decision or a project scanned again replaces one row: the ranked list then holds what a
    // full ranking of the cache gives, also for rows of equal priority (kept in the cache's order).
    void aReplacedRowIsRankedAsAFullRankingRanksIt()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(
            fixture.repositories(QStringLiteral("dev"),
                                 {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
        // Takes a row out of the cache as it is now, changes only its idle days and puts it back
        // under the same id. A row without a record gets an empty one first.
        const auto idle = [&store](std::size_t at, qint64 days) {
            FolderCache row = store.state().cachedFolders.at(at);
            WibbeltData data = row.data.value_or(WibbeltData{});
            data.git.staleDays = days;
            row.data = data;
            store.cache().replaceRow(std::move(row));
        };
        // The order is all that matters here, so the lists are reduced to their ids.
        const auto ids = [](const std::vector<PriorityProject>& list) {
            QList<QUuid> order;
            for (const PriorityProject& project : list)
                order << project.id;
            return order;
        };
        // All four start equal, so at first their order rests on the rule for ties alone.
        for (std::size_t at = 0; at < 4; ++at)
            idle(at, 40);
        QCOMPARE(store.cache().prioritizedProjects().size(), std::size_t(4));
        // Up to the top, back among its equals, down to the bottom, two rows at once.
        const std::vector<std::vector<std::pair<std::size_t, qint64>>> steps{
            {{2, 400}}, {{2, 40}}, {{0, 5}}, {{3, 400}, {1, 400}}, {{0, 40}, {3, 40}}};
        // From 40 days each, row 2 rises with 400 and returns, row 0 drops with 5, and rows 3 and
        // 1 rise together. The last step brings 0 and 3 back to 40 and leaves row 1 alone on top.
        // The list is read after each step, so it is mended from the one before and not just once
        // at the end.
        for (const auto& step : steps) {
            for (const auto& [at, days] : step)
                idle(at, days);
            QCOMPARE(ids(store.cache().prioritizedProjects()),
                     ids(priorityList::prioritized(store.state().cachedFolders, store.state().config)));
        }
    }

    // Many rows replaced before the list is read again, as a scan replaces them: only they are
    // rated again and merged in. The list is what a full ranking of the cache gives, ties kept in
    // the cache's order, and no full ranking ran.
    void manyReplacedRowsAreRankedAsAFullRankingRanksThem_data()
    {
        // The seeds are fixed, so a failing read comes up again with the same rows. Rows are drawn
        // with repetition: 40 draws need not touch all 40 rows.
        QTest::addColumn<int>("rowsPerRead");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("one row") << 1 << 31u;
        QTest::newRow("more than a few rows") << 17 << 32u;
        QTest::newRow("as many rows as the cache holds") << 40 << 33u;
    }
    void manyReplacedRowsAreRankedAsAFullRankingRanksThem()
    {
        QFETCH(int, rowsPerRead);
        QFETCH(quint32, seed);
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        std::vector<FolderCache> rows;
        // The idle days take only five values, 0 to 160, so eight rows share each and ties are
        // common: row 7 gets (7 % 5) * 40 = 80. The padded number keeps the names in the order of
        // the index, p02 before p10.
        for (int i = 0; i < 40; ++i) {
            FolderCache row;
            row.id = QUuid::createUuid();
            row.displayName = QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0'));
            row.path = QStringLiteral("/work/dev/") + row.displayName;
            WibbeltData data;
            data.git.staleDays = (i % 5) * 40;
            row.data = data;
            rows.push_back(row);
        }
        store.setCachedFolders(rows);
        QCOMPARE(store.cache().prioritizedProjects().size(), std::size_t(40));
        // The read above made the first full ranking. From this count on, none may be added.
        const qint64 rankings = store.cache().fullRankings();
        QRandomGenerator random(seed);
        for (int read = 0; read < 12; ++read) {
            for (int k = 0; k < rowsPerRead; ++k) {
                // The same row can be drawn twice before a read; the list must then hold it once,
                // with its last values.
                FolderCache row = store.state().cachedFolders.at(std::size_t(random.bounded(40)));
                row.data->git.staleDays = random.bounded(5) * 40;
                // Data can be reached without a check, as every row was given a record above. The
                // mark is set in about one of four draws and cleared in the others, so a row can
                // lose it again.
                row.data->favorite = random.bounded(4) == 0 ? std::optional<qint64>(5) : std::nullopt;
                store.cache().replaceRow(std::move(row));
            }
            // Ranked outside the store, which does not add to the store's own count of full
            // rankings.
            const std::vector<PriorityProject> full = priorityList::prioritized(store.state().cachedFolders,
                                                                                store.state().config);
            // Compares whole entries and not just their order, so a row at the right place with
            // outdated values fails too.
            QVERIFY2(store.cache().prioritizedProjects() == full, qPrintable(QStringLiteral("read %1").arg(read)));
        }
        QCOMPARE(store.cache().fullRankings(), rankings);
    }

    // A project added between two reads moves the places of the rows after it: the rows rated
    // again afterwards still go where a full ranking puts them, ties in the cache's new order.
    void rowsRatedAfterANewProjectKeepTheCacheOrder_data()
    {
        // Among p00 to p39 the three names land at place 0, at place 18 right after p17, and at
        // place 40. The rows behind the new one all move by one: p18 goes from 18 to 19 in the
        // second case.
        QTest::addColumn<QString>("newName");
        QTest::newRow("sorted first") << QStringLiteral("a-new");
        QTest::newRow("sorted among the others") << QStringLiteral("p17-new");
        QTest::newRow("sorted last") << QStringLiteral("z-new");
    }
    void rowsRatedAfterANewProjectKeepTheCacheOrder()
    {
        QFETCH(QString, newName);
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const auto project = [](const QString& name, qint64 staleDays) {
            FolderCache row;
            row.id = QUuid::createUuid();
            row.displayName = name;
            row.path = QStringLiteral("/work/dev/") + name;
            WibbeltData data;
            data.git.staleDays = staleDays;
            row.data = data;
            return row;
        };
        std::vector<FolderCache> rows;
        // Idle days alternate between 0 and 40, which makes two groups of twenty equal rows. Only
        // the cache's order decides within a group.
        for (int i = 0; i < 40; ++i)
            rows.push_back(project(QStringLiteral("p%1").arg(i, 2, 10, QLatin1Char('0')), (i % 2) * 40));
        store.setCachedFolders(rows);
        const auto replaceAt = [&store](std::size_t at, qint64 staleDays) {
            FolderCache row = store.state().cachedFolders.at(at);
            row.data->git.staleDays = staleDays;
            store.cache().replaceRow(std::move(row));
        };
        const auto rankedAsAWhole = [&store] {
            return store.cache().prioritizedProjects()
                == priorityList::prioritized(store.state().cachedFolders, store.state().config);
        };
        QVERIFY(rankedAsAWhole());
        // Row 5 had 40 days and now joins the group with 0. This way the list has been mended once
        // before the new project arrives.
        replaceAt(5, 0);
        QVERIFY(rankedAsAWhole());
        // The id is not in the cache yet, so the call adds a row in its sorted place instead of
        // replacing one. The cache holds 41 rows from here, which makes index 40 valid below.
        store.cache().replaceRow(project(newName, 40));
        QVERIFY(rankedAsAWhole());
        for (std::size_t at : {std::size_t(0), std::size_t(20), std::size_t(39), std::size_t(40)}) {
            // Swaps the two values: 40 - 0 = 40 and 40 - 40 = 0. Each chosen row thus leaves its
            // group and has to find its place among the ties of the other.
            replaceAt(at, 40 - store.state().cachedFolders.at(at).data->git.staleDays.value_or(0));
            QVERIFY2(rankedAsAWhole(), qPrintable(QStringLiteral("row %1 rated again").arg(at)));
        }
    }

    // Follows a watch folder through adding, switching off and on, and removing. The saved
    // configuration is loaded again along the way, so a change that reached only the memory would
    // fail.
    void watchFolders()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        const QString dev = fixture.repositories(QStringLiteral("dev"),
                                                 {QStringLiteral("alpha"), QStringLiteral("Beta")});
        fixture.await(store.folders().addFolder(dev));
        fixture.await(store.folders().addFolder(dev));
        // Awaiting addFolder() does not cover the triage that follows it. Without settling, the
        // status line checked below might not be written yet.
        QVERIFY(fixture.settle());
        QCOMPARE(store.state().config.watchedFolders.size(), size_t(1));
        QCOMPARE(WibbeltConfig::load().watchedFolders, store.state().config.watchedFolders);
        QCOMPARE(test::displayNames(store.state().cachedFolders),
                 (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta")}));
        // The triage after adding found no provider.
        QCOMPARE(store.state().statusLine(), QStringLiteral("⚠️ No AI provider"));

        // With the slash at the end the path counts as an entry of its own, unlike the exact
        // repetition above.
        fixture.await(store.folders().addFolder(dev + QLatin1Char('/')));
        QVERIFY(fixture.settle());
        QCOMPARE(store.state().config.watchedFolders.size(), size_t(2));

        // Folders are removed by their places in the list, while toggleFolder() takes an id.
        // Removing the second entry leaves the projects, which the first one still covers.
        fixture.await(store.folders().removeFolder({1}));
        QCOMPARE(store.state().config.watchedFolders.size(), size_t(1));
        QCOMPARE(store.state().cachedFolders.size(), size_t(2));
        // Switched off: its projects leave the lists at once, and come back when it is on again.
        fixture.await(store.folders().toggleFolder(store.state().config.watchedFolders.front().id));
        QVERIFY(!store.state().config.watchedFolders.front().enabled);
        QVERIFY(!WibbeltConfig::load().watchedFolders.front().enabled);
        QVERIFY(store.state().discoveredProjects.empty());
        QVERIFY(store.state().cachedFolders.empty());
        fixture.await(store.folders().toggleFolder(store.state().config.watchedFolders.front().id));
        QCOMPARE(test::displayNames(store.state().cachedFolders),
                 (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta")}));
        // Removed: the same.
        fixture.await(store.folders().removeFolder({0}));
        QVERIFY(store.state().config.watchedFolders.empty());
        QVERIFY(WibbeltConfig::load().watchedFolders.empty());
        QVERIFY(store.state().cachedFolders.empty());
    }

    // The record is written to the file without the store's knowledge, and the new name is given
    // only to a copy of the project. Both can reach the cache through refreshOne() alone.
    void refreshingOneProjectReadsItsRecordAndKeepsItsPlace()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(QStringLiteral("dev"), {QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(store.cache().pendingTriageCount(), qint64(2));
        auto project = store.state().discoveredProjects.front();
        WibbeltData record = ProjectScanner::newRecord(project.path);
        record.scoring.overallGemScore = 70;
        test::writeFile(ProjectScanner::recordPath(project.path), json::compact(record.toJson()));
        project.name = QStringLiteral("zz renamed");
        fixture.await(store.cache().refreshOne(project));
        // The renamed row stays first, although its new name would sort last.
        QCOMPARE(test::displayNames(store.state().cachedFolders),
                 (QStringList{QStringLiteral("zz renamed"), QStringLiteral("b")}));
        QCOMPARE(store.state().cachedFolders.front().gemScore(), std::optional<qint64>(70));
        // One of the two waiting projects now has a score, so the count drops from 2 to 1.
        QCOMPARE(store.cache().pendingTriageCount(), qint64(1));
        // The limit is inclusive: a score of 70 counts at 70 and no longer at 71.
        QCOMPARE(store.cache().pendingDeepCount(70), qint64(1));
        QCOMPARE(store.cache().pendingDeepCount(71), qint64(0));
    }

    void staleProjectsAreThoseWithoutAFreshStamp()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(QStringLiteral("dev"),
                                           {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // A copy, so the comparisons below do not depend on what the refresh does to the store's
        // own list.
        const auto projects = store.state().discoveredProjects;
        // b gets a rating and a fresh stamp of the fast stage.
        store.scanner()->updateScoring(projects[1], WibbeltScore{50, {}, {}, {}, {}, {}, {}});
        // The rating and the stamp are two separate writes to the record.
        store.scanner()->recordTier(ScanTier::Fast, projects[1]);
        fixture.await(store.cache().refreshCache());
        std::vector<WibbeltStore::DiscoveredProject> stale;
        // The lambda is a coroutine that reaches its captures through the closure. It is kept in a
        // variable so that the closure outlives the awaited task.
        auto check = [&]() -> QCoro::Task<> { stale = co_await store.cache().staleProjects(projects, ScanTier::Fast); };
        fixture.await(check());
        // Only the stamped project drops out; the others keep the order in which they were passed
        // in.
        QCOMPARE(stale, (std::vector{projects[0], projects[2]}));

        // A new commit makes the stamp outdated. The cache is not refreshed in between, so the
        // answer must come from the repository as it is now.
        test::GitRepo::existing(projects[1].path)
            .commit(QStringLiteral("new.txt"), "x", QStringLiteral("More"), QString());
        fixture.await(check());
        QCOMPARE(stale, projects);
    }

    // A full refresh holds what the record files say. One that finds nothing new tells no view
    // and leaves the steering rows as they are; a row written while the files were read is no
    // reason to keep the cache as it was.
    void aFullRefreshHoldsWhatTheFilesSay_data()
    {
        // The first function changes the files before the refresh, the second writes to the store
        // once the refresh has begun. The scores are those expected in the order of the rows, and
        // the last column says whether views and steering generation may notice anything.
        QTest::addColumn<Write>("onDisk");
        QTest::addColumn<Write>("meanwhile"); // while the files are read
        QTest::addColumn<QList<int>>("scores"); // -1: no record
        QTest::addColumn<bool>("told");
        // The functions below capture this by value, since they run after this method has
        // returned.
        const auto recordOf = [](WibbeltStore& store, std::size_t at) {
            return ProjectScanner::recordPath(store.state().discoveredProjects.at(at).path);
        };
        const Write none = [](WibbeltStore&) {};
        QTest::newRow("nothing new") << none << none << QList<int>{10, 20, 30} << false;
        QTest::newRow("one record rated anew") << Write([recordOf](WibbeltStore& store) {
            // The record can be taken without a check: the test has written a score for each
            // project before this runs.
            WibbeltData record = *StoreFixture::record(store.state().discoveredProjects.at(1).path);
            record.scoring.overallGemScore = 70;
            test::writeFile(recordOf(store, 1), json::compact(record.toJson()));
        }) << none << QList<int>{10, 70, 30} << true;
        QTest::newRow("a record removed")
            << Write([recordOf](WibbeltStore& store) { QVERIFY(QFile::remove(recordOf(store, 2))); }) << none
            << QList<int>{10, 20, -1} << true;
        // A file cut off in the middle counts as no record, just like a removed one.
        QTest::newRow("a record damaged")
            << Write([recordOf](WibbeltStore& store) { test::writeFile(recordOf(store, 0), "{\"wibbeltVersion\": "); })
            << none << QList<int>{-1, 20, 30} << true;
        // No score changes here, yet the row differs: the record carries the unknown member along,
        // and the cache must hold it as the file does.
        QTest::newRow("a member only the file keeps") << Write([recordOf](WibbeltStore& store) {
            QJsonObject record = StoreFixture::record(store.state().discoveredProjects.at(1).path)->toJson();
            record.insert(QStringLiteral("laterMember"), 1);
            test::writeFile(recordOf(store, 1), json::compact(record));
        }) << none << QList<int>{10, 20, 30} << true;
        // The files say what the cache held before, but the cache has been emptied in the
        // meantime. Judged by its state at the start, the refresh would find nothing new and leave
        // it empty.
        QTest::newRow("the cache written meanwhile")
            << none << Write([](WibbeltStore& store) { store.setCachedFolders({}); }) << QList<int>{10, 20, 30} << true;
    }
    void aFullRefreshHoldsWhatTheFilesSay()
    {
        QFETCH(Write, onDisk);
        QFETCH(Write, meanwhile);
        QFETCH(QList<int>, scores);
        QFETCH(bool, told);
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(QStringLiteral("dev"),
                                           {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // Lets work that may still be running end, so it raises no signal while the test counts
        // them.
        QVERIFY(fixture.settle());
        for (std::size_t at = 0; at < 3; ++at)
            store.scanner()->updateScoring(store.state().discoveredProjects.at(at),
                                           WibbeltScore{qint64(10 * (at + 1)), {}, {}, {}, {}, {}, {}});
        // Brings the cache level with the scores just written to the files. Otherwise the row with
        // nothing new would find them as news.
        fixture.await(store.cache().refreshCache());
        onDisk(store);
        QSignalSpy rows(&store, &WibbeltStore::projectsChanged);
        const qint64 generation = store.steeringGeneration();

        // The task starts at once and runs until it first has to wait. Not awaiting it here leaves
        // a gap in which the next line can write to the store.
        QCoro::Task<> refresh = store.cache().refreshCache();
        meanwhile(store);
        fixture.await(std::move(refresh));

        QCOMPARE(test::displayNames(store.state().cachedFolders),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        QList<int> cached;
        for (const FolderCache& row : store.state().cachedFolders) {
            cached << int(row.gemScore().value_or(-1));
            const std::optional<WibbeltData> onFile = StoreFixture::record(row.path);
            // A row without a readable record must hold no data at all, not an empty record.
            QCOMPARE(row.data.has_value(), onFile.has_value());
            // Compares the whole JSON, so members that no field stands for are covered as well.
            if (onFile)
                QCOMPARE(row.data->toJson(), onFile->toJson());
        }
        QCOMPARE(cached, scores);
        QCOMPARE(!rows.isEmpty(), told);
        // The generation moves exactly when views are told, so a refresh without news leaves the
        // ranked list valid.
        QCOMPARE(store.steeringGeneration() != generation, told);
    }

    // The store owns its slices and finds them by their type, one of each here. They are destroyed
    // in reverse order, so a slice may rely on those attached before it until its own end.
    void slicesAreFoundByTypeAndLeaveBeforeTheStore()
    {
        departures.clear();
        {
            // Lives in a scope of its own, because the slices must be gone before their notes are
            // read.
            StoreFixture fixture;
            WibbeltStore& store = fixture.store();
            // Searching gives null for a type that is not attached.
            QVERIFY(!store.findSlice<FirstSlice>());
            FirstSlice& first = store.attach<FirstSlice>(QStringLiteral("first"));
            QCOMPARE(&store.slice<FirstSlice>(), &first);
            QCOMPARE(store.slice<FirstSlice>().m_name, QStringLiteral("first"));
            QVERIFY(!store.findSlice<SecondSlice>());
            SecondSlice& second = store.attachOnce<SecondSlice>();
            QCOMPARE(&store.slice<SecondSlice>(), &second);
            QCOMPARE(&store.attachOnce<SecondSlice>(), &second); // assembling again keeps it
            QCOMPARE(&store.slice<FirstSlice>(), &first);
            // A last, recognisable line: the destructors must still find it in the state.
            store.reportStatus(lcStore(), QStringLiteral("closing"));
        }
        // Last attached leaves first, and both still read the store's state.
        QCOMPARE(departures, (QStringList{QStringLiteral("second:closing"), QStringLiteral("first:closing")}));
    }

    void selection()
    {
        StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        fixture.watch(fixture.repositories(QStringLiteral("dev"), {QStringLiteral("a"), QStringLiteral("b")}));
        // With nothing ticked, all projects count as selected.
        QCOMPARE(store.folders().selectedProjects(), store.state().discoveredProjects);
        const auto second = store.state().discoveredProjects[1];
        store.folders().toggleSelection(second.id);
        const QUuid gone = QUuid::createUuid();
        store.folders().toggleSelection(gone); // no such project: ignored
        QCOMPARE(store.folders().selectedProjects(), std::vector{second});
        // Both ticks are taken back, the one for the unknown project too, so the set is empty
        // again whether or not that id was kept. An empty set stands for all projects, hence two.
        store.folders().toggleSelection(second.id);
        store.folders().toggleSelection(gone);
        QCOMPARE(store.folders().selectedProjects().size(), size_t(2));
    }
};

TAVRIN_TEST(WibbeltStoreTest)
#include "WibbeltStoreTest.moc"
