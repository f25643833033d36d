/*
 * Fills small git repositories with build folders and checks which of them BuildLeftovers::measure
 * reports and what removeLeftovers then does with them. A removal gets the leftovers with their
 * sizes, the project's path and the folders with an open session, and it judges each leftover anew
 * instead of relying on the scan. Many tests therefore change something between the two steps,
 * such as a link, a commit or a running process, and expect the leftover to stay with its reason.
 * The checks look at the result and at the disk, since a folder wrongly deleted would not show in
 * the result alone.
 */
#include "Tavrin/DevSpace/BuildLeftovers.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "tests/Tavrin/DevSpace/AgentCopy.h"
#include "tests/Tavrin/DevSpace/AllocatedFile.h"
#include "tests/Tavrin/DevSpace/FolderUserChild.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QtTest>

using namespace tavrin;
using DiskWatch::Leftover;
using DiskWatch::ProjectSpace;

namespace {

// A file of `bytes` real bytes, so that du counts them.
void fillFile(const QString& path, qint64 bytes)
{
    test::writeFile(path, QByteArray(bytes, 'x'));
}

// A project whose .gitignore ignores the leftover names and "secrets".
std::unique_ptr<test::GitRepo> leftoverProject()
{
    auto repo = std::make_unique<test::GitRepo>();
    // A pattern that ends in a slash matches folders of that name at any depth, but neither a file
    // nor a link.
    repo->commit(u".gitignore"_qs, "node_modules/\nbuild/\ndist/\ntarget/\n", u"ignore"_qs);
    return repo;
}

// Every entry below the folder but git's own, links not followed, sorted.
QStringList entriesBelow(const QString& folder)
{
    QStringList found;
    // Hidden brings in the dot files and System the links whose target is missing. Without them a
    // removed entry of either kind would go unnoticed.
    QDirIterator walk(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    // git may rewrite files of its own, such as the index, while it is merely asked something, so
    // they would make two listings differ for no reason.
    while (walk.hasNext())
        if (const QString path = walk.next(); !path.startsWith(folder + u"/.git/"_qs))
            found.append(path);
    // The walk promises no order, and the lists are compared entry by entry.
    found.sort();
    return found;
}

// What becomes of the leftover "node_modules" (or "build") between the scan and its removal.
enum class Change {
    linkOutside,
    linkInside,
    // Here the leftover's parent folder becomes the link, while the leftover's own name stays as
    // it was.
    parentLinked,
    gone,
    aFile,
    notIgnored,
    trackedFile,
    repoInside,
    release,
    noRepository
};

// Makes the change to the leftover of the project, `outside` a folder outside it holding a
// "node_modules"; false when the file system refused.
bool makeChange(Change change, const test::GitRepo& repo, const QString& leftover, const QString& outside)
{
    // Removes the leftover first and then puts in its place whatever `by` makes; when the removal
    // does not succeed, `by` is not called and the result is false.
    const auto replaced = [&leftover](const auto& by) { return QDir(leftover).removeRecursively() && by(); };
    switch (change) {
    case Change::linkOutside:
        return replaced([&] { return QFile::link(outside + u"/node_modules"_qs, leftover); });
    case Change::linkInside:
        // The target lies inside the project, so a check for paths leading outside would not stop
        // this one.
        return replaced([&] { return QFile::link(repo.file(u"src"_qs), leftover); });
    case Change::parentLinked:
        // The folder outside has a node_modules of its own, so the old path still leads to a real
        // folder, just not to the project's.
        return QDir(repo.file(u"web"_qs)).removeRecursively() && QFile::link(outside, repo.file(u"web"_qs));
    case Change::gone:
        return replaced([] { return true; });
    case Change::aFile:
        return replaced([&] {
            // writeFile gives no result to pass on, hence the fixed true.
            test::writeFile(leftover, "x");
            return true;
        });
    case Change::notIgnored:
        // The new ignore file lists build/ alone, so node_modules is an ordinary untracked folder
        // from here on.
        repo.commit(u".gitignore"_qs, "build/\n", u"track node_modules"_qs);
        return true;
    case Change::trackedFile:
        // git add refuses ignored paths unless it is forced with -f.
        repo.git({u"add"_qs, u"-f"_qs, u"node_modules/a.js"_qs});
        repo.git({u"commit"_qs, u"-m"_qs, u"vendored"_qs});
        return true;
    case Change::repoInside:
        // A .git folder with any file in it is enough to look like a repository; git itself never
        // has to open it.
        test::writeFile(leftover + u"/pkg/.git/HEAD"_qs, "x");
        return true;
    case Change::release:
        test::writeFile(leftover + u"/App.dmg"_qs, "x");
        return true;
    case Change::noRepository:
        // With .git gone, git can no longer answer for the project at all, which is another case
        // than answering "not ignored".
        return QDir(repo.file(u".git"_qs)).removeRecursively();
    }
    // Each value of Change returns above; this line is for a value outside the enum.
    return false;
}

} // namespace

// Lets QTest keep a Change in a table column. The macro has to stand at global scope, after the
// type is complete and before the first addColumn that uses it.
Q_DECLARE_METATYPE(Change)

// Which folders of a project count as build leftovers, how they are measured, ranked and
// removed, with real git and du.
class BuildLeftoversTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ToolFolder> m_tools;

private Q_SLOTS:
    // A new ToolFolder for each test and each table row. No test calls it: it has to exist while
    // the test runs, and cleanup drops it before the next one is made.
    void init() { m_tools = std::make_unique<test::ToolFolder>(); }
    void cleanup() { m_tools.reset(); }

