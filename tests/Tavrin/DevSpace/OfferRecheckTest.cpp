/*
 * Asks OfferRecheck::recheck about offers while the test changes the world around them: a child
 * process starts, a link is put in the path, a commit is made. No value means nothing speaks
 * against the removal, and a text is the reason the offer stays. Several tests ask the same offer
 * before and after the change, so that the reason can only come from that change. recheckOffer()
 * and recheckContext() build the two arguments, and the test home folder is shared, which is why
 * tests that write there remove their folders again.
 */
#include "Tavrin/DevSpace/OfferRecheck.h"
#include "Tavrin/DevSpace/ProcessFacts.h"
#include "tests/Tavrin/DevSpace/DevSpaceMetaTypes.h"
#include "tests/Tavrin/DevSpace/FolderUserChild.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/GitRepo.h"
#include "tests/support/SpawnedTestChild.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using RecheckKind = DiskOffer::Kind;

namespace {

// The tier and the 10 bytes are the same for every offer here; the tests vary the kind, the key
// and, where the kind belongs to a project, the repo.
DiskOffer recheckOffer(RecheckKind kind, const QString& key, std::optional<QString> repo = std::nullopt)
{
    DiskOffer offer;
    offer.kind = kind;
    offer.key = key;
    offer.repo = std::move(repo);
    offer.tier = DevSpace::Tier::kannWeg;
    offer.bytes = 10;
    return offer;
}

// The open sessions are the one part the tests vary. The time is taken anew at each call, so a
// recheck after a change is judged at its own moment.
OfferRecheck::Context recheckContext(QSet<QString> sessions = {})
{
    return {std::move(sessions), {}, QDateTime::currentDateTimeUtc(), test::homeDir(), {}};
}

} // namespace

