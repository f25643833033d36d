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
    void runningChildKeepsItsProject()
    {
        const test::ToolFolder tools;
        test::GitRepo repo;
        repo.commit(u".gitignore"_qs, "node_modules/\n", u"start"_qs);
        test::writeFile(repo.file(u"node_modules/a.js"_qs), "x");
        const DiskOffer build = recheckOffer(RecheckKind::buildFiles, repo.path());
        QCOMPARE(OfferRecheck::recheck(build, recheckContext()), std::nullopt);
        const test::FolderUserChild child(test::FolderUserChild::Way::workingFolder, repo.file(u"node_modules"_qs));
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        QCOMPARE(OfferRecheck::recheck(build, recheckContext()), std::optional(u"sleep is running in it"_qs));
        QCOMPARE(
            OfferRecheck::recheck(recheckOffer(RecheckKind::ignoredFolder, repo.file(u"node_modules"_qs), repo.path()),
                                  recheckContext()),
            std::optional(u"sleep is running in it"_qs));
    }

    void sessionsInsideTheRootOnly()
    {
        const test::ToolFolder tools;
        test::GitRepo repo;
        const DiskOffer build = recheckOffer(RecheckKind::buildFiles, repo.path());
        QCOMPARE(OfferRecheck::recheck(build, recheckContext({repo.path() + u"/sub"_qs})),
                 std::optional(u"a session is open in it"_qs));
        QCOMPARE(OfferRecheck::recheck(build, recheckContext({QFileInfo(repo.path()).path()})), std::nullopt);
    }

    void unreadableProcessListKeepsEverything()
    {
        const test::ToolFolder noLsof({u"git"_qs, u"du"_qs});
        QTemporaryDir gone;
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
        QFile::copy(u"/bin/sleep"_qs, app.path() + u"/bin/sleeper"_qs);
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::app, app.path()), recheckContext()), std::nullopt);
        const test::SpawnedTestChild child(app.path() + u"/bin/sleeper"_qs, {u"300"_qs});
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::app, app.path()), recheckContext()),
                 std::optional(u"running right now"_qs));
    }

    void goneAndUnknownKinds()
    {
        const test::ToolFolder tools;
        QTemporaryDir root;
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::ignoredFolder, root.path()), recheckContext()),
                 std::optional(u"no longer there"_qs));
        QCOMPARE(
            OfferRecheck::recheck(recheckOffer(RecheckKind::nodeVersion, root.path() + u"/v1"_qs), recheckContext()),
            std::optional(u"no longer there"_qs));
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::worktree, root.path()), recheckContext()),
                 std::optional(u"no longer a worktree"_qs));
        QCOMPARE(OfferRecheck::recheck(recheckOffer(RecheckKind::folder, root.path()), recheckContext()),
                 std::optional(u"Tavrin does not touch this folder"_qs));
        for (RecheckKind kind : {RecheckKind::codexArchive, RecheckKind::brewCleanup, RecheckKind::transcripts,
                                 RecheckKind::pnpmStore, RecheckKind::emptyTrash})
            QCOMPARE(OfferRecheck::recheck(recheckOffer(kind, root.path()), recheckContext()), std::nullopt);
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
        test::writeFile(folder + u"/sub/blob.bin"_qs, "x");
        const DiskOffer offer = recheckOffer(kind, folder);
        QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::nullopt);
        {
            const test::FolderUserChild child(way, folder + u"/sub"_qs);
            QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
            QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::optional(test::FolderUserChild::reason(way)));
        }
        QVERIFY(QDir(folder).removeRecursively());
    }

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
        repo.git({u"-C"_qs, worktree, u"commit"_qs, u"-q"_qs, u"--allow-empty"_qs, u"-m"_qs, u"more"_qs}, QString());
        QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::optional(u"worked on again"_qs));
        test::writeFile(worktree + u"/b.txt"_qs, "b");
        QCOMPARE(OfferRecheck::recheck(offer, recheckContext()), std::optional(u"1 unsaved change"_qs));
    }
};

TAVRIN_TEST(OfferRecheckTest)
#include "OfferRecheckTest.moc"
