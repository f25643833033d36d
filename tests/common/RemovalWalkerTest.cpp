/*
 * Builds small trees in a temporary folder, has RemovalWalker remove or empty them, and compares
 * both its report and what is left on disk. The table-driven case goes from a Layout value through
 * build, which lays out the tree and may hand back a mount, to one removal and its checks. The
 * other cases set up their own trees for refused paths, a stop, hard links, a swapped folder and
 * emptying. Sizes are measured before the removal, since the entries are gone afterwards.
 */
#include "common/RemovalWalker.h"
#include "tests/support/BindMount.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;

namespace {

// The trees below are built under `dir`: `root/victim` is removed, `outside` must survive.
enum class Layout {
    linkToOutside,
    linkOnTheWay,
    victimIsLink,
    oddNames,
    readOnlyFolder,
    fifo,
    bindMountInside,
    victimIsMountPoint
};

// Uses lstat, so a link counts as present even when its target is gone, and takes bytes, so a name
// that is not UTF-8 can be asked for. Any lstat failure reads as absent.
bool existsRaw(const QByteArray& path)
{
    struct stat status {};
    return ::lstat(path.constData(), &status) == 0;
}

// Opens the file by system call because the name is raw bytes: a detour through QString could
// alter those that are not valid UTF-8.
void writeDataFile(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, std::strerror(errno));
    QCOMPARE(::write(fd, "data", 4), ssize_t(4));
    ::close(fd);
}

// Makes a symbolic link; the hard links further down come from ::link, and the leading colons tell
// the two apart.
void link(const QString& target, const QString& at)
{
    QVERIFY2(QFile::link(target, at), qPrintable(at));
}

// The blocks the entry itself takes, as the kernel counts them.
qint64 allocated(const QString& path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // st_blocks counts units of 512 bytes whatever the block size of the file system: 80 units
    // make 40,960 bytes.
    return qint64(status.st_blocks) * 512;
}

} // namespace

// Lets Layout travel through the QVariant-based test columns; it has to stand outside the
// namespaces, after the enum.
Q_DECLARE_METATYPE(Layout)

class RemovalWalkerTest : public QObject {
    Q_OBJECT

