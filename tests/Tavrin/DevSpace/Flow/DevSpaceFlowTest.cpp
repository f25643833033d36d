#include "tests/Tavrin/DevSpace/AllocatedFile.h"
#include "tests/Tavrin/DevSpace/FolderUserChild.h"
#include "tests/support/BindMount.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/GitRepo.h"
#include "tests/support/HostileRepos.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

// Queues offers through the bridge and waits until the queue has none open; the jobs' states.
QString freeAndWait(RunningApp& app, const QMap<QString, QString>& parameters, const QString& queued)
{
    const ActionResult result = app.action(u"offersFree"_qs, parameters);
    if (result.message != queued)
        return u"queued: "_qs + result.message;
    if (!app.waitForState(
            u"free.open"_qs, [](const QString& open) { return open == u"0"_qs; }, 60000))
        return u"still open: "_qs + app.lastState(u"free.open"_qs);
    return app.snapshot().value(u"free.states"_qs);
}

// The project "app" decided to go on: its build files are offered on their own, not as a
// resting project's leftovers.
bool continued(RunningApp& app)
{
    return app.action(u"steeringDecide"_qs, {{u"project"_qs, u"app"_qs}, {u"verdict"_qs, u"weiter"_qs}}).success
        && app.waitForState(u"steering.app"_qs, [](const QString& row) { return row.contains(u"decision=weiter"_qs); });
}

bool holdsAll(const QString& value, const QStringList& parts)
{
    return std::all_of(parts.begin(), parts.end(), [&value](const QString& part) { return value.contains(part); });
}

// A Hugging Face model in the home, last loaded a day ago. Its age is the snapshots folder's
// time, set on this test's clock, which the program shares: the kernel stamps the real one, which
// a run on another day leaves months away from the program's.
QString modelLoadedYesterday(const QString& home)
{
    const QString model = home + u"/.cache/huggingface/hub/models--org--tiny"_qs;
    test::writeFile(model + u"/snapshots/a/weights.bin"_qs, QByteArray(8192, 'w'));
    test::stampFile(model + u"/snapshots"_qs, QDateTime::currentDateTimeUtc().addDays(-1));
    return model;
}

} // namespace

