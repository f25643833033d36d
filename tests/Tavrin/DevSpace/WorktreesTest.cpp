/*
 * Checks the way from a repository to the judgement on its worktrees: Worktrees::list finds the
 * pairs of worktree and repository, facts gathers the state of one pair from git and its ref
 * files, and verdict turns those facts and a given time into a tier, a reason that blocks removal
 * and a line of detail. Tests of the first two use real git in temporary repositories, with
 * ToolFolder making chosen commands fail. The verdict's table takes Facts built by hand, and the
 * helpers that read git's output get plain texts.
 */
#include "Tavrin/DevSpace/Worktrees.h"
#include "tests/Tavrin/DevSpace/AgentCopy.h"
#include "tests/Tavrin/DevSpace/DevSpaceMetaTypes.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/GitRepo.h"
#include "tests/support/GitThatStopsStarting.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTimeZone>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

using namespace tavrin;
using SpaceTier = DevSpace::Tier;
using Worktrees::Facts;

// Lets Facts travel through a test table's columns, which hold their values by meta type. The
// macro has to stand outside every namespace.
Q_DECLARE_METATYPE(tavrin::Worktrees::Facts)

namespace {

// A fixed time, so that verdicts which depend on the age of the last work do not change with the
// day the tests run.
QDateTime worktreeNow()
{
    return QDateTime(QDate(2024, 1, 20), QTime(12, 0), QTimeZone::utc());
}

// Starts from a worktree on a branch with a target and work two days old, everything else as Facts
// sets it by itself. The change runs last, so a row can override or reset any of these values.
Facts factsOf(std::function<void(Facts&)> change)
{
    Facts facts;
    facts.mainName = u"app"_qs;
    facts.branch = u"fix"_qs;
    facts.target = u"origin/main"_qs;
    facts.lastWork = worktreeNow().addDays(-2);
    change(facts);
    return facts;
}

// The agent copy with the watch folder it lies in.
struct WatchedRepo : test::AgentCopy {
    QString watchPath() const { return root.path(); }
    // Asks git anew on each call, so a test can change the worktree between two calls and see the
    // difference. Without an argument no process is taken to be running.
    Facts facts(const std::vector<ProcessFacts::OpenFolder>& processes = {}) const
    {
        return Worktrees::facts(worktree, repo->path(), false, processes, test::homeDir());
    }
};

} // namespace

// The worktrees found, the facts git gives of each and the verdict on them, with real git.
class WorktreesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ToolFolder> m_tools;