    // Separates two stages: candidateFolders goes by name and depth, while measure also asks git
    // and drops what is too small.
    void ignoredUntrackedFolderIsALeftover()
    {
        const auto repo = leftoverProject();
        fillFile(repo->file(u"node_modules/pkg/index.js"_qs), 1'200'000);
        fillFile(repo->file(u"web/app/node_modules/a.js"_qs), 10);
        // Four levels down, one more than the depth of 3 asked for below, so it is not a
        // candidate; web/app/node_modules lies exactly at the third level.
        fillFile(repo->file(u"deep/er/still/node_modules/a.js"_qs), 10);
        QDir().mkpath(repo->file(u"linked"_qs));
        // A link with a leftover's name must not be listed, or the same folder would be found
        // twice.
        QFile::link(repo->file(u"node_modules"_qs), repo->file(u"linked/node_modules"_qs));
        const QStringList candidates = BuildLeftovers::candidateFolders(repo->path(), 3);
        QCOMPARE(candidates, (QStringList{repo->file(u"node_modules"_qs), repo->file(u"web/app/node_modules"_qs)}));
        const ProjectSpace space = BuildLeftovers::measure(repo->path(), u"app"_qs, u"Park"_qs);
        // web/app/node_modules was a candidate and is ignored as well, but its 10 bytes are too
        // little to be worth a row.
        QCOMPARE(space.leftovers.size(), std::size_t(1));
        QCOMPARE(space.leftovers.front().path, repo->file(u"node_modules"_qs));
        QVERIFY(space.leftovers.front().bytes >= 1'200'000);
        QVERIFY(space.totalBytes >= space.leftovers.front().bytes);
    }

    // Each of the four folders is ignored and holds 1,100,000 bytes, so neither git's ignore rules
    // nor the size can explain why three of them are missing.
    void trackedFileOrNestedRepoOrReleaseProtects()
    {
        const auto repo = leftoverProject();
        fillFile(repo->file(u"node_modules/keep.js"_qs), 1'100'000);
        repo->git({u"add"_qs, u"-f"_qs, u"node_modules/keep.js"_qs});
        repo->git({u"commit"_qs, u"-m"_qs, u"vendored"_qs});
        fillFile(repo->file(u"build/App.dmg"_qs), 1'100'000);
        // The inner .git lies three levels below target, just within the depth that containsRepo
        // is given at the end.
        fillFile(repo->file(u"target/sub/inner/.git/HEAD"_qs), 1'100'000);
        fillFile(repo->file(u"dist/bundle.js"_qs), 1'100'000);
        const ProjectSpace space = BuildLeftovers::measure(repo->path(), u"app"_qs, u"Park"_qs);
        QCOMPARE(space.leftovers.size(), std::size_t(1));
        // node_modules holds a tracked file, build an installer and target a repository; dist has
        // none of these.
        QCOMPARE(space.leftovers.front().path, repo->file(u"dist"_qs));
        QVERIFY(BuildLeftovers::holdsRelease(repo->file(u"build"_qs)));
        // A script is no release, so it was the tracked file that kept this folder out.
        QVERIFY(!BuildLeftovers::holdsRelease(repo->file(u"node_modules"_qs)));
        QVERIFY(BuildLeftovers::containsRepo(repo->file(u"target"_qs), 3));
    }