    static void build(Layout layout, const QString& dir, std::unique_ptr<test::BindMount>& mount)
    {
        const QString root = dir + QStringLiteral("/root");
        const QString victim = root + QStringLiteral("/victim");
        const QString outside = dir + QStringLiteral("/outside");
        test::writeFile(outside + QStringLiteral("/keep.txt"), "keep");
        // Gives linkOnTheWay something to lose: root/hop/victim resolves through the link to
        // outside/victim, so following it would delete this file.
        test::writeFile(outside + QStringLiteral("/victim/keep.txt"), "keep");
        switch (layout) {
        case Layout::linkToOutside:
            test::writeFile(victim + QStringLiteral("/file.txt"), "x");
            test::writeFile(victim + QStringLiteral("/sub/file.txt"), "x");
            link(outside, victim + QStringLiteral("/sub/out"));
            link(outside + QStringLiteral("/keep.txt"), victim + QStringLiteral("/file-link"));
            break;
        case Layout::linkOnTheWay:
            // root/hop was a folder when the offer was made; a link to outside stands there now.
            QVERIFY(QDir().mkpath(root));
            link(outside, root + QStringLiteral("/hop"));
            break;
        case Layout::victimIsLink:
            QVERIFY(QDir().mkpath(root));
            link(outside, victim);
            break;
        case Layout::oddNames: {
            test::writeFile(victim + QStringLiteral("/-rf"), "x");
            test::writeFile(victim + QStringLiteral("/--no-preserve-root/two\nlines"), "x");
            test::writeFile(victim + QStringLiteral("/ space /file"), "x");
            // 0xe9 announces a longer UTF-8 sequence that the dash breaks off, and 0xff and 0xfe
            // occur in no UTF-8 text, so the name is joined as bytes. ::mkdir creates just the
            // last folder, so victim has to exist by now.
            const QByteArray raw = QFile::encodeName(victim) + "/caf\xe9-\xff\xfe";
            QCOMPARE(::mkdir(raw.constData(), 0755), 0);
            writeDataFile(raw + "/\x80.bin");
            break;
        }
        case Layout::readOnlyFolder:
            test::writeFile(victim + QStringLiteral("/locked/inner/file.txt"), "x");
            // Without write permission on a folder its entries cannot be unlinked, even by the
            // owner, so this tree can go only if the walker changes the modes on its way.
            QCOMPARE(::chmod(QFile::encodeName(victim + QStringLiteral("/locked/inner")).constData(), 0555), 0);
            QCOMPARE(::chmod(QFile::encodeName(victim + QStringLiteral("/locked")).constData(), 0500), 0);
            break;
        case Layout::fifo:
            QVERIFY(QDir().mkpath(victim));
            // Opening a FIFO to read normally blocks until a writer comes, and none does here, so
            // the walker must get rid of it without such an open.
            QCOMPARE(::mkfifo(QFile::encodeName(victim + QStringLiteral("/pipe")).constData(), 0600), 0);
            break;
        case Layout::bindMountInside:
            test::writeFile(victim + QStringLiteral("/file.txt"), "x");
            QVERIFY(QDir().mkpath(victim + QStringLiteral("/mnt")));
            // The mount shows outside at a plain folder, with no link to notice. Both places lie
            // in the same temporary folder, so device numbers alone would not tell them apart. The
            // object goes to the caller because the mount has to last beyond this function.
            mount = std::make_unique<test::BindMount>(outside, victim + QStringLiteral("/mnt"));
            break;
        case Layout::victimIsMountPoint:
            QVERIFY(QDir().mkpath(victim));
            mount = std::make_unique<test::BindMount>(outside, victim);
            break;
        }
    }

private Q_SLOTS:
    void removesOnlyWhatLiesBelow_data()
    {
        QTest::addColumn<Layout>("layout");
        QTest::addColumn<QString>("target"); // below root
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("reason"); // of the one skip; empty: nothing skipped

        const QString linkReason = QStringLiteral("a link or a file lies where a folder was");
        const QString mountReason = QStringLiteral("another file system is mounted here");
        QTest::newRow("a link inside leads outside") << Layout::linkToOutside << "victim" << true << QString();
        QTest::newRow("a link stands where a folder was")
            << Layout::linkOnTheWay << "hop/victim" << false << linkReason;
        // Counts as removed because the link itself is what goes; the folder it points to is
        // checked to be intact.
        QTest::newRow("the item itself became a link") << Layout::victimIsLink << "victim" << true << QString();
        QTest::newRow("newlines, leading dashes, no UTF-8") << Layout::oddNames << "victim" << true << QString();
        QTest::newRow("a read-only folder inside") << Layout::readOnlyFolder << "victim" << true << QString();
        QTest::newRow("a FIFO inside") << Layout::fifo << "victim" << true << QString();
        QTest::newRow("a bind mount inside") << Layout::bindMountInside << "victim" << false << mountReason;
        QTest::newRow("the item is a mount point") << Layout::victimIsMountPoint << "victim" << false << mountReason;
    }

