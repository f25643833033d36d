/*
 * Exercises moving projects to the Trash, from the decision about a single project up to whole
 * runs against temporary repositories, a fake gh and a fake Docker engine. The smaller cases call
 * the checking, reading and summary code directly, while the run cases build a StoreFixture,
 * attach a TrashStore and hold its TrashBalance against the disk, the config counter and the
 * recorded gh calls. In those runs the gh answers are registered before the stores are built, and
 * the projects are scanned and the cache refreshed before the store is asked for its items. What
 * the tests share is the Trash folder under XDG_DATA_HOME, so each one has to leave it in a state
 * the next can start from.
 */
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/Lifecycle/CleanupStore.h"
#include "Tavrin/Lifecycle/OwnForkCheck.h"
#include "Tavrin/Lifecycle/TrashStore.h"
#include "Tavrin/Store/ProjectCache.h"
#include "tests/support/FakeDockerEngine.h"
#include "tests/support/FakeGh.h"
#include "tests/support/GitRepo.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using test::StoreFixture;

// Lets the optional be used as a test data column. An empty optional means that git gave no
// answer, which the check treats quite differently from a LocalWork full of zeros.
Q_DECLARE_METATYPE(std::optional<tavrin::SteeringEngine::LocalWork>)

namespace {

// Relies on XDG_DATA_HOME being set by the test environment: an empty value would give the path
// /Trash, and init removes whatever folder this returns.
QString trashFolder()
{
    return QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/Trash";
}

// The defaults describe an item that nothing but its verdict can hold back: not frozen, no fork,
// the user's own. Each call draws a fresh id, and as name and path are the same for all items, the
// id is the way to tell two of them apart.
TrashItem item(std::optional<PortfolioDecision::Verdict> verdict, bool frozen = false, bool fork = false,
               RepoOrigin origin = RepoOrigin::OwnPersonal)
{
    return {QUuid::createUuid(), "p", "/p", verdict, frozen, fork, origin, std::nullopt};
}

// Takes the jq filter from OwnForkCheck itself, so the expected command line follows along when
// the filter changes.
QStringList facts(const QString& slug)
{
    return {"api", QString("repos/" + slug), "--jq", OwnForkCheck::factsFilter()};
}

// Holds only the start of the command, without the query text, and is therefore registered with
// answerPrefix. The slug is split at its first slash: "me/p00" gives owner=me and name=p00.
QStringList openWork(const QString& slug)
{
    return {"api", "graphql",
            "-f",  QString("owner=" + slug.section('/', 0, 0)),
            "-f",  QString("name=" + slug.section('/', 1))};
}

// The user "me" with one project p00 whose remote is github.com/me/p00, scanned and cached;
// the watch folder.
QString ownProjectOnGitHub(StoreFixture& stores)
{
    // The same name as the owner in the remote address set below, which is what makes p00 the
    // user's own project.
    stores.store().changeConfig([](WibbeltConfig& config) { config.githubUsername = "me"; });
    const QString watch = stores.repositories("watch", {"p00"});
    test::GitRepo repo = test::GitRepo::existing(watch + "/p00");
    // The push goes to a local bare repository and sets the remote-tracking refs. Changing the
    // address afterwards leaves those refs alone, so the commits still count as pushed although
    // the remote now names GitHub.
    repo.pushToBareOrigin();
    repo.git({"remote", "set-url", "origin", "https://github.com/me/p00"});
    stores.watch(watch);
    // front() needs a discovered project, so the watch folder has to be set first. The refresh
    // comes last so that the cache holds what the scan found.
    stores.store().scanner()->scan(stores.store().state().discoveredProjects.front());
    stores.await(stores.store().cache().refreshCache());
    return watch;
}

// Both totals are zero, so GitHub adds no blocker and a project is held back by its local state
// alone.
const QString nothingOpen = R"({"pullRequests":{"totalCount":0,"nodes":[]},"issues":{"totalCount":0,"nodes":[]}})";

} // namespace

class TrashTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row. It clears a folder only:
    // where a plain file stands at that path, QDir finds no directory and does nothing, which is
    // why the tests that put a file there delete it themselves at their end.
    void init() { QDir(trashFolder()).removeRecursively(); }

    // The rows fix the order of precedence: watch folder, open sessions, a git that gave no
    // reading, then open work. The first three end the check with a single reason and no tick;
    // open work on GitHub and in the folder is joined into one text, and the user may override it
    // with a tick.
    void blocker_data()
    {
        QTest::addColumn<std::optional<SteeringEngine::LocalWork>>("work");
        QTest::addColumn<bool>("watch");
        QTest::addColumn<QStringList>("sessions");
        QTest::addColumn<QString>("github"); // empty: none
        QTest::addColumn<QString>("blocker"); // empty: none
        QTest::addColumn<bool>("canTick");
        QTest::addColumn<QString>("gitCouldNotRun"); // empty: git ran
        const std::optional<SteeringEngine::LocalWork> clean = SteeringEngine::LocalWork{};
        // A changed file and an open session are present as well, yet only the watch folder is
        // named.
        QTest::newRow("watch folder first")
            << std::optional(SteeringEngine::LocalWork{1, 0, 0, 0}) << true << QStringList{"claude"} << ""
            << "it’s a watch folder" << false << "";
        // The GitHub text "x" must not show up in the result, as an open session ends the check
        // before open work is listed.
        QTest::newRow("open sessions") << clean << false << QStringList{"claude", "codex"} << "x"
                                       << "claude, codex is open here" << false << "";
        QTest::newRow("git did not answer")
            << std::optional<SteeringEngine::LocalWork>() << false << QStringList{} << ""
            << "Git didn’t answer, so nothing is proven" << false << "";
        // The launcher's own reason replaces the general "didn’t answer" text. The open pull
        // request is dropped too, since naming it would suggest that a tick could settle the
        // matter.
        QTest::newRow("git could not run")
            << std::optional<SteeringEngine::LocalWork>() << false << QStringList{} << "1 open pull request"
            << "git could not run in /p (too many drivers), so nothing is proven" << false
            << "git could not run in /p (too many drivers)";
        QTest::newRow("open sessions before git")
            << std::optional<SteeringEngine::LocalWork>() << false << QStringList{"claude"} << ""
            << "claude is open here" << false << "git could not run in /p (too many drivers)";
        QTest::newRow("two stashes") << std::optional(SteeringEngine::LocalWork{0, 0, 2, 0}) << false << QStringList{}
                                     << ""
                                     << "2 stashes" << true << "";
        // The text does not follow the order of the fields: in {1, 2, 1, 1} the first number is
        // the changed files and the second the unpushed commits, but the commits are named first.
        // GitHub's part leads.
        QTest::newRow("GitHub then local work")
            << std::optional(SteeringEngine::LocalWork{1, 2, 1, 1}) << false << QStringList{} << "1 open pull request"
            << "1 open pull request, 2 unpushed commits, 1 changed file, 1 stash, 1 local secret or database file"
            << true << "";
        // A failed question to GitHub blocks but can be ticked, unlike a failed git reading, which
        // leaves the state of the folder itself unproven.
        QTest::newRow("GitHub not asked") << clean << false << QStringList{} << "couldn’t ask GitHub what’s open"
                                          << "couldn’t ask GitHub what’s open" << true << "";
        // No tick is offered here either: a tick exists to override a blocker, and there is none.
        QTest::newRow("clean") << clean << false << QStringList{} << ""
                               << "" << false << "";
    }
    void blocker()
    {
        QFETCH(std::optional<SteeringEngine::LocalWork>, work);
        QFETCH(bool, watch);
        QFETCH(QStringList, sessions);
        QFETCH(QString, github);
        QFETCH(QString, blocker);
        QFETCH(bool, canTick);
        QFETCH(QString, gitCouldNotRun);
        // An empty column text becomes an empty optional, so "nothing open on GitHub" reaches the
        // check as no value and not as a blank reason.
        const auto check = TrashCheck::of(item(PortfolioDecision::Verdict::Stopp), {work, gitCouldNotRun}, watch,
                                          sessions, github.isEmpty() ? std::nullopt : std::optional(github));
        QCOMPARE(check.blocker.value_or(QString()), blocker);
        QCOMPARE(check.canTick, canTick);
    }

    void readyToTrashKeepsOnlyOwnStops()
    {
        using V = PortfolioDecision::Verdict;
        // The first three items each break one condition (frozen, fork, foreign origin) with the
        // right verdict, the next four carry another verdict or none. Only the last passes, which
        // also shows that a project with a purely local origin qualifies.
        const std::vector<TrashItem> items{item(V::Stopp, true),
                                           item(V::Stopp, false, true),
                                           item(V::Stopp, false, false, RepoOrigin::Foreign),
                                           item(std::nullopt),
                                           item(V::Park),
                                           item(V::Merge),
                                           item(V::Weiter),
                                           item(V::Stopp, false, false, RepoOrigin::Local)};
        const auto ready = TrashItem::readyToTrash(items);
        QCOMPARE(ready.size(), std::size_t(1));
        QCOMPARE(ready.front().id, items.back().id);
    }

    void balanceSummary()
    {
        QCOMPARE(TrashBalance{}.summary(), QString("0 in the Trash"));
        // The lists are, in order: moved, archived, failed on GitHub, not moved, changed since the
        // list. The first part is printed even at zero, the others only when they hold something.
        // Here a and b also stand among the moved ones, because the GitHub step concerns projects
        // already in the Trash.
        const TrashBalance balance{{"a", "b", "c"}, {"b"}, {"a"}, {"d"}, {"e", "f"}};
        QCOMPARE(balance.summary(),
                 QString("3 in the Trash · 1 archived on GitHub · 1 failed on GitHub: a · 1 not "
                         "moved: d · 2 changed since the list and stayed: e, f"));
    }

    void onlyTheRootRecordFileIsNotWork()
    {
        // Three status entries give 2: the record file in the root is skipped, while a file of the
        // same name in sub/ counts like any other untracked file.
        QCOMPARE(LocalWorkReader::changedEntries("?? .wibbelt\n M src/a.cpp\n?? sub/.wibbelt\n"), 2);
        QCOMPARE(LocalWorkReader::changedEntries(""), 0);
    }

    // Own clean project, a stashed one (not ticked), someone else's fork, a folder without git.
    // The trash check reads uncommitted work inside submodules as plain git counts it (one entry
    // each), and runs nothing a submodule's own configuration names.
    void submoduleWorkBlocksTheTrash()
    {
        QTemporaryDir root;
        const test::HostileRepos repos(root.path(), root.path() + QStringLiteral("/markers"));
        const std::optional<SteeringEngine::LocalWork> work = LocalWorkReader::read(repos.withSubmodules()).work;
        QVERIFY(work);
        // Each submodule counts once, however much has changed inside it, so the expected number
        // comes from the list of names and not from a fixed figure.
        QCOMPARE(work->uncommitted, qint64(test::HostileRepos::submoduleNames().size()));
        // Has to come after the read, since an empty list proves something only once the reader
        // has been through the submodules.
        QCOMPARE(repos.ran(), QStringList{});
    }

    // A project git cannot run in (more filter drivers than the listing takes) is never read as
    // clean: the trash check holds it, with no tick to override, and says why in the launcher's words.
    void gitThatCannotRunHoldsTheTrash()
    {
        test::GitRepo repo;
        // One commit plus an untracked file: the tree has work in it, so a reading of "clean"
        // would be plainly wrong and not just unproven.
        repo.commit("a.txt", "a", "first");
        test::writeFile(repo.file("b.txt"), "changed");
        test::HostileRepos::overfillDriverListing(repo.path());
        const LocalWorkReading reading = LocalWorkReader::read(repo.path());
        QVERIFY(!reading.work);
        // Only the start is compared, up to the opening bracket. The reason inside the brackets is
        // taken over from this reading when the blocker is compared further down.
        QVERIFY2(reading.gitCouldNotRun.startsWith("git could not run in " + repo.path() + " ("),
                 qPrintable(reading.gitCouldNotRun));

        StoreFixture stores;
        TrashStore& trash = stores.store().attach<TrashStore>();
        const std::vector<TrashItem> items{{QUuid::createUuid(), "p", repo.path(), PortfolioDecision::Verdict::Stopp}};
        std::vector<TrashCheck> checks;
        // The coroutine reaches its captures through the lambda object, so the call and the await
        // stand in one expression: the temporary lambda then lives until the coroutine has
        // finished. Storing the task and awaiting it in a later statement would break that.
        stores.await([&]() -> QCoro::Task<> { checks = co_await trash.trashChecks(items); }());
        QCOMPARE(checks.size(), std::size_t(1));
        QCOMPARE(checks.front().blocker.value_or(QString()),
                 QString(reading.gitCouldNotRun + ", so nothing is proven"));
        QVERIFY(!checks.front().canTick);
    }

    // Four projects with four fates: p00 is clean and confirmed, p01 has a stash, p02 is clean but
    // its repository is not confirmed, p03 has no git. They are checked once for the list and then
    // handed to the run, which decides again for itself.
    void trashRunChecksEachProjectAfresh()
    {
        test::FakeGh gh;
        gh.answer(facts("me/p00"), "false\tme\t\tmain\t\n");
        gh.answer(facts("me/p02"), "true\tother\tup/p02\tmain\tmain\n"); // not confirmed as the user's
        gh.answerPrefix(openWork("me/p00"), nothingOpen);
        gh.answerPrefix(openWork("me/p02"), nothingOpen);
        // Any archive command would succeed here, so the proof of which repositories were archived
        // rests on the recorded calls.
        gh.answerPrefix({"repo", "archive"}, "");
        StoreFixture stores;
        stores.store().changeConfig([](WibbeltConfig& config) { config.githubUsername = "me"; });
        const QString watch = stores.repositories("watch", {"p00", "p01", "p02"});
        QDir().mkpath(watch + "/p03");
        for (const QString& name : {QString("p00"), QString("p02")}) {
            test::GitRepo repo = test::GitRepo::existing(watch + "/" + name);
            repo.pushToBareOrigin();
            // The SSH form of the address, where the other run tests use https. Both have to lead
            // to the same slug, me/p00, for the registered answers to fit.
            repo.git({"remote", "set-url", "origin", "git@github.com:me/" + name + ".git"});
        }
        // p01 keeps its local bare remote and so needs no gh answers.
        test::GitRepo stashed = test::GitRepo::existing(watch + "/p01");
        stashed.pushToBareOrigin();
        // The stash takes the change back out of the working tree, so the folder shows exactly one
        // stash and no changed file.
        test::writeFile(watch + "/p01/README.md", "changed");
        stashed.git({"stash"});
        stores.watch(watch);
        for (const auto& project : stores.store().state().discoveredProjects)
            stores.store().scanner()->scan(project);
        stores.await(stores.store().cache().refreshCache());

        TrashStore& trash = stores.store().attach<TrashStore>();
        std::vector<TrashItem> items = trash.items();
        // A folder discovery does not list (no git in it) may still be handed in by a caller.
        items.push_back({QUuid::createUuid(), "p03", watch + "/p03", PortfolioDecision::Verdict::Stopp});
        std::vector<TrashCheck> checks;
        stores.await([&]() -> QCoro::Task<> { checks = co_await trash.trashChecks(items); }());
        // One string for each check: "-" stands for no blocker and a trailing "+" for a tick being
        // possible, so "p01=1 stash+" is blocked but can be overridden.
        QStringList blockers;
        for (const TrashCheck& check : checks)
            blockers << check.item.name + "=" + check.blocker.value_or("-") + (check.canTick ? "+" : "");
        QCOMPARE(blockers,
                 (QStringList{"p00=-", "p01=1 stash+", "p02=-", "p03=Git didn’t answer, so nothing is proven"}));

        // Read before the run, so that the later comparison measures the increase and does not
        // depend on where the counter started.
        const qint64 deletedBefore = stores.store().state().config.deletedProjects;
        TrashBalance balance;
        // A tick never takes along a folder that git cannot vouch for.
        const QSet<QUuid> ticked{items[3].id};
        stores.await([&]() -> QCoro::Task<> { balance = co_await trash.trash(items, ticked); }());
        // p02 is moved but appears in neither GitHub list: leaving an unconfirmed repository alone
        // is not a failure. p01 stays because it was not ticked, p03 although it was.
        QCOMPARE(balance, (TrashBalance{{"p00", "p02"}, {"p00"}, {}, {}, {"p01", "p03"}}));
        QCOMPARE(stores.store().state().statusLine(),
                 QString("2 in the Trash · 1 archived on GitHub · 2 changed since the list and stayed: p01, p03"));
        // Comparing the whole list also rules out a call for p02. The --yes keeps gh from waiting
        // for a confirmation.
        QCOMPARE(gh.callsStartingWith({"repo", "archive"}),
                 (QList<QStringList>{{"repo", "archive", "me/p00", "--yes"}}));
        for (const QString& name : {QString("p00"), QString("p02")}) {
            QVERIFY(!QFileInfo::exists(watch + "/" + name));
            // The Trash keeps contents under files/ and a matching record under info/. The plain
            // names can be expected because init emptied the folder beforehand.
            QVERIFY(QFileInfo::exists(trashFolder() + "/files/" + name + "/README.md"));
            QVERIFY(test::readFile(trashFolder() + "/info/" + name + ".trashinfo").contains("DeletionDate="));
        }
        QVERIFY(QFileInfo::exists(watch + "/p01/README.md"));
        // Only the two moved folders count, not the two that stayed.
        QCOMPARE(stores.store().state().config.deletedProjects, deletedBefore + 2);
    }

    // The run archives a repository on GitHub only when GitHub confirms now that it is the
    // user's own and no fork; when GitHub cannot tell, the folder still goes to the Trash and
    // the repository is left as it is.
    void trashLeavesAnUnconfirmedRepositoryAlone_data()
    {
        QTest::addColumn<QString>("answer"); // GitHub's answer about the repository; empty: none
        QTest::addColumn<int>("exit");
        // The three rows fail at different stages: no answer at all, a successful exit with
        // unreadable text, and a readable answer that names another owner. Exit status 0 alone
        // must therefore not count as a confirmation.
        QTest::newRow("GitHub does not answer") << "" << 1;
        QTest::newRow("an answer that cannot be read") << "not facts at all" << 0;
        QTest::newRow("a fork of someone else's") << "true\tother\tup/p00\tmain\tmain\n" << 0;
    }
    void trashLeavesAnUnconfirmedRepositoryAlone()
    {
        QFETCH(QString, answer);
        QFETCH(int, exit);
        test::FakeGh gh;
        gh.answer(facts("me/p00"), answer, exit, "HTTP 502");
        // The question about open work is answered normally, so p00 has no blocker and the missing
        // confirmation is the only thing that differs from a full run.
        gh.answerPrefix(openWork("me/p00"), nothingOpen);
        gh.answerPrefix({"repo", "archive"}, "");
        StoreFixture stores;
        const QString watch = ownProjectOnGitHub(stores);

        TrashStore& trash = stores.store().attach<TrashStore>();
        TrashBalance balance;
        const QSet<QUuid> none;
        stores.await([&]() -> QCoro::Task<> { balance = co_await trash.trash(trash.items(), none); }());
        // Only the first list is filled. The skipped archive is not reported as failed on GitHub.
        QCOMPARE(balance, (TrashBalance{{"p00"}, {}, {}, {}, {}}));
        QVERIFY(gh.callsStartingWith({"repo", "archive"}).isEmpty());
        QVERIFY(!QFileInfo::exists(watch + "/p00"));
        QDir(trashFolder()).removeRecursively();
    }

    // What a trashed project still holds outside its folder is read before the folder moves:
    // its containers go with it, the volumes (data) and its cloud traces wait on the clean-up
    // list. A move that fails records nothing and leaves the containers running.
    void trashRecordsWhatIsLeftOutside_data()
    {
        QTest::addColumn<bool>("trashBroken");
        QTest::addColumn<QStringList>("containers");
        QTest::addColumn<QStringList>("recorded");
        // The order matters: the ids are compared as a list, and the Docker trace is later taken
        // from the back.
        QTest::newRow("moved") << false << QStringList{} << QStringList{"Fly.io·p00-api", "Docker·p00"};
        QTest::newRow("move failed") << true << QStringList{"p00-web-1"} << QStringList{};
    }
    void trashRecordsWhatIsLeftOutside()
    {
        QFETCH(bool, trashBroken);
        QFETCH(QStringList, containers);
        QFETCH(QStringList, recorded);
        test::FakeGh gh;
        gh.answer(facts("me/p00"), "false\tme\t\tmain\t\n");
        gh.answerPrefix(openWork("me/p00"), nothingOpen);
        gh.answerPrefix({"repo", "archive"}, "");
        StoreFixture stores;
        QTemporaryDir support;
        // The list lives in a folder of its own, so the test can load the file again and see what
        // was really written.
        const QString listFile = support.filePath(QStringLiteral("cleanup.json"));
        const CleanupStore& cleanup = stores.store().attach<CleanupStore>(listFile);
        const QString watch = ownProjectOnGitHub(stores);
        const QString path = watch + "/p00";
        const test::GitRepo repo = test::GitRepo::existing(path);
        // These two files give the project its traces outside the folder. They are committed after
        // the helper has scanned, hence the second scan and refresh further down.
        repo.commit("compose.yaml", "services: {}\n", "compose");
        repo.commit("fly.toml", "app = \"p00-api\"\n", "fly");
        // Counted as pushed: the remote now stands on GitHub, which the test does not reach.
        const QString branch = QString::fromUtf8(repo.git({"rev-parse", "--abbrev-ref", "HEAD"})).trimmed();
        // Without this the two commits above would count as unpushed and block p00, and as nothing
        // is ticked, it would never be moved.
        repo.git({"update-ref", "refs/remotes/origin/" + branch, "HEAD"});
        stores.store().scanner()->scan(stores.store().state().discoveredProjects.front());
        stores.await(stores.store().cache().refreshCache());
        test::FakeDockerEngine docker;
        // The container is tied to the project by its folder path, the volume only by the Compose
        // project label.
        docker.addComposeContainer("p00-web-1", "p00", path);
        docker.addVolume("p00_db", "com.docker.compose.project", "p00");
        if (trashBroken)
            test::writeFile(trashFolder(), "not a folder");

        TrashStore& trash = stores.store().attach<TrashStore>();
        // One second early, which leaves room for a recorded time that has lost its fraction of a
        // second.
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        TrashBalance balance;
        const QSet<QUuid> none;
        stores.await([&]() -> QCoro::Task<> { balance = co_await trash.trash(trash.items(), none); }());
        QCOMPARE(balance.trashed, trashBroken ? QStringList{} : QStringList{"p00"});
        QCOMPARE(docker.containers(), containers);
        // Holds for both rows: volumes contain data and outlive the move.
        QCOMPARE(docker.volumes(), QStringList{"p00_db"});
        // Null when nothing was recorded for this path, which is what the failed move expects. The
        // ids then stay empty and the detailed checks are skipped.
        const CleanupEntry* entry = cleanup.entry(path);
        QStringList ids;
        if (entry)
            for (const CloudTrace& trace : entry->traces)
                ids << trace.id();
        QCOMPARE(ids, recorded);
        if (entry) {
            QCOMPARE(entry->projectName, QString("p00"));
            QVERIFY(entry->deletedAt && *entry->deletedAt >= before);
            QVERIFY(!entry->foreign);
            // The Docker trace now names only the volume that stayed.
            QCOMPARE(entry->traces.back().docker->containers, QStringList{});
            QCOMPARE(entry->traces.back().docker->volumes, QStringList{"p00_db"});
            // Read back from disk, so this proves that the entry was saved and is not just held in
            // memory.
            const CleanupList saved = CleanupList::load(listFile).list;
            QCOMPARE(saved.entries.size(), std::size_t(1));
            QVERIFY(saved.entries.front().traces == entry->traces);
        }
        // One of the two calls takes effect in each row: the first deletes the plain file of the
        // failed move but cannot remove a folder, the second clears a real Trash folder.
        QFile::remove(trashFolder());
        QDir(trashFolder()).removeRecursively();
    }

    // The folder moves first and the rest follows only on success. So after a failed move there
    // must be no archive call and no higher counter, although GitHub would have confirmed p00 as
    // the user's own.
    void failedMoveLeavesEverythingAsItWas()
    {
        test::FakeGh gh;
        gh.answer(facts("me/p00"), "false\tme\t\tmain\t\n");
        gh.answerPrefix(openWork("me/p00"), nothingOpen);
        gh.answerPrefix({"repo", "archive"}, "");
        StoreFixture stores;
        const QString watch = ownProjectOnGitHub(stores);
        // A Trash that is a file, not a folder: nothing can be moved into it.
        test::writeFile(trashFolder(), "not a folder");

        TrashStore& trash = stores.store().attach<TrashStore>();
        const qint64 deletedBefore = stores.store().state().config.deletedProjects;
        TrashBalance balance;
        const QSet<QUuid> none;
        stores.await([&]() -> QCoro::Task<> { balance = co_await trash.trash(trash.items(), none); }());
        QCOMPARE(balance, (TrashBalance{{}, {}, {}, {"p00"}, {}}));
        QCOMPARE(stores.store().state().statusLine(), QString("0 in the Trash · 1 not moved: p00"));
        QVERIFY(QFileInfo::exists(watch + "/p00/README.md"));
        QVERIFY(gh.callsStartingWith({"repo", "archive"}).isEmpty());
        QCOMPARE(stores.store().state().config.deletedProjects, deletedBefore);
        QFile::remove(trashFolder());
    }
};

// A Q_OBJECT class defined in a .cpp needs its moc output included in the same file, after the
// class definition.
TAVRIN_TEST(TrashTest)
#include "TrashTest.moc"