// The look right before a removal: real processes, real git, and every unreadable source
// keeping the offer.
class OfferRecheckTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The child works in node_modules, one level below the project. That keeps both the build
    // files offer, whose key is the whole project, and the ignored folder offer, whose key is
    // node_modules itself.
    void runningChildKeepsItsProject()
    {
        const test::ToolFolder tools;
        test::GitRepo repo;
        repo.commit(u".gitignore"_qs, "node_modules/\n", u"start"_qs);
        test::writeFile(repo.file(u"node_modules/a.js"_qs), "x");
        const DiskOffer build = recheckOffer(RecheckKind::buildFiles, repo.path());
        // Asked before the child starts: without this answer, the reason below could have had
        // another cause.
        QCOMPARE(OfferRecheck::recheck(build, recheckContext()), std::nullopt);
        const test::FolderUserChild child(test::FolderUserChild::Way::workingFolder, repo.file(u"node_modules"_qs));
        // A child that could not start fails here with its own message, not further down as a
        // missing reason.
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        QCOMPARE(OfferRecheck::recheck(build, recheckContext()), std::optional(u"sleep is running in it"_qs));
        QCOMPARE(
            OfferRecheck::recheck(recheckOffer(RecheckKind::ignoredFolder, repo.file(u"node_modules"_qs), repo.path()),
                                  recheckContext()),
            std::optional(u"sleep is running in it"_qs));
    }

    // A dev server started in the project's root loads from its node_modules without working
    // there; the kernel names its working folder with links resolved, so a project reached
    // through a link keeps it too.
    void aServerInTheRootKeepsItsIgnoredFolder_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("as spelled") << false;
        QTest::newRow("reached through a link") << true;
    }
    void aServerInTheRootKeepsItsIgnoredFolder()
    {
        QFETCH(bool, throughLink);
        const test::ToolFolder tools;
        QTemporaryDir place;
        test::GitRepo repo(place.path() + u"/shop"_qs);
        repo.commit(u".gitignore"_qs, "node_modules/\n", u"start"_qs);
        test::writeFile(repo.file(u"node_modules/a.js"_qs), "x");
        QString root = repo.path();
        // In the linked row the offer is spelled through "code", a link to "shop". The kernel
        // reports the server in "shop", so comparing the paths as they are spelled would find no
        // match.
        if (throughLink) {
            root = place.path() + u"/code"_qs;
            QVERIFY(QFile::link(repo.path(), root));
        }
        // The server will work in the root, which is this offer's repo and the parent of its key.
        // A look at processes below the key alone would miss it.
        const DiskOffer modules = recheckOffer(RecheckKind::ignoredFolder, root + u"/node_modules"_qs, root);
        QCOMPARE(OfferRecheck::recheck(modules, recheckContext()), std::nullopt);
        const test::FolderUserChild server(test::FolderUserChild::Way::workingFolder, root);
        QVERIFY2(server.failure().isEmpty(), qPrintable(server.failure()));
        QCOMPARE(OfferRecheck::recheck(modules, recheckContext()), std::optional(u"sleep is running in it"_qs));
    }

    // A session counts when its folder lies inside the offer's root. For a project /p/app, one in
    // /p/app/sub keeps the offer, while one in the parent /p does not, although the project lies
    // inside that folder.
    void sessionsInsideTheRootOnly()
    {
        const test::ToolFolder tools;
        test::GitRepo repo;
        const DiskOffer build = recheckOffer(RecheckKind::buildFiles, repo.path());
        QCOMPARE(OfferRecheck::recheck(build, recheckContext({repo.path() + u"/sub"_qs})),
                 std::optional(u"a session is open in it"_qs));
        QCOMPARE(OfferRecheck::recheck(build, recheckContext({QFileInfo(repo.path()).path()})), std::nullopt);
    }

    // A process list that cannot be read must count as "in use", not as "nothing is running".
    void unreadableProcessListKeepsEverything()
    {
        const test::ToolFolder noLsof({u"git"_qs, u"du"_qs});
        QTemporaryDir gone;
        // This folder is not there, yet the answer is about the failed process check. That check
        // outranks the reasons tied to the folder itself, such as "no longer there" or "no longer
        // a worktree".
        const QString missing = gone.path() + u"/deleted"_qs;
        for (RecheckKind kind :
             {RecheckKind::folder, RecheckKind::buildFiles, RecheckKind::worktree, RecheckKind::ignoredFolder})
            QCOMPARE(OfferRecheck::recheck(recheckOffer(kind, missing, gone.path()), recheckContext()),
                     std::optional(u"could not check what is running in it"_qs));
        // The process table of an application: unreadable keeps it too.
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::app, gone.path()), recheckContext()),
                 std::optional(u"could not check what is running in it"_qs));
    }

    void applicationRunningFromInside()
    {
        const test::ToolFolder tools;
        QTemporaryDir app;
        QDir().mkpath(app.path() + u"/bin"_qs);
        // The copy gives the process a program file inside the application's folder. Starting
        // /bin/sleep itself would leave nothing that ties the process to the application.
        QFile::copy(u"/bin/sleep"_qs, app.path() + u"/bin/sleeper"_qs);
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::app, app.path()), recheckContext()), std::nullopt);
        // 300 seconds outlast the recheck, so the child cannot end by itself before it is looked
        // for.
        const test::SpawnedTestChild child(app.path() + u"/bin/sleeper"_qs, {u"300"_qs});
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::app, app.path()), recheckContext()),
                 std::optional(u"running right now"_qs));
    }

    // With no process in the way, the answer depends on the kind: a reason why the key no longer
    // fits it, or no value for kinds that are not judged by the folder in their key.
    void goneAndUnknownKinds()
    {
        const test::ToolFolder tools;
        QTemporaryDir root;
        // The folder exists, but the offer names no repo. An ignored folder without its project
        // gets the same answer as one that is gone.
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::ignoredFolder, root.path()), recheckContext()),
                 std::optional(u"no longer there"_qs));
        QCOMPARE(
            OfferRecheck::recheck(recheckOffer(RecheckKind::nodeVersion, root.path() + u"/v1"_qs), recheckContext()),
            std::optional(u"no longer there"_qs));
        // The folder is there but is plain, not a git worktree, so being present is not enough for
        // this kind.
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::worktree, root.path()), recheckContext()),
                 std::optional(u"no longer a worktree"_qs));
        // An existing folder is still refused when it is not one that may be removed.
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::folder, root.path()), recheckContext()),
                 std::optional(u"Tavrin does not touch this folder"_qs));
        // These kinds pass although the key is just an unrelated temporary folder: nothing about
        // that folder holds them back.
        for (RecheckKind kind : {RecheckKind::codexArchive, RecheckKind::brewCleanup, RecheckKind::transcripts,
                                 RecheckKind::pnpmStore, RecheckKind::emptyTrash})
            QCOMPARE(OfferRecheck::recheck(recheckOffer(kind, root.path()), recheckContext()), std::nullopt);
        // The key of a Docker offer is a context name, not a path. One text covers both a silent
        // Docker and one with nothing to clean, since either way there is nothing to do.
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::dockerCleanup, u"default"_qs), recheckContext()),
                 std::optional(u"Docker does not answer, or nothing is left to clean"_qs));
    }

    // What is deleted for good stays while a running program works in it, holds a file in it open
    // or has one mapped: a model being served, an app's cache.
    void aPermanentRemovalInUseStays_data()
    {
        using Way = test::FolderUserChild::Way;
        QTest::addColumn<RecheckKind>("kind");
        QTest::addColumn<QString>("key"); // below the home folder
        QTest::addColumn<Way>("way");
        const struct {
            RecheckKind kind;
            QString key;
            const char* name;
        } kinds[] = {
            {RecheckKind::hfModel, u"/.cache/huggingface/hub/models--org--m"_qs, "model"},
            {RecheckKind::nodeVersion, u"/.nvm/versions/node/v18.0.0"_qs, "node version"},
            {RecheckKind::androidImage, u"/Android/Sdk/system-images/android-34"_qs, "android image"},
            {RecheckKind::comesBack, u"/.cache/someapp"_qs, "app cache"},
        };
        const struct {
            Way way;
            const char* name;
        } ways[] = {
            {Way::workingFolder, "working in it"}, {Way::openFile, "a file open"}, {Way::mappedFile, "a file mapped"}};
        // Four kinds times three ways give twelve rows, named like "model, a file open", so a
        // failure tells both halves.
        for (const auto& kind : kinds)
            for (const auto& way : ways)
                QTest::addRow("%s, %s", kind.name, way.name) << kind.kind << kind.key << way.way;
    }
    void aPermanentRemovalInUseStays()
    {
        QFETCH(RecheckKind, kind);
        QFETCH(QString, key);
        QFETCH(test::FolderUserChild::Way, way);
        const QString folder = test::homeDir() + key;
        // The file lies one level below the offered folder and the child is given "sub", so a use
        // deeper inside has to be found too.
        test::writeFile(folder + u"/sub/blob.bin"_qs, "x");
        const DiskOffer offer = recheckOffer(kind, folder);
        QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::nullopt);
        {
            // The block ends the child's lifetime before the folder is deleted below.
            const test::FolderUserChild child(way, folder + u"/sub"_qs);
            QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
            QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::optional(test::FolderUserChild::reason(way)));
        }
        // The home folder outlives the row, and the next way uses the same key again.
        QVERIFY(QDir(folder).removeRecursively());
    }

    // The kernel names what a process uses with links resolved: a folder reached through a link
    // (a cache or a home can be one) is in use all the same.
    void aFolderReachedThroughALinkInUseStays_data()
    {
        using Way = test::FolderUserChild::Way;
        QTest::addColumn<Way>("way");
        QTest::newRow("working in it") << Way::workingFolder;
        QTest::newRow("a file open") << Way::openFile;
        QTest::newRow("a file mapped") << Way::mappedFile;
    }
    void aFolderReachedThroughALinkInUseStays()
    {
        QFETCH(test::FolderUserChild::Way, way);
        const QString real = test::homeDir() + u"/disk2/cache"_qs;
        const QString linked = test::homeDir() + u"/linked-cache"_qs;
        // QFile::link does not replace an existing entry, so a link left by a row that failed
        // early would make the next one fail too. Removing a link leaves its target alone.
        QFile::remove(linked);
        QVERIFY(QDir().mkpath(real));
        QVERIFY(QFile::link(real, linked));
        // The offer is spelled below linked-cache while the files really lie below disk2/cache.
        // Here the link is a folder far above the key, so the whole path has to be resolved, not
        // just its last part.
        const QString folder = linked + u"/huggingface/hub/models--org--linked"_qs;
        test::writeFile(folder + u"/sub/blob.bin"_qs, "x");
        const DiskOffer offer = recheckOffer(RecheckKind::hfModel, folder);
        QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::nullopt);
        {
            const test::FolderUserChild child(way, folder + u"/sub"_qs);
            QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
            QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::optional(test::FolderUserChild::reason(way)));
        }
        // The link goes first and by itself; the real folder is then deleted under its own path.
        QVERIFY(QFile::remove(linked));
        QVERIFY(QDir(test::homeDir() + u"/disk2"_qs).removeRecursively());
    }

    // Takes one worktree through three states: untouched, with a commit of its own, and with an
    // unsaved file on top of that commit.
    void worktreeWorkedOnAgain()
    {
        const test::ToolFolder tools;
        QTemporaryDir root;
        test::GitRepo repo(root.path() + u"/app"_qs);
        repo.commit(u"a.txt"_qs, "a", u"start"_qs);
        const QString worktree = root.path() + u"/app-fix"_qs;
        repo.addWorktree(worktree, u"fix"_qs);
        DiskOffer offer = recheckOffer(RecheckKind::worktree, worktree, repo.path());
        QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::nullopt);
        // The empty commit changes no file, so the worktree still looks unmodified. Only its
        // history tells that someone has worked there.
        repo.git({u"-C"_qs, worktree, u"commit"_qs, u"-q"_qs, u"--allow-empty"_qs, u"-m"_qs, u"more"_qs}, QString());
        QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::optional(u"worked on again"_qs));
        // The commit is still there, but the unsaved file is now the reason given: it outranks the
        // commit, because it exists nowhere else.
        test::writeFile(worktree + u"/b.txt"_qs, "b");
        QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::optional(u"1 unsaved change"_qs));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it, where the full class is visible.
TAVRIN_TEST(OfferRecheckTest)
#include "OfferRecheckTest.moc"
