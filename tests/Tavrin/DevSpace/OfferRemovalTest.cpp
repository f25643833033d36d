/*
 * Carries out removals with OfferRemoval::remove in the test home folder and checks two things
 * after each: the outcome, and what is really left on disk. A refused or failed removal answers 0
 * bytes, while one that worked answers a positive figure, so callers can tell them apart. The
 * cases go from permanent deletion through the Trash to removal by a tool, where fake programs
 * stand in and their recorded calls are compared. init() and cleanup() give each row new fakes and
 * clear the folders the rows share.
 */
#include "Tavrin/DevSpace/OfferRemoval.h"
#include "Tavrin/DevSpace/DiskUsage.h"
#include "Tavrin/DevSpace/DockerOffers.h"
#include "Tavrin/DevSpace/ToolOffers.h"
#include "Tavrin/DevSpace/TrashFolder.h"
#include "tests/Tavrin/DevSpace/AllocatedFile.h"
#include "tests/Tavrin/DevSpace/DevSpaceMetaTypes.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/support/BindMount.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using RemovalKind = DiskOffer::Kind;

namespace {

// The 500 bytes are a marker: a deletion that goes through hands the offer's own figure back, so
// 500 means removed and 0 means refused. Tests about the figure itself pass another one.
DiskOffer removalOffer(RemovalKind kind, const QString& key, qint64 bytes = 500)
{
    DiskOffer offer;
    offer.kind = kind;
    offer.key = key;
    offer.bytes = bytes;
    return offer;
}

QString offerHome()
{
    return test::homeDir();
}

// The moment these kinds are removed at: none of them judges age, so any moment does.
QDateTime removalNow()
{
    return QDateTime::currentDateTimeUtc();
}

// The file inside lets a test see whether the folder's content survived, and keeps the folder from
// being empty.
void makeFolder(const QString& path)
{
    test::writeFile(path + u"/content.bin"_qs, "data");
}

} // namespace

// Each kind removed its own way: deleted for good only strictly inside its own root, to the
// Trash, or by its tool, whose "nothing reclaimed" is no failure.
class OfferRemovalTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ToolFolder> m_tools;