    // git quotes these names in its lines: a tracked file among them still keeps its folder,
    // and a leftover below one is still found.
    void namesGitQuotesAreReadAsTheyAre_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : test::awkwardNames())
            QTest::newRow(qPrintable(name)) << name;
    }
    void namesGitQuotesAreReadAsTheyAre()
    {
        QFETCH(QString, name);
        const auto repo = leftoverProject();
        // The awkward name is used twice: as a tracked file inside one leftover, and further down
        // as a folder that holds another.
        fillFile(repo->file(u"node_modules/"_qs + name), 1'100'000);
        repo->git({u"add"_qs, u"-f"_qs, u"--"_qs, u"node_modules/"_qs + name});
        repo->git({u"commit"_qs, u"-m"_qs, u"vendored"_qs});
        fillFile(repo->file(name + u"/node_modules/a.js"_qs), 1'100'000);
        const ProjectSpace space = BuildLeftovers::measure(repo->path(), u"app"_qs, u"Park"_qs);
        // Misreading the name could go wrong in both directions: node_modules would be listed
        // although git tracks a file in it, or the leftover below the awkward folder would be
        // missed. One entry with the right path rules out both.
        QCOMPARE(space.leftovers.size(), std::size_t(1));
        QCOMPARE(space.leftovers.front().path, repo->file(name + u"/node_modules"_qs));
    }

    // The folder has the right name and enough bytes, so the missing repository is the one reason
    // for the empty results.
    void noWorkTreeNoLeftovers()
    {
        QTemporaryDir plain;
        fillFile(plain.path() + u"/node_modules/a.js"_qs, 1'100'000);
        QVERIFY(BuildLeftovers::ignoredByGit({plain.path() + u"/node_modules"_qs}, plain.path()).isEmpty());
        QVERIFY(BuildLeftovers::measure(plain.path(), u"p"_qs, u"Stop"_qs).leftovers.empty());
    }

    void linkSwappedInLeadsNowhereOutside()
    {
        const auto repo = leftoverProject();
        repo->commit(u".gitignore"_qs, "node_modules/\nweb/\n", u"ignore web"_qs);
        // Creates the web folder for real first, so that the path handed to the removal is one a
        // scan could have found.
        fillFile(repo->file(u"web/node_modules/a.js"_qs), 10);
        QTemporaryDir outside;
        fillFile(outside.path() + u"/node_modules/precious"_qs, 10);
        // After the scan, web became a link to a folder outside the project.
        QVERIFY(QDir(repo->file(u"web"_qs)).removeRecursively());
        QVERIFY(QFile::link(outside.path(), repo->file(u"web"_qs)));
        QCOMPARE(BuildLeftovers::removeLeftovers({{repo->file(u"web/node_modules"_qs), 10}}, repo->path(), {}).freed,
                 qint64(0));
        // The freed figure alone would not show a deletion outside the project, so the file itself
        // is looked for.
        QVERIFY(QFileInfo::exists(outside.path() + u"/node_modules/precious"_qs));
    }

    // A leftover that changed since the scan stays, and the result names it and what became of
    // it; nothing outside the project is touched.
    void aChangedLeftoverIsNamedWithWhatHappened_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason"); // %1: the folder outside, %2: the project, %3: %1 resolved
        QTest::newRow("swapped for a link outside")
            << Change::linkOutside << u"node_modules"_qs << u"it is now a link to %1/node_modules"_qs;
        QTest::newRow("swapped for a link inside")
            << Change::linkInside << u"node_modules"_qs << u"it is now a link to %2/src"_qs;
        // Only this row needs %3: the text names the place the path really leads to, while the
        // rows for a swapped leftover quote the link's target as it was written.
        QTest::newRow("its folder swapped for a link") << Change::parentLinked << u"web/node_modules"_qs
                                                       << u"it now leads outside the project, to %3/node_modules"_qs;
        QTest::newRow("gone") << Change::gone << u"node_modules"_qs << u"it is no longer there"_qs;
        QTest::newRow("a file now") << Change::aFile << u"node_modules"_qs << u"it is no longer a folder"_qs;
        QTest::newRow("no longer ignored")
            << Change::notIgnored << u"node_modules"_qs << u"it is no longer ignored by git"_qs;
        QTest::newRow("a file in it tracked")
            << Change::trackedFile << u"node_modules"_qs << u"it holds a file git tracks"_qs;
        // No answer from git is reported as such and keeps the folder, instead of passing for "not
        // ignored" or "ignored".
        QTest::newRow("the project no repository")
            << Change::noRepository << u"node_modules"_qs << u"git cannot tell whether it is ignored"_qs;
        QTest::newRow("a repository in it") << Change::repoInside << u"node_modules"_qs << u"it holds a repository"_qs;
        QTest::newRow("a release in it") << Change::release << u"build"_qs
                                         << u"it may hold a release (an installer or an archive)"_qs;
    }
    void aChangedLeftoverIsNamedWithWhatHappened()
    {
        QFETCH(Change, change);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const auto repo = leftoverProject();
        const QString leftover = repo->file(name);
        // Ten bytes are below what a measurement lists, but the removal is handed the leftover
        // directly and applies no minimum size.
        fillFile(leftover + u"/a.js"_qs, 10);
        fillFile(repo->file(u"src/main.c"_qs), 10);
        QTemporaryDir outside;
        const QString precious = outside.path() + u"/node_modules/precious"_qs;
        fillFile(precious, 10);
        QVERIFY(makeChange(change, *repo, leftover, outside.path()));

        // Taken after the change and before the removal, so that any difference at the end is the
        // removal's doing.
        const QStringList before = entriesBelow(repo->path());

        const BuildLeftovers::Removed removed = BuildLeftovers::removeLeftovers({{leftover, 10}}, repo->path(), {});

        // The temporary folder may itself be reached through a link, so its resolved path can
        // differ from the one it was created with.
        const QString expected = reason.replace(u"%1"_qs, outside.path())
                                     .replace(u"%2"_qs, repo->path())
                                     .replace(u"%3"_qs, QFileInfo(outside.path()).canonicalFilePath());
        // The leftover shows up once, with one reason, even where a change breaks several rules at
        // the same time.
        QCOMPARE(removed.skipped.size(), std::size_t(1));
        QCOMPARE(removed.skipped.front().path, leftover);
        QCOMPARE(removed.skipped.front().reason, expected);
        QCOMPARE(removed.freed, qint64(0));
        QVERIFY(QFileInfo::exists(precious));
        // Staying in place is not enough: nothing inside the project may be missing, added or
        // renamed either.
        QCOMPARE(entriesBelow(repo->path()), before);
    }

    // A leftover a running program uses stays, and says why; the other leftover, which nothing
    // uses, still goes.
    void aLeftoverInUseStays_data()
    {
        using Way = test::FolderUserChild::Way;
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("otherGoes");
        QTest::newRow("a process works in it") << Way::workingFolder << true;
        QTest::newRow("a process holds a file open") << Way::openFile << true;
        QTest::newRow("a process has a file mapped") << Way::mappedFile << true;
    }
    void aLeftoverInUseStays()
    {
        QFETCH(test::FolderUserChild::Way, way);
        QFETCH(bool, otherGoes);
        const auto repo = leftoverProject();
        fillFile(repo->file(u"node_modules/pkg/index.js"_qs), 10);
        fillFile(repo->file(u"build/out.o"_qs), 10);
        // The process sits in node_modules/pkg, one level below the leftover, so the whole tree
        // has to be searched for users and not just its top folder. The child lives to the end of
        // the test and thus through the removal.
        const test::FolderUserChild child(way, repo->file(u"node_modules/pkg"_qs));
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));

        const BuildLeftovers::Removed removed = BuildLeftovers::removeLeftovers(
            {{repo->file(u"node_modules"_qs), 10}, {repo->file(u"build"_qs), 20}}, repo->path(), {});

        QVERIFY(QFileInfo::exists(repo->file(u"node_modules/pkg/index.js"_qs)));
        QCOMPARE(removed.skipped.size(), std::size_t(otherGoes ? 1 : 2));
        QCOMPARE(removed.skipped.front().path, repo->file(u"node_modules"_qs));
        QCOMPARE(removed.skipped.front().reason, test::FolderUserChild::reason(way));
        QCOMPARE(QFileInfo::exists(repo->file(u"build/out.o"_qs)), !otherGoes);
        // 20 is the size handed in for build, although its file holds 10 bytes: the figure starts
        // from the measured size that came with the leftover.
        QCOMPARE(removed.freed, otherGoes ? qint64(20) : qint64(0));
    }

    // What keeps a leftover is found when it is measured, as the removal would find it, so that
    // it is shown with its reason and never ticked; a project nothing uses has none.
    void theMeasurementNamesWhatKeepsALeftover_data()
    {
        using Way = test::FolderUserChild::Way;
        QTest::addColumn<Way>("way");
        QTest::newRow("a process works in the build folder") << Way::workingFolder;
        QTest::newRow("a process holds a file open") << Way::openFile;
        QTest::newRow("a process has a file mapped") << Way::mappedFile;
    }
    void theMeasurementNamesWhatKeepsALeftover()
    {
        QFETCH(test::FolderUserChild::Way, way);
        const auto repo = leftoverProject();
        fillFile(repo->file(u"build/out.o"_qs), 1'200'000);
        // Measured once before the process starts, so the reason found afterwards must come from
        // that process.
        QCOMPARE(BuildLeftovers::measure(repo->path(), u"app"_qs, u"Park"_qs).inUse, std::nullopt);
        const test::FolderUserChild child(way, repo->file(u"build"_qs));
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        const ProjectSpace space = BuildLeftovers::measure(repo->path(), u"app"_qs, u"Park"_qs);
        // A leftover in use is still listed with its size; the reason stands beside it in inUse.
        QCOMPARE(space.leftovers.size(), std::size_t(1));
        QCOMPARE(space.inUse, std::optional(test::FolderUserChild::reason(way)));
        // The process is still running here, and yet the session is what gets named: an open
        // session goes before a process.
        const ProjectSpace inSession = BuildLeftovers::measure(repo->path(), u"app"_qs, u"Park"_qs, {}, {repo->path()});
        QCOMPARE(inSession.inUse, std::optional(u"a session is open in it"_qs));
    }

    // Each leftover is judged by the processes inside it: one working elsewhere in the project
    // keeps none of them, one working in a leftover keeps that one alone, and says so.
    void aProcessElsewhereInTheProjectKeepsNoLeftover_data()
    {
        QTest::addColumn<QString>("workingIn"); // relative to the project
        QTest::addColumn<bool>("buildStays");
        QTest::newRow("the project itself") << QString() << false;
        QTest::newRow("its sources") << u"src"_qs << false;
        // The process works in a folder inside build, so build stays while node_modules goes.
        QTest::newRow("another leftover") << u"build/obj"_qs << true;
    }
    void aProcessElsewhereInTheProjectKeepsNoLeftover()
    {
        QFETCH(QString, workingIn);
        QFETCH(bool, buildStays);
        const auto repo = leftoverProject();
        fillFile(repo->file(u"node_modules/pkg/index.js"_qs), 1'100'000);
        fillFile(repo->file(u"build/obj/out.o"_qs), 1'100'000);
        fillFile(repo->file(u"src/main.c"_qs), 10);
        // An empty entry in the table stands for the project's own folder.
        const QString folder = workingIn.isEmpty() ? repo->path() : repo->file(workingIn);
        const test::FolderUserChild child(test::FolderUserChild::Way::workingFolder, folder);
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        const QString running = test::FolderUserChild::reason(test::FolderUserChild::Way::workingFolder);

        const ProjectSpace space = BuildLeftovers::measure(repo->path(), u"app"_qs, u"Park"_qs);
        QCOMPARE(space.leftovers.size(), std::size_t(2));
        // Although inUse belongs to the whole project, it stays empty as long as no process sits
        // in one of the leftovers.
        QCOMPARE(space.inUse, buildStays ? std::optional(running) : std::nullopt);

        // Passes on the measured list unchanged, including a leftover known to be in use, so the
        // removal has to sort that one out by itself.
        const BuildLeftovers::Removed removed = BuildLeftovers::removeLeftovers(space.leftovers, repo->path(), {});
        QVERIFY(!QFileInfo::exists(repo->file(u"node_modules"_qs)));
        QCOMPARE(QFileInfo::exists(repo->file(u"build/obj/out.o"_qs)), buildStays);
        // The summary gives the path and the reason of what was skipped and is empty when
        // everything went.
        QCOMPARE(removed.summary(), buildStays ? repo->file(u"build"_qs) + u" ("_qs + running + u')' : QString());
        QVERIFY(QFileInfo::exists(repo->file(u"src/main.c"_qs)));
    }

    // A file also linked from outside the leftover gives nothing back when it goes: the freed
    // figure leaves it out; linked twice inside, it counts once.
    void aFileLinkedFromOutsideFreesNothing_data() { test::secondLinkRows(); }
    void aFileLinkedFromOutsideFreesNothing()
    {
        QFETCH(bool, linkedOutside);
        const auto repo = leftoverProject();
        const QString blob = repo->file(u"node_modules/pkg/big.bin"_qs);
        fillFile(blob, 2'000'000);
        fillFile(repo->file(u"node_modules/pkg/index.js"_qs), 10);
        QTemporaryDir outside;
        // The second name lies either outside the project or in node_modules itself, beside the
        // folder that holds the first.
        const QString other = linkedOutside ? outside.path() + u"/big.bin"_qs
                                            : repo->file(u"node_modules/again.bin"_qs);
        const qint64 blocks = test::linkAgain(blob, other);
        QVERIFY(blocks > 0);
        const ProjectSpace space = BuildLeftovers::measure(repo->path(), u"app"_qs, u"Park"_qs);
        QCOMPARE(space.leftovers.size(), std::size_t(1));
        const qint64 measured = space.leftovers.front().bytes;
        // du counts a file with two names once per run, so the measured size holds these blocks a
        // single time in both rows.
        QVERIFY(measured >= blocks);

        const BuildLeftovers::Removed removed = BuildLeftovers::removeLeftovers(space.leftovers, repo->path(), {});

        QVERIFY(!QFileInfo::exists(repo->file(u"node_modules"_qs)));
        // With blocks of 4 KiB the 2,000,000 bytes take 489 of them, or 2,002,944 bytes. Linked
        // from outside, that amount is taken off the measured size, because the other name keeps
        // the blocks in use; linked twice inside, both names go and all of it comes back.
        QCOMPARE(removed.freed, linkedOutside ? measured - blocks : measured);
        // The outer name still has to lead to the full content after the leftover is gone.
        if (linkedOutside)
            QCOMPARE(QFileInfo(other).size(), qint64(2'000'000));
    }

    // An agent session open in the project keeps all of its leftovers, as its offer is kept.
    void anOpenSessionKeepsTheLeftovers()
    {
        const auto repo = leftoverProject();
        fillFile(repo->file(u"node_modules/a.js"_qs), 10);
        // The last argument lists the folders with an open session; here it is the project itself,
        // which covers the leftovers below it.
        const BuildLeftovers::Removed removed = BuildLeftovers::removeLeftovers({{repo->file(u"node_modules"_qs), 10}},
                                                                                repo->path(), {repo->path()});
        QVERIFY(QFileInfo::exists(repo->file(u"node_modules/a.js"_qs)));
        QCOMPARE(removed.freed, qint64(0));
        QCOMPARE(removed.summary(), repo->file(u"node_modules"_qs) + u" (a session is open in it)"_qs);
    }

    void parseDuReadsKibibytes()
    {
        // Entries end with a zero byte, and the first tab parts the size from the path, so a path
        // may hold a tab of its own. The empty entry, the size "abc" and the size with a leading
        // blank are dropped, while "+3" is read as 3.
        const QHash<QString, qint64> sizes = DiskUsage::parseDu(
            QStringList{u"12\t/p/a"_qs, QString(), u"7\t/p/b\tx"_qs, u"abc\t/p/c"_qs, u" 5\t/p/d"_qs, u"+3\t/p/e"_qs}
                .join(QChar(u'\0')));
        QCOMPARE(sizes.size(), 3);
        // Sizes come in units of 1024 bytes: 12 times 1024 is 12,288.
        QCOMPARE(sizes.value(u"/p/a"_qs), qint64(12'288));
        QCOMPARE(sizes.value(u"/p/b\tx"_qs), qint64(7'168));
        QCOMPARE(sizes.value(u"/p/e"_qs), qint64(3'072));
    }

    void rankByLeftoversThenTotal()
    {
        const qint64 gb = 1'000'000'000;
        // a and b tie with 5 GB of leftovers each, so the total decides and b goes first with 9 GB
        // against 6 GB. c has no leftovers and drops out of the list.
        const std::vector<ProjectSpace> ranked = BuildLeftovers::rank({
            {u"/a"_qs, u"a"_qs, {}, 6 * gb, {{u"/a/node_modules"_qs, 5 * gb}}},
            {u"/b"_qs, u"b"_qs, {}, 9 * gb, {{u"/b/node_modules"_qs, 5 * gb}}},
            {u"/c"_qs, u"c"_qs, {}, 0, {}},
        });
        QCOMPARE(ranked.size(), std::size_t(2));
        QCOMPARE(ranked[0].name, u"b"_qs);
        QCOMPARE(ranked[1].name, u"a"_qs);
    }

    void removalAppliesEveryRuleAgain()
    {
        const auto repo = leftoverProject();
        fillFile(repo->file(u"node_modules/a.js"_qs), 1'100'000);
        fillFile(repo->file(u"src/x.c"_qs), 10);
        fillFile(repo->file(u"dist/out.js"_qs), 10);
        QTemporaryDir outside;
        fillFile(outside.path() + u"/node_modules/precious"_qs, 10);
        // One proper leftover and three entries that must not add to the result: a source folder,
        // a second spelling of the first leftover through "..", and a folder outside the project.
        const std::vector<Leftover> leftovers{
            {repo->file(u"node_modules"_qs), 1'100'000},
            {repo->file(u"src"_qs), 10},
            {repo->file(u"web/../node_modules"_qs), 10},
            {outside.path() + u"/node_modules"_qs, 10},
        };
        // Exactly the first entry's size: had the second spelling counted too, the sum would be
        // 1,100,010.
        QCOMPARE(BuildLeftovers::removeLeftovers(leftovers, repo->path(), {}).freed, qint64(1'100'000));
        QVERIFY(!QFileInfo::exists(repo->file(u"node_modules"_qs)));
        QVERIFY(QFileInfo::exists(repo->file(u"src/x.c"_qs)));
        QVERIFY(QFileInfo::exists(outside.path() + u"/node_modules/precious"_qs));
        // Once git no longer ignores it, it stays.
        repo->commit(u".gitignore"_qs, "node_modules/\n", u"track dist"_qs);
        // dist was ignored when the project was made and has not changed itself; the new ignore
        // file lists node_modules/ alone, and the removal goes by what git says now.
        QCOMPARE(BuildLeftovers::removeLeftovers({{repo->file(u"dist"_qs), 10}}, repo->path(), {}).freed, qint64(0));
        QVERIFY(QFileInfo::exists(repo->file(u"dist/out.js"_qs)));
    }
};

TAVRIN_TEST(BuildLeftoversTest)
#include "BuildLeftoversTest.moc"