    void removesOnlyWhatLiesBelow()
    {
        QFETCH(Layout, layout);
        QFETCH(QString, target);
        QFETCH(bool, removed);
        QFETCH(QString, reason);
        // Root passes by every permission: the read-only case runs as an unprivileged user.
        if (layout == Layout::readOnlyFolder && ::geteuid() == 0) {
            const QString failure = test::failureUnprivileged("RemovalWalkerTest", QTest::currentTestFunction());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Declared after dir, so it is destroyed first: the mount object is gone before
        // QTemporaryDir deletes the tree recursively.
        std::unique_ptr<test::BindMount> mount;
        build(layout, dir.path(), mount);
        // mount stays null for layouts without one. Where the mount could not be set up, the row
        // is skipped rather than failed.
        if (mount && !mount->failure().isEmpty())
            QSKIP(qPrintable(mount->failure()));
        const QString root = dir.path() + QStringLiteral("/root");
        const QString outside = dir.path() + QStringLiteral("/outside");

        const RemovalWalker::Report report = RemovalWalker::removeBelow(root, root + u'/' + target);

        QCOMPARE(report.removed, removed);
        QVERIFY(!report.stopped);
        QCOMPARE(test::readFile(outside + QStringLiteral("/keep.txt")), QByteArray("keep"));
        QCOMPARE(test::readFile(outside + QStringLiteral("/victim/keep.txt")), QByteArray("keep"));
        if (reason.isEmpty()) {
            QVERIFY2(report.skipped.empty(), qPrintable(report.summary()));
            // Looks with lstat, since a check that follows links would take a leftover link with a
            // missing target for gone. The root must remain although victim was all it held.
            QVERIFY(!existsRaw(QFile::encodeName(root + u'/' + target)));
            QVERIFY(QFileInfo(root).isDir());
        } else {
            // The size check comes first, as it returns on failure and so keeps front() from being
            // called on an empty list.
            QCOMPARE(report.skipped.size(), size_t(1));
            QCOMPARE(report.skipped.front().reason, reason);
        }
        if (layout == Layout::bindMountInside) {
            // What lies beside the mount goes; the mount point itself stays.
            QVERIFY(!QFileInfo::exists(root + QStringLiteral("/victim/file.txt")));
            QCOMPARE(report.skipped.front().path, root + QStringLiteral("/victim/mnt"));
        }
    }

    void aPathThatClimbsOutIsRefused_data()
    {
        QTest::addColumn<QString>("below"); // appended to root
        // Both dot-dot rows end at dir/outside: /a/../../outside enters a, returns to root and
        // climbs one further. Comparing the text prefix alone would accept them, as each path
        // still starts with root.
        QTest::newRow("dot-dot") << "/../outside";
        QTest::newRow("dot-dot deeper") << "/a/../../outside";
        QTest::newRow("the root itself") << "";
        QTest::newRow("the root with a slash") << "/";
    }

    void aPathThatClimbsOutIsRefused()
    {
        QFETCH(QString, below);
        QTemporaryDir dir;
        test::writeFile(dir.path() + QStringLiteral("/outside/keep.txt"), "keep");
        test::writeFile(dir.path() + QStringLiteral("/root/a/file"), "x");
        const QString root = dir.path() + QStringLiteral("/root");

        const RemovalWalker::Report report = RemovalWalker::removeBelow(root, root + below);

        QVERIFY(!report.removed);
        QCOMPARE(report.skipped.size(), size_t(1));
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/outside/keep.txt")));
        QVERIFY(QFileInfo::exists(root + QStringLiteral("/a/file")));
    }

    // A stop asked for leaves the rest in place and says it stopped.
    void aStopLeavesTheRest()
    {
        QTemporaryDir dir;
        const QString victim = dir.path() + QStringLiteral("/victim");
        test::writeFile(victim + QStringLiteral("/a/file"), "x");
        std::stop_source stop;
        // Asked for before the call, so the outcome does not hang on timing and the file must
        // still be there.
        stop.request_stop();

        const RemovalWalker::Report report = RemovalWalker::removeTree(victim, stop.get_token());

        QVERIFY(report.stopped);
        QVERIFY(!report.removed);
        QVERIFY(QFileInfo::exists(victim + QStringLiteral("/a/file")));
    }

    // A file linked more than once frees its blocks only when its last link goes: counted once
    // when every link lay in the tree, and else named as kept by the links elsewhere.
    void otherLinksKeepWhatTheyHold_data()
    {
        QTest::addColumn<QStringList>("inside"); // further links in the tree
        QTest::addColumn<QStringList>("outside"); // further links beside it
        QTest::newRow("linked from outside") << QStringList() << QStringList{QStringLiteral("copy")};
        QTest::newRow("linked twice inside") << QStringList{QStringLiteral("sub/again")} << QStringList();
        QTest::newRow("twice inside, once outside")
            << QStringList{QStringLiteral("sub/again")} << QStringList{QStringLiteral("copy")};
        QTest::newRow("linked only once") << QStringList() << QStringList();
    }
    // Adds hard links to shared.bin, removes the tree and checks the byte counts. Twice inside and
    // once outside, the file has three links, of which two go: its blocks count as kept, and bytes
    // holds just the folders and own.bin. With both links inside, its blocks count as freed once,
    // not twice.
    void otherLinksKeepWhatTheyHold()
    {
        QFETCH(QStringList, inside);
        QFETCH(QStringList, outside);
        QTemporaryDir dir;
        const QString tree = dir.path() + QStringLiteral("/tree");
        test::writeFile(tree + QStringLiteral("/own.bin"), QByteArray(12'288, 'o'));
        test::writeFile(tree + QStringLiteral("/shared.bin"), QByteArray(40'960, 's'));
        QVERIFY(QDir().mkpath(tree + QStringLiteral("/sub")));
        const QByteArray shared = QFile::encodeName(tree + QStringLiteral("/shared.bin"));
        for (const QString& name : inside)
            QCOMPARE(::link(shared.constData(), QFile::encodeName(tree + u'/' + name).constData()), 0);
        for (const QString& name : outside)
            QCOMPARE(::link(shared.constData(), QFile::encodeName(dir.path() + u'/' + name).constData()), 0);
        const qint64 sharedBlocks = allocated(tree + QStringLiteral("/shared.bin"));
        const qint64 ownBlocks = allocated(tree) + allocated(tree + QStringLiteral("/sub"))
            + allocated(tree + QStringLiteral("/own.bin"));
        // Rules out a failed or empty measurement, with which the sums below could agree without
        // proving anything.
        QVERIFY(sharedBlocks >= 40'960);

        const RemovalWalker::Report report = RemovalWalker::removeTree(tree);

        QVERIFY2(report.removed, qPrintable(report.summary()));
        const qint64 kept = outside.isEmpty() ? 0 : sharedBlocks;
        QCOMPARE(report.bytes, ownBlocks + sharedBlocks - kept);
        QCOMPARE(report.keptByOtherLinks, kept);
        QCOMPARE(report.freedOf(ownBlocks + sharedBlocks), ownBlocks + sharedBlocks - kept);
        for (const QString& name : outside)
            QCOMPARE(test::readFile(dir.path() + u'/' + name), QByteArray(40'960, 's'));
    }

    // A folder measured, then swapped for a link before its removal: the link goes, what it
    // points at stays, and only the link's own blocks count as freed.
    void aMeasuredFolderSwappedForALinkFreesOnlyTheLink()
    {
        QTemporaryDir dir;
        const QString project = dir.path() + QStringLiteral("/project");
        const QString elsewhere = dir.path() + QStringLiteral("/elsewhere");
        test::writeFile(project + QStringLiteral("/target/big.bin"), QByteArray(81'920, 'b'));
        test::writeFile(elsewhere + QStringLiteral("/big.bin"), QByteArray(81'920, 'e'));
        const qint64 measured = allocated(project + QStringLiteral("/target"))
            + allocated(project + QStringLiteral("/target/big.bin"));
        QVERIFY(measured >= 81'920);
        QVERIFY(QDir(project + QStringLiteral("/target")).removeRecursively());
        QVERIFY(QFile::link(elsewhere, project + QStringLiteral("/target")));

        const RemovalWalker::Report report = RemovalWalker::removeBelow(project, project + QStringLiteral("/target"));

        QVERIFY2(report.removed, qPrintable(report.summary()));
        // Counts the link alone; a walk through it would add big.bin.
        QCOMPARE(report.entries, 1);
        // How many blocks a link takes depends on the file system, so an upper bound is checked.
        // freedOf must return the link's own bytes, not the 81,920 or more measured for the folder
        // it replaced.
        QVERIFY(report.bytes < 81'920);
        QCOMPARE(report.freedOf(measured), report.bytes);
        QCOMPARE(test::readFile(elsewhere + QStringLiteral("/big.bin")), QByteArray(81'920, 'e'));
    }

    // Emptying keeps the folder and removes a link inside without following it.
    void emptyingKeepsTheFolder()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/files");
        test::writeFile(folder + QStringLiteral("/a/b"), "x");
        test::writeFile(dir.path() + QStringLiteral("/outside/keep.txt"), "keep");
        link(dir.path() + QStringLiteral("/outside"), folder + QStringLiteral("/out"));

        const RemovalWalker::Report report = RemovalWalker::emptyFolder(folder);

        QVERIFY2(report.removed, qPrintable(report.summary()));
        // The file b, the folder a and the link out; the emptied folder itself is not counted.
        QCOMPARE(report.entries, qint64(3));
        // Hidden and System widen the listing to dot files, broken links and FIFOs, which would
        // otherwise be left out and pass for an empty folder.
        QVERIFY(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("/outside/keep.txt")));
    }
};

TAVRIN_TEST(RemovalWalkerTest)
#include "RemovalWalkerTest.moc"