private Q_SLOTS:
    // Qt Test calls this before each test function and each of its data rows, so a fake program or
    // a recorded call does not carry over to the next one.
    void init() { m_tools = std::make_unique<test::ToolFolder>(); }
    void cleanup()
    {
        m_tools.reset();
        // The home folder is the same for all rows. What a refused removal rightly left behind
        // would otherwise be found by the next row.
        for (const QString& folder :
             {u"/.cache/huggingface"_qs, u"/.nvm"_qs, u"/Android"_qs, u"/outside"_qs, u"/Applications"_qs})
            QDir(offerHome() + folder).removeRecursively();
    }

    // The root depends on the kind, and so does the depth allowed below it: a model or a node
    // version is one folder directly in its root, while an Android image may lie several levels
    // down, as in android-34/x/y.
    void permanentDeletionOnlyInsideItsOwnRoot_data()
    {
        QTest::addColumn<RemovalKind>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("removed");
        QTest::newRow("model") << RemovalKind::hfModel << u"/.cache/huggingface/hub/models--org--m"_qs << true;
        QTest::newRow("node version") << RemovalKind::nodeVersion << u"/.nvm/versions/node/v18.0.0"_qs << true;
        QTest::newRow("android image") << RemovalKind::androidImage << u"/Android/Sdk/system-images/android-34/x/y"_qs
                                       << true;
        // A real node version folder, offered as a model: the path alone is not enough, it must
        // fit the kind.
        QTest::newRow("another kind's root") << RemovalKind::hfModel << u"/.nvm/versions/node/v18.0.0"_qs << false;
        QTest::newRow("the root itself") << RemovalKind::androidImage << u"/Android/Sdk/system-images"_qs << false;
        // The name ends right after the prefix, so it names no model.
        QTest::newRow("the prefix itself") << RemovalKind::hfModel << u"/.cache/huggingface/hub/models--"_qs << false;
        // This path leads to v2, a folder that could be removed under its plain name. It is
        // refused because of the ".." in its spelling, and the last check of the test makes sure
        // v2 is still there.
        QTest::newRow("dot dot") << RemovalKind::nodeVersion << u"/.nvm/versions/node/v2/../v2"_qs << false;
        // By its text this path lies below the root, but it leads to the root itself. Deleting it
        // would take every image.
        QTest::newRow("dot dot at the end, the root itself")
            << RemovalKind::androidImage << u"/Android/Sdk/system-images/android-34/.."_qs << false;
        // A part of a model is no unit of removal: taking only its blobs would leave a broken
        // model behind.
        QTest::newRow("inside a model") << RemovalKind::hfModel << u"/.cache/huggingface/hub/models--org--m/blobs"_qs
                                        << false;
        QTest::newRow("inside a version")
            << RemovalKind::nodeVersion << u"/.nvm/versions/node/v18.0.0/lib/x"_qs << false;
        QTest::newRow("outside") << RemovalKind::nodeVersion << u"/outside/v1"_qs << false;
    }
    void permanentDeletionOnlyInsideItsOwnRoot()
    {
        QFETCH(RemovalKind, kind);
        QFETCH(QString, key);
        QFETCH(bool, removed);
        // The two folders that the ".." rows step through have to exist first, or the file system
        // could not follow those paths. They are made for the other rows as well.
        makeFolder(offerHome() + u"/.nvm/versions/node/v2"_qs);
        makeFolder(offerHome() + u"/Android/Sdk/system-images/android-34"_qs);
        makeFolder(offerHome() + key);
        const OfferRemoval::Outcome outcome = OfferRemoval::remove(removalOffer(kind, offerHome() + key), offerHome(),
                                                                   removalNow());
        QCOMPARE(outcome.bytes, removed ? qint64(500) : qint64(0));
        // The outcome alone could be wrong, so the disk is asked too: the content must be gone
        // exactly when the row says removed.
        QCOMPARE(QFileInfo::exists(offerHome() + key + u"/content.bin"_qs), !removed);
        QVERIFY(QFileInfo::exists(offerHome() + u"/.nvm/versions/node/v2/content.bin"_qs));
    }

    // Two links with opposite results: a version that is itself a link out of its root is refused,
    // while a model below a linked root is deleted. What counts is whether the resolved folder
    // lies inside the resolved root.
    void linksAreResolvedBeforeDeleting()
    {
        makeFolder(offerHome() + u"/outside/precious"_qs);
        QDir().mkpath(offerHome() + u"/.nvm/versions/node"_qs);
        // By name this is a version directly in its root, but it resolves to outside/precious.
        // Following it would delete a folder that has nothing to do with node.
        QFile::link(offerHome() + u"/outside/precious"_qs, offerHome() + u"/.nvm/versions/node/v20.0.0"_qs);
        QDir().mkpath(offerHome() + u"/.cache/huggingface"_qs);
        QFile::link(offerHome() + u"/outside"_qs, offerHome() + u"/.cache/huggingface/hub"_qs);
        makeFolder(offerHome() + u"/outside/models--a"_qs);
        QCOMPARE(OfferRemoval::remove(
                     removalOffer(RemovalKind::nodeVersion, offerHome() + u"/.nvm/versions/node/v20.0.0"_qs),
                     offerHome(), removalNow())
                     .bytes,
                 qint64(0));
        QVERIFY(QFileInfo::exists(offerHome() + u"/outside/precious/content.bin"_qs));
        // A hub that is itself a link: its models lie inside the resolved hub, and go.
        QCOMPARE(OfferRemoval::remove(
                     removalOffer(RemovalKind::hfModel, offerHome() + u"/.cache/huggingface/hub/models--a"_qs),
                     offerHome(), removalNow())
                     .bytes,
                 qint64(500));
        QVERIFY(!QFileInfo::exists(offerHome() + u"/outside/models--a"_qs));
    }

    // A model file also linked from outside the model gives nothing back when the model goes: the
    // freed figure (the scan's measure) leaves it out; linked twice inside, it counts once.
    void aFileLinkedFromOutsideFreesNothing_data() { test::secondLinkRows(); }
    void aFileLinkedFromOutsideFreesNothing()
    {
        QFETCH(bool, linkedOutside);
        const QString model = offerHome() + u"/.cache/huggingface/hub/models--org--shared"_qs;
        const QString blob = model + u"/blobs/weights.bin"_qs;
        // One MiB makes the blob's share easy to tell from that of the small config file next to
        // it.
        test::writeFile(blob, QByteArray(1'048'576, 'w'));
        test::writeFile(model + u"/config.json"_qs, "{}");
        QVERIFY(QDir().mkpath(offerHome() + u"/outside"_qs));
        // The second name lies either outside the model, where it keeps the data alive, or inside
        // it, where it goes along with the first.
        const QString other = linkedOutside ? offerHome() + u"/outside/weights.bin"_qs : model + u"/weights.bin"_qs;
        const qint64 blocks = test::linkAgain(blob, other);
        QVERIFY(blocks > 0);
        // Measured while the model still exists, and with the same function as the scan, so the
        // offer carries the figure a user would have seen.
        const qint64 measured = DiskUsage::sizes({model}).value(model);
        QVERIFY(measured >= blocks);

        const OfferRemoval::Outcome outcome = OfferRemoval::remove(removalOffer(RemovalKind::hfModel, model, measured),
                                                                   offerHome(), removalNow());

        QVERIFY(!QFileInfo::exists(model));
        QCOMPARE(outcome.left, QString());
        // Suppose the blob takes 1,048,576 bytes on disk and the rest 8,192, so 1,056,768 are
        // measured. With the second name outside, 8,192 are freed; with both names inside, the
        // full figure is.
        QCOMPARE(outcome.bytes, linkedOutside ? measured - blocks : measured);
        // The name outside still has to give the whole file: deleting the model took away one
        // name, not the data.
        if (linkedOutside)
            QCOMPARE(QFileInfo(other).size(), qint64(1'048'576));
    }

    // A mount inside a model folder is not emptied through: what lies beside it goes, the mount
    // and what it shows stay, and the outcome names it.
    void aMountInsideIsNotEmptied()
    {
        const QString model = offerHome() + u"/.cache/huggingface/hub/models--org--m"_qs;
        makeFolder(model + u"/snapshots"_qs);
        makeFolder(offerHome() + u"/outside/shared"_qs);
        // The mount covers the content.bin just made in snapshots with the one from
        // outside/shared. As a local object it is gone before cleanup() deletes both folders.
        const test::BindMount mount(offerHome() + u"/outside/shared"_qs, model + u"/snapshots"_qs);
        // Where the system does not let the test mount, there is nothing to check, so the test is
        // skipped instead of failing.
        if (!mount.failure().isEmpty())
            QSKIP(qPrintable(mount.failure()));
        // Written beside the mount, to show that the removal does go on with the rest of the
        // model.
        test::writeFile(model + u"/config.json"_qs, "{}");

        const OfferRemoval::Outcome outcome = OfferRemoval::remove(removalOffer(RemovalKind::hfModel, model),
                                                                   offerHome(), removalNow());

        QVERIFY(QFileInfo::exists(offerHome() + u"/outside/shared/content.bin"_qs));
        QVERIFY(!QFileInfo::exists(model + u"/config.json"_qs));
        // What could not be deleted is named with its path and the reason, so a partial removal
        // does not pass for a full one.
        QCOMPARE(outcome.left, model + u"/snapshots (another file system is mounted here)"_qs);
    }

    // An application goes to the Trash only from a folder applications are found in.
    void appsOnlyFromTheirFolders()
    {
        // Both files have the same name and content and differ only in their folder, so the folder
        // alone decides.
        const QString stray = offerHome() + u"/outside/Tool.AppImage"_qs;
        const QString app = offerHome() + u"/Applications/Tool.AppImage"_qs;
        test::writeFile(stray, "elf");
        test::writeFile(app, "elf");
        QCOMPARE(OfferRemoval::remove(removalOffer(RemovalKind::app, stray), offerHome(), removalNow()).bytes,
                 qint64(0));
        QVERIFY(QFileInfo::exists(stray));
        QCOMPARE(OfferRemoval::remove(removalOffer(RemovalKind::app, app), offerHome(), removalNow()).bytes,
                 qint64(500));
        QVERIFY(!QFileInfo::exists(app));
    }

    // An offer with a size of 0 still answers 1 after its folder was moved. A plain 0 would read
    // as "nothing was removed".
    void trashKindsAnswerAtLeastOne()
    {
        makeFolder(offerHome() + u"/outside/ignored"_qs);
        DiskOffer ignored = removalOffer(RemovalKind::ignoredFolder, offerHome() + u"/outside/ignored"_qs, 0);
        // The project the folder was found in. It has to be set, because an ignored folder without
        // one is refused.
        ignored.repo = offerHome() + u"/outside"_qs;
        const OfferRemoval::Outcome outcome = OfferRemoval::remove(ignored, offerHome(), removalNow());
        QCOMPARE(outcome.bytes, qint64(1));
        QVERIFY(!QFileInfo::exists(offerHome() + u"/outside/ignored"_qs));
        // The Trash keeps an entry in two places: the content under files and a .trashinfo record
        // of the same name under info. Both are needed for a file manager to put it back.
        QVERIFY(QFileInfo::exists(TrashFolder::forHome(test::homeDir()).root() + u"/files/ignored/content.bin"_qs));
        QVERIFY(QFileInfo::exists(TrashFolder::forHome(test::homeDir()).root() + u"/info/ignored.trashinfo"_qs));
        // The offer says 500, but the folder was never made: nothing moved, so the answer is 0 and
        // not the figure from the offer.
        QCOMPARE(OfferRemoval::remove(removalOffer(RemovalKind::folder, offerHome() + u"/outside/none"_qs), offerHome(),
                                      removalNow())
                     .bytes,
                 qint64(0));
        // Emptying must succeed and take the entry away. It also frees the name "ignored" in the
        // Trash.
        QVERIFY(TrashFolder::forHome(test::homeDir()).empty().has_value());
        QVERIFY(!QFileInfo::exists(TrashFolder::forHome(test::homeDir()).root() + u"/files/ignored"_qs));
    }

    // What goes to the Trash stays inside the root it was found under, as a deletion does.
    void trashKindsStayInsideTheirRoot_data()
    {
        QTest::addColumn<RemovalKind>("kind");
        QTest::addColumn<QString>("repo");
        QTest::addColumn<bool>("link");
        QTest::newRow("ignored folder without its project") << RemovalKind::ignoredFolder << QString() << false;
        QTest::newRow("ignored folder of another project")
            << RemovalKind::ignoredFolder << u"/outside/elsewhere"_qs << false;
        // The entry lies in the right project by its name, but it is a link to outside/precious.
        // Here the resolved place is what rules it out.
        QTest::newRow("ignored folder as a link out") << RemovalKind::ignoredFolder << u"/outside/project"_qs << true;
        QTest::newRow("folder as a link out") << RemovalKind::folder << QString() << true;
        QTest::newRow("app as a link out") << RemovalKind::app << QString() << true;
    }
    void trashKindsStayInsideTheirRoot()
    {
        QFETCH(RemovalKind, kind);
        QFETCH(QString, repo);
        QFETCH(bool, link);
        makeFolder(offerHome() + u"/outside/precious"_qs);
        QDir().mkpath(offerHome() + u"/outside/project"_qs);
        const QString key = offerHome() + u"/outside/project/entry"_qs;
        // QFile::link fails when the name is taken, so this relies on cleanup() having removed the
        // previous row's entry.
        if (link)
            QVERIFY(QFile::link(offerHome() + u"/outside/precious"_qs, key));
        else
            makeFolder(key);
        DiskOffer offer = removalOffer(kind, key, 10);
        // An empty column leaves the repo unset, which is not the same as a repo with an empty
        // path.
        if (!repo.isEmpty())
            offer.repo = offerHome() + repo;
        QCOMPARE(OfferRemoval::remove(offer, offerHome(), removalNow()).bytes, qint64(0));
        // For a link the content it leads to has to survive, for a plain folder its own content.
        QVERIFY(QFileInfo::exists(link ? offerHome() + u"/outside/precious/content.bin"_qs : key + u"/content.bin"_qs));
    }

    // A folder in .cache is not enough for this kind: pip's cache is refused while some-app's
    // goes.
    void cachesThatComeBackOnlyAsListed()
    {
        makeFolder(offerHome() + u"/.cache/some-app"_qs);
        makeFolder(offerHome() + u"/.cache/pip"_qs);
        QCOMPARE(OfferRemoval::remove(removalOffer(RemovalKind::comesBack, offerHome() + u"/.cache/pip"_qs),
                                      offerHome(), removalNow())
                     .bytes,
                 qint64(0));
        QVERIFY(QFileInfo::exists(offerHome() + u"/.cache/pip/content.bin"_qs));
        // The offer's size is 0 here, so the 1 is the least a successful removal answers.
        QCOMPARE(OfferRemoval::remove(removalOffer(RemovalKind::comesBack, offerHome() + u"/.cache/some-app"_qs, 0),
                                      offerHome(), removalNow())
                     .bytes,
                 qint64(1));
        QVERIFY(!QFileInfo::exists(offerHome() + u"/.cache/some-app"_qs));
        // The ".." leads back to the refused pip folder. It must not get through under another
        // spelling.
        QCOMPARE(OfferRemoval::remove(removalOffer(RemovalKind::comesBack, offerHome() + u"/.cache/x/../pip"_qs),
                                      offerHome(), removalNow())
                     .bytes,
                 qint64(0));
    }

    // Goes through what Docker can answer: a total of zero, a real total, no total at all, and a
    // failed command.
    void dockerPrunesReportNothingToFree()
    {
        m_tools->addFake(u"docker"_qs, u"Deleted: sha256:1\nTotal reclaimed space: 0B\n"_qs);
        const OfferRemoval::Outcome cleanup = OfferRemoval::remove(
            removalOffer(RemovalKind::dockerCleanup, u"default"_qs), offerHome(), removalNow());
        // The true beside the 0 marks a command that worked but had nothing to free, which sets it
        // apart from the failure at the end.
        QCOMPARE(cleanup, (OfferRemoval::Outcome{0, true}));
        // The order matters: image prune -a spares images that a container still uses, so stopped
        // containers have to go first. The calls are compared before the next removal adds its
        // own.
        QCOMPARE(m_tools->calls(u"docker"_qs),
                 (QStringList{u"--context default container prune -f"_qs, u"--context default builder prune -a -f"_qs,
                              u"--context default image prune -a -f"_qs}));
        const OfferRemoval::Outcome images = OfferRemoval::remove(
            removalOffer(RemovalKind::dockerImages, u"default"_qs), offerHome(), removalNow());
        QCOMPARE(images, (OfferRemoval::Outcome{0, true}));
        // The fake gives the same text to all three prunes, so their totals add up: 3 times 1.5 GB
        // is 4,500,000,000 bytes, with GB counted as 1000 to the third.
        m_tools->addFake(u"docker"_qs, u"Total reclaimed space: 1.5GB\n"_qs);
        QCOMPARE(
            OfferRemoval::remove(removalOffer(RemovalKind::dockerCleanup, u"default"_qs), offerHome(), removalNow())
                .bytes,
            qint64(4'500'000'000));
        // The command succeeds but its output has no total, so the offer's own 77 bytes are the
        // best figure there is.
        m_tools->addFake(u"docker"_qs, u"no such thing"_qs);
        QCOMPARE(
            OfferRemoval::remove(removalOffer(RemovalKind::dockerImages, u"default"_qs, 77), offerHome(), removalNow())
                .bytes,
            qint64(77));
        // The last argument is the exit code. A failing command yields an empty outcome, whatever
        // it printed.
        m_tools->addFake(u"docker"_qs, u"daemon down"_qs, 1);
        QCOMPARE(
            OfferRemoval::remove(removalOffer(RemovalKind::dockerCleanup, u"default"_qs), offerHome(), removalNow()),
            OfferRemoval::Outcome{});
    }

    void toolRemovalsRunTheirCommand()
    {
        // ollama prints no figure, so a successful exit is answered with the offer's 500. The key
        // is passed on as the model's name.
        m_tools->addFake(u"ollama"_qs, QString());
        QCOMPARE(OfferRemoval::remove(removalOffer(RemovalKind::ollama, u"llama3:latest"_qs), offerHome(), removalNow())
                     .bytes,
                 qint64(500));
        QCOMPARE(m_tools->calls(u"ollama"_qs), QStringList{u"rm llama3:latest"_qs});
        // No brew has been set up yet, so the removal answers 0 without running anything.
        QCOMPARE(
            OfferRemoval::remove(removalOffer(RemovalKind::brewCleanup, u"brew"_qs), offerHome(), removalNow()).bytes,
            qint64(0));
        m_tools->addFake(u"brew"_qs, QString(), 1);
        QCOMPARE(
            OfferRemoval::remove(removalOffer(RemovalKind::brewCleanup, u"brew"_qs), offerHome(), removalNow()).bytes,
            qint64(0));
        // One call, though two removals were asked for: the first had no brew to run, and the
        // second ran it and got exit code 1.
        QCOMPARE(m_tools->calls(u"brew"_qs), QStringList{u"cleanup"_qs});
        makeFolder(ToolOffers::pnpmStorePath(offerHome()));
        m_tools->addFake(u"pnpm"_qs, QString());
        // The offer says 500 but the answer is 1. The fake prune deletes nothing from the store,
        // so the offer's figure is not claimed, and the successful run still answers more than 0.
        QCOMPARE(OfferRemoval::remove(removalOffer(RemovalKind::pnpmStore, ToolOffers::pnpmStorePath(offerHome())),
                                      offerHome(), removalNow())
                     .bytes,
                 qint64(1));
        QCOMPARE(m_tools->calls(u"pnpm"_qs), QStringList{u"store prune"_qs});
    }
};

TAVRIN_TEST(OfferRemovalTest)
#include "OfferRemovalTest.moc"