private Q_SLOTS:
    // Made afresh for each test and data row, so a failure set up in one does not reach another.
    void init() { m_tools = std::make_unique<test::ToolFolder>(); }
    void cleanup() { m_tools.reset(); }

    void listFindsLinkedWorktreesOnce()
    {
        WatchedRepo watched;
        QTemporaryDir elsewhere;
        // Lies outside the watch folder, so it can only be found through the repository's own list
        // of worktrees.
        const QString outside = elsewhere.path() + u"/agent-copy"_qs;
        watched.repo->addWorktree(outside, u"agent"_qs);
        const QString gone = elsewhere.path() + u"/gone"_qs;
        watched.repo->addWorktree(gone, u"gone"_qs);
        // Deleting the folder behind git's back leaves the worktree registered. git still names
        // it, and the list has to drop it.
        QDir(gone).removeRecursively();
        // The repository is given twice and the worktree in the watch folder can be reached both
        // ways, yet each worktree may appear once. The main checkout is no linked worktree and is
        // not expected.
        const std::vector<Worktrees::Pair> pairs = Worktrees::list({watched.repo->path(), watched.repo->path()},
                                                                   {watched.watchPath()});
        const std::vector<Worktrees::Pair> expected{{outside, watched.repo->path()},
                                                    {watched.worktree, watched.repo->path()}};
        // With the count equal, finding both expected pairs also rules out duplicates and extras.
        // The vectors are not compared directly, because the temporary folders' names are random
        // and so is the order of the two paths.
        QCOMPARE(pairs.size(), expected.size());
        for (const Worktrees::Pair& pair : expected)
            QVERIFY2(std::find(pairs.begin(), pairs.end(), pair) != pairs.end(), qPrintable(pair.path));
        QVERIFY(std::is_sorted(pairs.begin(), pairs.end(),
                               [](const Worktrees::Pair& a, const Worktrees::Pair& b) { return a.path < b.path; }));
    }

    void cleanMergedWorktreeCanGo()
    {
        WatchedRepo watched;
        const Facts facts = watched.facts();
        QCOMPARE(facts.branch, std::optional(u"fix"_qs));
        // This repository has no origin, so the target is the local main.
        QCOMPARE(facts.target, std::optional(u"main"_qs));
        QVERIFY(facts.merged);
        QVERIFY(!facts.gitFailed);
        const Worktrees::Verdict verdict = Worktrees::verdict(facts, worktreeNow());
        QCOMPARE(verdict.tier, SpaceTier::kannWeg);
        QVERIFY(!verdict.blocked);
        // Only the beginning is compared: what follows "last work" depends on when the commit was
        // made.
        QVERIFY2(
            verdict.detail.startsWith(
                u"worktree of app \u00B7 branch fix \u00B7 nothing open, nothing unsaved \u00B7 work is in main \u00B7 last work "_qs),
            qPrintable(verdict.detail));
    }

    // A worktree whose HEAD is its target's commit is merged as its ref files say, without git
    // counting (the count fails here); any other is left to the count.
    void aWorktreeAtItsTargetNeedsNoCount_data()
    {
        QTest::addColumn<QStringList>("inRepo");
        QTest::addColumn<QStringList>("inWorktree");
        QTest::addColumn<bool>("merged");
        QTest::newRow("on a branch at the target") << QStringList{} << QStringList{} << true;
        // Packing moves the branches from files of their own into the packed-refs file, so the
        // comparison has to find them there as well.
        QTest::newRow("packed refs") << QStringList{u"pack-refs --all"_qs} << QStringList{} << true;
        QTest::newRow("detached at the target") << QStringList{} << QStringList{u"checkout -q --detach"_qs} << true;
        // HEAD is now one commit behind main. git's count of main..HEAD would be 0 and so merged,
        // but the commits differ, which leaves the answer to the count, and that fails here:
        // merged stays false.
        QTest::newRow("the target moved on")
            << QStringList{u"commit -q --allow-empty -m later"_qs} << QStringList{} << false;
        QTest::newRow("a commit of its own")
            << QStringList{} << QStringList{u"commit -q --allow-empty -m own"_qs} << false;
        // For the name main git prefers the tag to the branch, and an annotated tag's ref holds
        // the tag object's id, not the commit's. The ids do not match, so this too is left to the
        // count.
        QTest::newRow("an annotated tag named like the target")
            << QStringList{u"tag -a -m release main"_qs} << QStringList{} << false;
    }
    void aWorktreeAtItsTargetNeedsNoCount()
    {
        QFETCH(QStringList, inRepo);
        QFETCH(QStringList, inWorktree);
        QFETCH(bool, merged);
        WatchedRepo watched;
        // The commands are split at each blank, so no argument in the rows can contain one.
        for (const QString& command : inRepo)
            watched.repo->git(command.split(u' '));
        for (const QString& command : inWorktree)
            watched.repo->git(QStringList{u"-C"_qs, watched.worktree} + command.split(u' '));
        // Set after the preparing commands. Any row that still ends as merged did so without this
        // count.
        m_tools->failFor(u"git"_qs, u"rev-list --count main..HEAD"_qs);
        const Facts facts = watched.facts();
        QCOMPARE(facts.target, std::optional(u"main"_qs));
        QCOMPARE(facts.merged, merged);
        // Zero in each row, also where the worktree has a commit of its own: a count that failed
        // leaves no figure behind.
        QCOMPARE(facts.ahead, 0);
    }

    // The last work is HEAD's commit time as git gives it: read from a loose commit without
    // git (which fails here for it), asked of git where the commit lies in a pack.
    void lastWorkIsTheCommitTimeGitGives_data()
    {
        QTest::addColumn<QStringList>("inRepo");
        QTest::addColumn<bool>("gitFailsForIt");
        QTest::newRow("a loose commit") << QStringList{} << true;
        // gc moves the commit into a pack, where it is no longer a file of its own, so git must be
        // free to answer.
        QTest::newRow("a packed commit") << QStringList{u"gc -q"_qs} << false;
    }
    void lastWorkIsTheCommitTimeGitGives()
    {
        QFETCH(QStringList, inRepo);
        QFETCH(bool, gitFailsForIt);
        WatchedRepo watched;
        // The date handed over lies far from the day of the test run, so a time taken from the
        // clock or from a file's age would not match.
        watched.repo->git(
            {u"-C"_qs, watched.worktree, u"commit"_qs, u"-q"_qs, u"--allow-empty"_qs, u"-m"_qs, u"own"_qs},
            u"2023-06-01T08:30:00Z"_qs);
        for (const QString& command : inRepo)
            watched.repo->git(command.split(u' '));
        const qint64 seconds = watched.repo->git({u"-C"_qs, watched.worktree, u"log"_qs, u"-1"_qs, u"--format=%ct"_qs})
                                   .trimmed()
                                   .toLongLong();
        // Makes sure that the date was taken and the output was a number: a text that does not
        // parse becomes 0, which is a day in 1970.
        QCOMPARE(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).date(), QDate(2023, 6, 1));
        // Set only after the expected time was asked for with the same arguments, so that question
        // cannot be hit by the failure.
        if (gitFailsForIt)
            m_tools->failFor(u"git"_qs, u"log -1 --format=%ct"_qs);
        QCOMPARE(watched.facts().lastWork, std::optional(QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())));
    }

    // Where work lands: origin's HEAD first, else develop, main, master in that order.
    void targetBranch_data()
    {
        QTest::addColumn<QStringList>("refs");
        QTest::addColumn<QString>("target");
        QTest::newRow("main alone") << QStringList{} << u"main"_qs;
        QTest::newRow("develop before main") << QStringList{u"branch develop"_qs} << u"develop"_qs;
        // update-ref makes origin's branch without any remote. develop exists as well, and loses
        // to origin's HEAD.
        QTest::newRow("origin's head") << QStringList{
            u"update-ref refs/remotes/origin/trunk HEAD"_qs,
            u"symbolic-ref refs/remotes/origin/HEAD refs/remotes/origin/trunk"_qs,
            u"branch develop"_qs} << u"origin/trunk"_qs;
        QTest::newRow("packed refs") << QStringList{u"branch develop"_qs, u"pack-refs --all"_qs} << u"develop"_qs;
        // origin's HEAD is a file of its own while the branch it points to is in packed-refs, so
        // following it leads from one kind of storage into the other.
        QTest::newRow("origin's head to a packed branch")
            << QStringList{u"update-ref refs/remotes/origin/trunk HEAD"_qs, u"pack-refs --all"_qs,
                           u"symbolic-ref refs/remotes/origin/HEAD refs/remotes/origin/trunk"_qs}
            << u"origin/trunk"_qs;
        // A pointer to a branch that does not exist is not taken as the target; the search goes on
        // to the local names and ends at main.
        QTest::newRow("origin's head to nothing")
            << QStringList{u"symbolic-ref refs/remotes/origin/HEAD refs/remotes/origin/gone"_qs} << u"main"_qs;
        // Renaming main leaves none of the three branch names, yet the tag answers to master: the
        // name counts, whether it is a branch or a tag.
        QTest::newRow("a tag named master")
            << QStringList{u"branch -m main trunk"_qs, u"tag master"_qs} << u"master"_qs;
    }
    void targetBranch()
    {
        QFETCH(QStringList, refs);
        QFETCH(QString, target);
        WatchedRepo watched;
        for (const QString& command : refs)
            watched.repo->git(command.split(u' '));
        QCOMPARE(watched.facts().target, std::optional(target));
    }

    // The branch checked out in the worktree, as git names it: read from its HEAD file, git asked
    // where that file names no local branch.
    void branchAsGitNamesIt_data()
    {
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<QString>("branch");
        QTest::newRow("a branch with a slash") << QStringList{u"checkout -q -b feature/x"_qs} << u"feature/x"_qs;
        // An empty name in the table stands for no branch.
        QTest::newRow("a detached head") << QStringList{u"checkout -q --detach"_qs} << QString();
        // HEAD is symbolic here but points outside refs/heads, so the name cannot be read off as a
        // local branch and git's short form is expected.
        QTest::newRow("a symbolic ref outside the branches")
            << QStringList{u"update-ref refs/remotes/origin/fix HEAD"_qs,
                           u"symbolic-ref HEAD refs/remotes/origin/fix"_qs}
            << u"origin/fix"_qs;
    }
    void branchAsGitNamesIt()
    {
        QFETCH(QStringList, commands);
        QFETCH(QString, branch);
        WatchedRepo watched;
        for (const QString& command : commands)
            watched.repo->git(QStringList{u"-C"_qs, watched.worktree} + command.split(u' '));
        // git's own answer is checked against the row first, so the table is held to git and not
        // only to the program.
        const QString named = QString::fromUtf8(watched.repo->git({u"-C"_qs, watched.worktree, u"rev-parse"_qs,
                                                                   u"--abbrev-ref"_qs, u"HEAD"_qs}))
                                  .trimmed();
        QCOMPARE(named, branch.isEmpty() ? u"HEAD"_qs : branch);
        // git prints "HEAD" for a detached worktree; the facts must turn that into no branch at
        // all, not into a branch of that name.
        QCOMPARE(watched.facts().branch, branch.isEmpty() ? std::nullopt : std::optional(branch));
    }

    void changesLocksAndProcessesKeepIt()
    {
        WatchedRepo watched;
        test::writeFile(watched.worktree + u"/.wibbelt"_qs, "{\"changed\":1}\n");
        // A changed record alone is no unsaved work: it sets reportOnly and leaves dirty at 0.
        QVERIFY(watched.facts().reportOnly);
        QCOMPARE(watched.facts().dirty, 0);
        test::writeFile(watched.worktree + u"/notes.txt"_qs, "mine\n");
        // With another change beside it the record counts like any file, so dirty goes from 0 to 2
        // and not to 1.
        QCOMPARE(watched.facts().dirty, 2);
        QCOMPARE(Worktrees::verdict(watched.facts(), worktreeNow()).blocked, std::optional(u"2 unsaved changes"_qs));
        // Both changes are taken back, so the steps below start from a clean worktree.
        QFile::remove(watched.worktree + u"/notes.txt"_qs);
        watched.repo->git({u"-C"_qs, watched.worktree, u"checkout"_qs, u"--"_qs, u".wibbelt"_qs});
        test::writeFile(watched.worktree + u"/.env"_qs, "KEY=1\n");
        // An ignored file is listed by name instead of being counted as a change.
        QCOMPARE(watched.facts().localFiles, QStringList{u".env"_qs});
        watched.repo->git({u"worktree"_qs, u"lock"_qs, watched.worktree});
        QCOMPARE(Worktrees::verdict(watched.facts(), worktreeNow()).blocked,
                 std::optional(u"locked with git worktree lock"_qs));
        // The process's folder is below the worktree, not the worktree itself, and still counts as
        // being in it. The lock from the step above is still set, so this also shows that a
        // running process is named before the lock.
        const std::vector<ProcessFacts::OpenFolder> processes{{42, u"disclaimer"_qs, watched.worktree + u"/src"_qs}};
        QCOMPARE(Worktrees::verdict(watched.facts(processes), worktreeNow()).blocked,
                 std::optional(u"Claude is running in it"_qs));
    }

    // A repository set to hide untracked files still shows them to the check: they are unsaved.
    void hiddenUntrackedFilesStillKeepIt()
    {
        WatchedRepo watched;
        // With this setting a plain git status would leave notes.txt out, and the worktree would
        // look clean.
        watched.repo->git({u"config"_qs, u"status.showUntrackedFiles"_qs, u"no"_qs});
        test::writeFile(watched.worktree + u"/notes.txt"_qs, "mine\n");
        QCOMPARE(watched.facts().dirty, 1);
        QCOMPARE(Worktrees::verdict(watched.facts(), worktreeNow()).blocked, std::optional(u"1 unsaved change"_qs));
    }

    // The offer names the local files as they are, whatever git would quote in its lines.
    void localFilesAreNamedAsTheyAre()
    {
        WatchedRepo watched;
        watched.ignore(u"*.env"_qs);
        QStringList names = test::awkwardNames();
        for (const QString& name : names)
            test::writeFile(watched.worktree + u'/' + name, "KEY=1\n");
        const Facts facts = watched.facts();
        // None of the names slipped past the ignore pattern into the unsaved changes.
        QCOMPARE(facts.dirty, 0);
        QStringList found = facts.localFiles;
        // Both lists are sorted, as the test does not hold the facts to any order.
        found.sort();
        names.sort();
        QCOMPARE(found, names);
    }

    // A name git lists that cannot be read back keeps the worktree, and says why.
    void aNameThatCannotBeReadKeepsIt()
    {
        WatchedRepo watched;
        watched.ignore(u"*.env"_qs);
        // A readable file lies beside the unreadable one: a single name that cannot be read is
        // enough to keep the worktree.
        test::writeFile(watched.worktree + u"/ok.env"_qs, "KEY=1\n");
        const QByteArray raw = QFile::encodeName(watched.worktree) + "/\xff.env";
        // Opened through the system call with raw bytes, since 0xff is not valid in UTF-8 and a
        // QString could not hold the name.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        QCOMPARE(Worktrees::verdict(watched.facts(), worktreeNow()).blocked,
                 std::optional(u"holds a file whose name Tavrin cannot read"_qs));
    }

    // A commit made on a detached HEAD belongs to no branch, so it would lose its only name with
    // the worktree. The same commit on a branch does not block, as the rows of verdictTable with 2
    // commits show.
    void detachedCommitsKeepIt()
    {
        WatchedRepo watched;
        watched.repo->git({u"-C"_qs, watched.worktree, u"checkout"_qs, u"-q"_qs, u"--detach"_qs});
        test::writeFile(watched.worktree + u"/new.txt"_qs, "x\n");
        watched.repo->git({u"-C"_qs, watched.worktree, u"add"_qs, u"new.txt"_qs});
        watched.repo->git({u"-C"_qs, watched.worktree, u"commit"_qs, u"-q"_qs, u"-m"_qs, u"loose"_qs});
        const Facts facts = watched.facts();
        QVERIFY(!facts.branch);
        QCOMPARE(facts.ahead, 1);
        QCOMPARE(Worktrees::verdict(facts, worktreeNow()).blocked, std::optional(u"1 commit on no branch"_qs));
    }

    void brokenGitIsNeverClean()
    {
        WatchedRepo watched;
        const std::optional<QString> gitDir = Worktrees::gitDir(watched.worktree);
        QVERIFY(gitDir);
        // The index is overwritten in the worktree's own git folder, so git starts but its status
        // fails. This gives the general reason; a git that could not start is worded differently,
        // as the next test shows.
        test::writeFile(*gitDir + u"/index"_qs, "not an index");
        const Facts facts = watched.facts();
        QVERIFY(facts.gitFailed);
        const Worktrees::Verdict verdict = Worktrees::verdict(facts, worktreeNow());
        QCOMPARE(verdict.blocked, std::optional(u"git does not answer"_qs));
        QCOMPARE(verdict.tier, SpaceTier::inGebrauch);
    }

    // A worktree git cannot run in (more filter drivers than the listing takes) is kept, never
    // read as clean, and the row says why in the launcher's words.
    void gitThatCannotRunIsSaid()
    {
        WatchedRepo watched;
        test::writeFile(watched.worktree + u"/new.txt"_qs, "x\n");
        // Written to the main repository, whose config the linked worktree shares.
        test::HostileRepos::overfillDriverListing(watched.repo->path());
        const Facts facts = watched.facts();
        QVERIFY(facts.gitFailed);
        // new.txt is there, yet dirty is 0, because nothing could be counted. The figure alone
        // would read as clean, so the verdict has to look at gitFailed.
        QCOMPARE(facts.dirty, 0);
        const Worktrees::Verdict verdict = Worktrees::verdict(facts, worktreeNow());
        // The reason in brackets follows the folder, so only the beginning is compared.
        QVERIFY2(
            verdict.blocked.value_or(QString()).startsWith(u"git could not run in "_qs + watched.worktree + u" ("_qs),
            qPrintable(verdict.blocked.value_or(QString())));
        QCOMPARE(verdict.tier, SpaceTier::inGebrauch);
    }

    // A later git of the facts that cannot start (git stops starting after the run named) is said
    // in the launcher's words, and no figure is read from it: not an empty history, no missing
    // main branch, no count, no branch.
    void aLaterGitThatCannotStartIsSaid_data()
    {
        QTest::addColumn<QStringList>("inRepo");
        QTest::addColumn<QStringList>("inWorktree");
        QTest::addColumn<QString>("lastServed");
        QTest::addColumn<bool>("inMain"); // the failed git was the main repository's
        QTest::addColumn<bool>("timeRead"); // the last work was read before the failure
        // A packed commit's time has to be asked of git, and that is the first run after the
        // status: it cannot start, so there is no last work.
        QTest::newRow("the time of a packed commit")
            << QStringList{u"gc -q"_qs} << QStringList{} << u"status"_qs << false << false;
        // The program reads no ref table's files: it asks git for the refs.
        QTest::newRow("the refs") << QStringList{u"!reftable"_qs} << QStringList{} << u"--format=%ct"_qs << true
                                  << true;
        // A commit of its own sets HEAD apart from the target, which makes the count necessary.
        // The time was read before that.
        QTest::newRow("the count") << QStringList{} << QStringList{u"commit -q --allow-empty -m own"_qs} << u"status"_qs
                                   << false << true;
        // The count itself was still served and only the next run fails, but ahead is expected to
        // be 0 here as well: no single figure is kept from an incomplete reading.
        QTest::newRow("the diff") << QStringList{} << QStringList{u"commit -q --allow-empty -m own"_qs} << u"--count"_qs
                                  << false << true;
        // HEAD points outside the local branches, so git is asked for the name. As no time was
        // read in this row, the branch comes before the time.
        QTest::newRow("the branch") << QStringList{}
                                    << QStringList{u"update-ref refs/remotes/origin/fix HEAD"_qs,
                                                   u"symbolic-ref HEAD refs/remotes/origin/fix"_qs}
                                    << u"status"_qs << false << false;
    }
    void aLaterGitThatCannotStartIsSaid()
    {
        QFETCH(QStringList, inRepo);
        QFETCH(QStringList, inWorktree);
        QFETCH(QString, lastServed);
        QFETCH(bool, inMain);
        QFETCH(bool, timeRead);
        WatchedRepo watched;
        for (const QString& command : inRepo)
            if (command == u"!reftable"_qs)
                QVERIFY(QDir().mkpath(watched.repo->path() + u"/.git/reftable"_qs));
            else
                watched.repo->git(command.split(u' '));
        for (const QString& command : inWorktree)
            watched.repo->git(QStringList{u"-C"_qs, watched.worktree} + command.split(u' '));
        // Comes after the preparing commands, as git stops starting once a run with these words
        // has been served.
        test::gitThatStopsStartingAfter(m_tools->path(), lastServed);
        const Facts facts = watched.facts();
        // The message names the folder in which git was to run: the main repository for the refs,
        // the worktree for the rest.
        const QString words = u"git could not run in "_qs + (inMain ? watched.repo->path() : watched.worktree)
            + u" ("_qs;
        QVERIFY(facts.gitFailed);
        QVERIFY2(facts.gitCouldNotRun.startsWith(words), qPrintable(facts.gitCouldNotRun));
        QCOMPARE(facts.lastWork.has_value(), timeRead);
        QCOMPARE(facts.ahead, 0);
        const Worktrees::Verdict verdict = Worktrees::verdict(facts, worktreeNow());
        // The blocking reason is the launcher's message unchanged, and the detail line below
        // repeats it.
        QCOMPARE(verdict.blocked, std::optional(facts.gitCouldNotRun));
        QCOMPARE(verdict.tier, SpaceTier::inGebrauch);
        QVERIFY2(verdict.detail.contains(facts.gitCouldNotRun), qPrintable(verdict.detail));
    }

    void verdictTable_data()
    {
        QTest::addColumn<Facts>("facts");
        QTest::addColumn<SpaceTier>("tier");
        QTest::addColumn<QString>("blocked");
        // With the next row this brackets the age at which unmerged work no longer counts as
        // current: at 2 days it is in use, at 4 days it probably can go. Neither is blocked, as
        // the commits stay on the branch.
        QTest::newRow("2 commits, 2 days")
            << factsOf([](Facts& f) { f.ahead = 2; }) << SpaceTier::inGebrauch << QString();
        QTest::newRow("2 commits, 4 days") << factsOf([](Facts& f) {
            f.ahead = 2;
            f.lastWork = worktreeNow().addDays(-4);
        }) << SpaceTier::wahrscheinlich << QString();
        // Merged work alone gives kannWeg, as in cleanMergedWorktreeCanGo; one local file lowers
        // that to wahrscheinlich.
        QTest::newRow("merged with local files") << factsOf([](Facts& f) {
            f.merged = true;
            f.localFiles = {u".env"_qs};
        }) << SpaceTier::wahrscheinlich << QString();
        // An unknown age ends in the same tier as old work and does not count as recent.
        QTest::newRow("no last work") << factsOf([](Facts& f) { f.lastWork.reset(); }) << SpaceTier::wahrscheinlich
                                      << QString();
        // Without a target nothing can be said to be merged, so the worktree is blocked and not
        // merely rated lower.
        QTest::newRow("no target") << factsOf([](Facts& f) { f.target.reset(); }) << SpaceTier::inGebrauch
                                   << u"no main branch found"_qs;
        QTest::newRow("3 commits detached") << factsOf([](Facts& f) {
            f.branch.reset();
            f.ahead = 3;
        }) << SpaceTier::inGebrauch << u"3 commits on no branch"_qs;
        // A changed record is otherwise saved as a commit on the branch. A detached HEAD has none
        // to save it in, so here it blocks.
        QTest::newRow("detached record") << factsOf([](Facts& f) {
            f.branch.reset();
            f.reportOnly = true;
        }) << SpaceTier::inGebrauch << u"detached HEAD with a changed .wibbelt"_qs;
        // Both reasons apply; the open session is the one given.
        QTest::newRow("session before lock") << factsOf([](Facts& f) {
            f.session = true;
            f.locked = true;
        }) << SpaceTier::inGebrauch << u"a session is open in it"_qs;
        // The singular form; changesLocksAndProcessesKeepIt has the plural.
        QTest::newRow("one change") << factsOf([](Facts& f) { f.dirty = 1; }) << SpaceTier::inGebrauch
                                    << u"1 unsaved change"_qs;
    }
    void verdictTable()
    {
        QFETCH(Facts, facts);
        QFETCH(SpaceTier, tier);
        QFETCH(QString, blocked);
        const Worktrees::Verdict verdict = Worktrees::verdict(facts, worktreeNow());
        QCOMPARE(verdict.tier, tier);
        // An empty text in the table means that there is no blocking reason.
        QCOMPARE(verdict.blocked.value_or(QString()), blocked);
        // The reason also has to stand in the detail line as a part of its own, after the
        // separating dot.
        if (!blocked.isEmpty())
            QVERIFY(verdict.detail.contains(u" \u00B7 "_qs + blocked));
    }

    // Compares whole detail lines, so the order of the parts is fixed as well. The last work is
    // reset in both cases, which leaves its part out.
    void verdictDetailParts()
    {
        const Worktrees::Verdict merged = Worktrees::verdict(factsOf([](Facts& f) {
                                                                 f.merged = true;
                                                                 f.localFiles = {u".env"_qs};
                                                                 f.lastWork.reset();
                                                             }),
                                                             worktreeNow());
        QCOMPARE(merged.detail,
                 u"worktree of app \u00B7 branch fix \u00B7 nothing open, nothing unsaved \u00B7 work is in "
                 u"origin/main \u00B7 local files go to the Trash: .env"_qs);
        // Not merged, with one commit: instead of "work is in" the line says that the commit stays
        // on the branch, and the changed record gets a part of its own.
        const Worktrees::Verdict ahead = Worktrees::verdict(factsOf([](Facts& f) {
                                                                f.ahead = 1;
                                                                f.reportOnly = true;
                                                                f.lastWork.reset();
                                                            }),
                                                            worktreeNow());
        QCOMPARE(ahead.detail,
                 u"worktree of app \u00B7 branch fix \u00B7 nothing open, nothing unsaved \u00B7 1 commit stays "
                 u"on the branch \u00B7 only Tavrin\u2019s .wibbelt changed, saved in the branch"_qs);
    }

    void onlyWibbelt_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("only");
        // The texts have the form of git's status with -z: two status letters, a blank, the path
        // and a NUL. The literal passes its length along, so the NULs within it do not end the
        // string.
        QTest::newRow("changed record") << u" M .wibbelt\0"_qs << true;
        QTest::newRow("plus untracked") << u" M .wibbelt\0?? notes.txt\0"_qs << false;
        // Only the record at the top of the worktree counts, not one of the same name in a folder.
        QTest::newRow("nested record") << u" M sub/.wibbelt\0"_qs << false;
        // In this form a rename gives the new name first and the old one as a field after it.
        // notes.txt is thereby changed too, so the record is not the only change.
        QTest::newRow("renamed from elsewhere") << u"R  .wibbelt\0notes.txt\0"_qs << false;
        // No change at all is not the same as only the record having changed.
        QTest::newRow("nothing") << QString() << false;
    }
    void onlyWibbelt()
    {
        QFETCH(QString, status);
        QFETCH(bool, only);
        const std::optional<std::vector<GitStatusListing::Entry>> entries = GitStatusListing::read(status);
        // The listing may be unreadable as a whole, so the optional is checked before it is used.
        QVERIFY(entries);
        QCOMPARE(Worktrees::onlyWibbelt(*entries), only);
    }

    void onlyWibbeltNames_data()
    {
        QTest::addColumn<QString>("names");
        QTest::addColumn<bool>("only");
        // This overload takes plain names, one to a line. Empty lines and lines of blanks are
        // passed over, but as the row "blank" shows, they do not make up a record by themselves.
        QTest::newRow("names") << u".wibbelt\n\n  \n"_qs << true;
        QTest::newRow("and another") << u".wibbelt\nsrc/a.cpp\n"_qs << false;
        QTest::newRow("blank") << u"  \n"_qs << false;
    }
    void onlyWibbeltNames()
    {
        QFETCH(QString, names);
        QFETCH(bool, only);
        QCOMPARE(Worktrees::onlyWibbelt(names), only);
    }

    void localFilesKeptAndSummarised()
    {
        // Only entries marked "!!" are ignored files, so "new" is not among the local ones.
        const std::optional<std::vector<GitStatusListing::Entry>> entries = GitStatusListing::read(
            u"!! .env\0!! node_modules/\0!! app/build/\0!! tsconfig.tsbuildinfo\0!! .DS_Store\0"
            u"!! secrets/key.pem\0!! with space.txt\0!! \"quoted\"\0!! keys/\0?? new\0"_qs);
        QVERIFY(entries);
        // Things that can be made again drop out: node_modules, the build folder, the tsbuildinfo
        // file and .DS_Store. The folder keys loses its closing slash, and quotes that belong to a
        // name stay.
        QCOMPARE(Worktrees::localIgnored(*entries),
                 (QStringList{u".env"_qs, u"secrets/key.pem"_qs, u"with space.txt"_qs, u"\"quoted\""_qs, u"keys"_qs}));
        // Paths are cut to their first two parts and each result is named once: a/b/c and a/b/d
        // both become a/b.
        QCOMPARE(Worktrees::localSummary({u"a/b/c"_qs, u"a/b/d"_qs, u"e"_qs}), u"a/b, e"_qs);
        // Of five names the first three are written out, in the order given, and the other two
        // become "+2".
        QCOMPARE(Worktrees::localSummary({u"docs/a"_qs, u".env"_qs, u"keys/b"_qs, u"x"_qs, u"y"_qs}),
                 u"docs/a, .env, keys/b +2"_qs);
    }
};

TAVRIN_TEST(WorktreesTest)
#include "WorktreesTest.moc"