// The whole road on the real program and a generated home: the scan lists the offers of each
// kind found here, the removal queue's recheck keeps what a running process or unsaved work
// holds, and removes the rest for good or into the Trash with the freed amounts in the snapshot.
class DevSpaceFlowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BridgeFlowFixture> m_flow;

    // The test bundle with one project "app".
    RunningApp& prepareApp()
    {
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.repositories = {u"app"_qs};
        // Its temporary folder is the test's own, not the machine's.
        QDir().mkpath(test::homeDir() + u"/tmp"_qs);
        options.environment.insert(u"TMPDIR"_qs, test::homeDir() + u"/tmp"_qs);
        return m_flow->prepare(options);
    }

    // The test bundle with one project "app" whose ignored node_modules holds 320 MB.
    RunningApp& prepareWithPackages()
    {
        RunningApp& app = prepareApp();
        const test::GitRepo repo = test::GitRepo::existing(app.projectPath(u"app"_qs));
        repo.commit(u".gitignore"_qs, "node_modules/\n", u"ignore the packages"_qs);
        test::allocateFile(repo.file(u"node_modules/big.bin"_qs), 320'000'000);
        return app;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::offscreen);
        QVERIFY(m_flow->ready());
    }
    void cleanup() { m_flow->reset(); }

    void offersAreScannedRecheckedAndRemoved()
    {
        RunningApp& app = prepareWithPackages();
        const QString home = test::homeDir();
        const test::GitRepo repo = test::GitRepo::existing(app.projectPath(u"app"_qs));
        const QString clean = app.watchFolder() + u"/app-fix"_qs;
        const QString dirty = app.watchFolder() + u"/app-wip"_qs;
        repo.addWorktree(clean, u"fix"_qs);
        repo.addWorktree(dirty, u"wip"_qs);
        test::writeFile(dirty + u"/notes.txt"_qs, "unsaved\n");
        const QString model = modelLoadedYesterday(home);
        for (const QString& version : {u"v18.0.0"_qs, u"v20.0.0"_qs})
            test::writeFile(home + u"/.nvm/versions/node/"_qs + version + u"/bin/node"_qs, QByteArray(8192, 'n'));
        test::writeFile(home + u"/fake-tools/docker"_qs,
                        "#!/bin/sh\nprintf '%s\\n' '{\"Type\":\"Containers\",\"TotalCount\":\"3\",\"Active\":\"1\","
                        "\"Reclaimable\":\"20MB\"}' 'Total reclaimed space: 0B'\n");
        QFile::setPermissions(home + u"/fake-tools/docker"_qs, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(continued(app));

        const ActionResult scan = app.action(u"devSpaceScan"_qs);
        QVERIFY2(scan.success, qPrintable(scan.message));
        QCOMPARE(scan.message, u"dev space scan started"_qs);
        QVERIFY(app.waitForState(
            u"diskoffers"_qs, [](const QString& value) { return value.contains(u"buildFiles:"_qs); }, 60000));
        QVERIFY2(holdsAll(app.lastState(u"diskoffers"_qs),
                          {u"worktree:0:app-fix"_qs, u"worktree:2:app-wip"_qs, u"buildFiles:1:app"_qs,
                           u"hfModel:2:org/tiny"_qs, u"nodeVersion:1:Node v18.0.0"_qs, u"dockerCleanup:1:"_qs}),
                 qPrintable(app.lastState(u"diskoffers"_qs)));
        QCOMPARE(app.lastState(u"diskoffers.blocked"_qs), u"1"_qs);

        QProcess child;
        child.setWorkingDirectory(repo.file(u"node_modules"_qs));
        child.start(u"/bin/sleep"_qs, {u"300"_qs});
        QVERIFY(child.waitForStarted());
        const QString buildId = u"buildFiles:"_qs + repo.path();
        const QString dirtyId = u"worktree:"_qs + dirty;
        const QString states = freeAndWait(app, {{u"ids"_qs, buildId + u',' + dirtyId}}, u"2 queued"_qs);
        QVERIFY2(
            holdsAll(states,
                     {buildId + u"=skipped(sleep is running in it)"_qs, dirtyId + u"=skipped(1 unsaved change)"_qs}),
            qPrintable(states));
        QVERIFY(QFileInfo::exists(repo.file(u"node_modules/big.bin"_qs)));
        child.kill();
        child.waitForFinished();
        // Measured again once it ended: the old reason no longer stands beside the offer.
        QVERIFY(app.action(u"devSpaceScan"_qs).success);
        QVERIFY2(app.waitForState(
                     u"free.states"_qs,
                     [&buildId](const QString& value) { return !value.contains(buildId + u"=skipped("_qs); }, 60000),
                 qPrintable(app.lastState(u"free.states"_qs)));

        const QString done = freeAndWait(
            app, {{u"kinds"_qs, u"buildFiles,worktree,hfModel,nodeVersion,dockerCleanup"_qs}}, u"5 queued"_qs);
        QVERIFY2(
            holdsAll(done,
                     {buildId + u"=done("_qs, u"worktree:"_qs + clean + u"=done("_qs,
                      u"hfModel:"_qs + model + u"=done("_qs, u"dockerCleanup:default=skipped(nothing to free)"_qs}),
            qPrintable(done));
        QVERIFY(!QFileInfo::exists(repo.file(u"node_modules"_qs)));
        QVERIFY(!QFileInfo::exists(clean));
        QVERIFY(!QFileInfo::exists(model));
        QVERIFY(!QFileInfo::exists(home + u"/.nvm/versions/node/v18.0.0"_qs));
        QVERIFY(QFileInfo::exists(home + u"/.nvm/versions/node/v20.0.0/bin/node"_qs));
        QVERIFY(QFileInfo::exists(dirty + u"/notes.txt"_qs));
        const QMap<QString, QString> after = app.snapshot();
        QVERIFY2(after.value(u"free.freed"_qs).toLongLong() >= 320'000'000, qPrintable(after.value(u"free.freed"_qs)));
        QVERIFY(!after.value(u"diskoffers"_qs).contains(u"buildFiles:"_qs));
        QVERIFY(after.value(u"diskoffers"_qs).contains(u"worktree:2:app-wip"_qs));
    }

    // A local file whose name git quotes in its lines reaches the Trash, as the offer says,
    // before git removes the worktree.
    void aWorktreesLocalFileGoesToTheTrash()
    {
        RunningApp& app = prepareApp();
        const test::GitRepo repo = test::GitRepo::existing(app.projectPath(u"app"_qs));
        repo.commit(u".gitignore"_qs, "*.env\n", u"ignore local settings"_qs);
        const QString worktree = app.watchFolder() + u"/app-fix"_qs;
        repo.addWorktree(worktree, u"fix"_qs);
        const QString name = u"caf\u00E9.env"_qs;
        test::writeFile(worktree + u'/' + name, "KEY=1\n");
        QVERIFY2(app.start(), qPrintable(app.error()));

        const ActionResult scan = app.action(u"devSpaceScan"_qs);
        QVERIFY2(scan.success, qPrintable(scan.message));
        QVERIFY(app.waitForState(
            u"diskoffers"_qs, [](const QString& value) { return value.contains(u"worktree:"_qs); }, 60000));
        QVERIFY2(app.lastState(u"diskoffers"_qs).contains(u"worktree:1:app-fix"_qs),
                 qPrintable(app.lastState(u"diskoffers"_qs)));

        const QString id = u"worktree:"_qs + worktree;
        const QString states = freeAndWait(app, {{u"ids"_qs, id}}, u"1 queued"_qs);
        QVERIFY2(states.contains(id + u"=done("_qs), qPrintable(states));
        QVERIFY(!QFileInfo::exists(worktree));
        const QString trashed = test::homeDir() + u"/.local/share/Trash/files/Local files of app-fix/"_qs + name;
        QCOMPARE(test::readFile(trashed), QByteArray("KEY=1\n"));
    }

    // A git of a worktree's survey that cannot run after the earlier ones worked is said in the
    // launcher's words, never as a missing main branch: the main repository keeps its refs where
    // the program reads no file (a ref table), and its own config.worktree names more filter
    // drivers than the listing takes, so git runs in the worktree but not in the repository.
    void aWorktreesLaterGitThatCannotRunIsSaid()
    {
        RunningApp& app = prepareApp();
        const test::GitRepo repo = test::GitRepo::existing(app.projectPath(u"app"_qs));
        const QString worktree = app.watchFolder() + u"/app-fix"_qs;
        repo.addWorktree(worktree, u"fix"_qs);
        repo.git({u"config"_qs, u"extensions.worktreeConfig"_qs, u"true"_qs});
        test::HostileRepos::overfillDriverListing(repo.path(), u"config.worktree"_qs);
        QVERIFY(QDir().mkpath(repo.path() + u"/.git/reftable"_qs));
        QVERIFY2(app.start(), qPrintable(app.error()));

        QVERIFY(app.action(u"devSpaceScan"_qs).success);
        QVERIFY2(app.waitForState(
                     u"diskoffers"_qs, [](const QString& value) { return value.contains(u"worktree:"_qs); }, 60000),
                 qPrintable(app.lastState(u"diskoffers"_qs)));
        QVERIFY2(app.lastState(u"diskoffers"_qs).contains(u"worktree:2:app-fix"_qs),
                 qPrintable(app.lastState(u"diskoffers"_qs)));
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mac"_qs}, {u"select"_qs, u"tier:inGebrauch"_qs}}).success);
        const QString words = u"git could not run in "_qs + repo.path() + u" ("_qs;
        const auto row = app.waitForNode([&words](const UITopologyNode& node) {
            return node.role == u"item"_qs && node.metadata.value(u"text"_qs) == u"app-fix"_qs
                && node.label.value_or(QString()).contains(words);
        });
        QVERIFY2(row, qPrintable(words));
        QVERIFY2(!row->label.value_or(QString()).contains(u"no main branch"_qs),
                 qPrintable(row->label.value_or(QString())));
    }

    // On the real program: a build folder a running program holds a file of stays with that
    // reason, and a model folder with a mount inside is removed beside the mount, never through it.
    void whatIsHeldOrMountedStays()
    {
        RunningApp& app = prepareWithPackages();
        const QString home = test::homeDir();
        const test::GitRepo repo = test::GitRepo::existing(app.projectPath(u"app"_qs));
        const QString model = modelLoadedYesterday(home);
        test::writeFile(home + u"/shared/models/keep.bin"_qs, "keep");
        QDir().mkpath(model + u"/snapshots/b"_qs);
        const test::BindMount mount(home + u"/shared/models"_qs, model + u"/snapshots/b"_qs);
        if (!mount.failure().isEmpty())
            QSKIP(qPrintable(mount.failure()));
        const test::FolderUserChild tail(test::FolderUserChild::Way::openFile, repo.file(u"node_modules/pkg"_qs));
        QVERIFY2(tail.failure().isEmpty(), qPrintable(tail.failure()));
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(continued(app));

        QVERIFY(app.action(u"devSpaceScan"_qs).success);
        QVERIFY(app.waitForState(
            u"diskoffers"_qs,
            [](const QString& value) { return value.contains(u"buildFiles:"_qs) && value.contains(u"hfModel:"_qs); },
            60000));
        const QString buildId = u"buildFiles:"_qs + repo.path();
        const QString modelId = u"hfModel:"_qs + model;
        const QString states = freeAndWait(app, {{u"ids"_qs, buildId + u',' + modelId}}, u"2 queued"_qs);

        QVERIFY2(
            holdsAll(states,
                     {buildId + u"=skipped("_qs + repo.file(u"node_modules"_qs) + u" (tail has a file in it open))"_qs,
                      modelId + u"=skipped(not all removed: "_qs + model
                          + u"/snapshots/b (another file system is mounted here))"_qs}),
            qPrintable(states));
        QVERIFY(QFileInfo::exists(repo.file(u"node_modules/big.bin"_qs)));
        QVERIFY(QFileInfo::exists(home + u"/shared/models/keep.bin"_qs));
        QVERIFY(!QFileInfo::exists(model + u"/snapshots/a"_qs));
    }
};

TAVRIN_TEST(DevSpaceFlowTest)
#include "DevSpaceFlowTest.moc"
