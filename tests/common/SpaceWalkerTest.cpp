/*
 * Builds small folder trees in temporary directories, measures them with SpaceWalker::walk and
 * with du, and requires the same bytes for the same paths. In the table-driven test a row picks a
 * layout and a depth, build() makes the tree, and du and the walker then read it one after the
 * other. Both results become Sizes, which shown() turns into text for the comparison. Cleanup that
 * alters permissions or names has to wait until both have measured, and a bind mount has to last
 * as long.
 */
#include "common/SpaceWalker.h"
#include "tests/support/BindMount.h"
#include "tests/support/DuFigures.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;

namespace {

enum class SpaceLayout {
    nested,
    hardLinks,
    sparseFile,
    oddNames,
    linksOut,
    unreadableFolder,
    bindMountInside,
    manyFolders
};

using Sizes = test::DuFigures;

void makeFolder(const std::string& path)
{
    QVERIFY2(::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST, std::strerror(errno));
}

// A file of `bytes` bytes written at `offset` (a hole before it when the offset is past 0).
void writeRaw(const std::string& path, qint64 bytes, qint64 offset = 0)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    QVERIFY2(fd >= 0, std::strerror(errno));
    const std::string data(std::size_t(bytes), 'x');
    // pwrite takes the offset without a seek and leaves a hole before it. With 4096 bytes at 200
    // MiB the file is 209,719,296 bytes long, yet the data alone takes up blocks. With 0 bytes
    // nothing is written and the file stays empty.
    QCOMPARE(::pwrite(fd, data.data(), data.size(), offset), ssize_t(bytes));
    ::close(fd);
}

Sizes duSizes(const std::string& root, int depth, const QStringList& extra = {})
{
    // -d limits which folders are listed, not what is added up: a folder at the limit still
    // includes everything below it.
    return test::duFigures(QStringList{QStringLiteral("-d"), QString::number(depth)} + extra,
                           {QFile::decodeName(QByteArray::fromStdString(root))});
}

Sizes asMap(const SpaceWalker::Report& report)
{
    Sizes sizes;
    for (const SpaceWalker::Folder& folder : report.folders)
        sizes[folder.path] = folder.bytes;
    return sizes;
}

QString shown(const Sizes& sizes)
{
    QString text;
    for (const auto& [path, bytes] : sizes)
        text += QString::fromUtf8(QByteArray::fromStdString(path)).toHtmlEscaped() + u' ' + QString::number(bytes)
            + u'\n';
    return text;
}

} // namespace

Q_DECLARE_METATYPE(SpaceLayout)

// The sizes the walker finds on small trees, against du on the same trees.
class SpaceWalkerTest : public QObject {
    Q_OBJECT

    // Builds the layout under `root`; what du must leave out, as its --exclude patterns.
    static QStringList build(SpaceLayout layout, const std::string& root, std::unique_ptr<test::BindMount>& mount)
    {
        makeFolder(root + "/a");
        makeFolder(root + "/a/b");
        writeRaw(root + "/a/b/deep.bin", 70'000);
        writeRaw(root + "/top.bin", 5000);
        switch (layout) {
        case SpaceLayout::nested:
            makeFolder(root + "/a/b/c");
            writeRaw(root + "/a/b/c/deeper.bin", 9000);
            makeFolder(root + "/empty");
            break;
        case SpaceLayout::hardLinks:
            writeRaw(root + "/a/once.bin", 300'000);
            // once.bin ends up with four names for one inode, so its 300,000 bytes count once and
            // not as 1,200,000. Failures go to qWarning because QVERIFY2 returns without a value,
            // which a function returning QStringList does not allow.
            for (const char* other : {"/a/twice.bin", "/a/thrice.bin", "/a/b/again.bin"})
                if (::link((root + "/a/once.bin").c_str(), (root + other).c_str()) != 0)
                    qWarning("link: %s", std::strerror(errno));
            break;
        case SpaceLayout::sparseFile:
            writeRaw(root + "/a/sparse.img", 4096, qint64(200) * 1024 * 1024);
            break;
        case SpaceLayout::oddNames:
            // Splitting du's output at line feeds would confuse this folder with the one named
            // two. The names that begin with dashes look like options.
            makeFolder(root + "/two\nlines");
            writeRaw(root + "/two\nlines/file", 40'000);
            makeFolder(root + "/two");
            makeFolder(root + "/-rf");
            writeRaw(root + "/-rf/--help", 1000);
            makeFolder(root + "/caf\xe9-\xff\xfe");
            writeRaw(root + "/caf\xe9-\xff\xfe/\x80.bin", 20'000);
            makeFolder(root + "/tab\there");
            break;
        case SpaceLayout::linksOut:
            // A link to a big folder beside the root counts the link alone.
            makeFolder(root + "/../outside");
            writeRaw(root + "/../outside/big.bin", 500'000);
            if (::symlink("../outside", (root + "/a/out").c_str()) != 0)
                qWarning("symlink: %s", std::strerror(errno));
            break;
        case SpaceLayout::unreadableFolder:
            // The contents have to exist before the mode becomes 0, after which an unprivileged
            // user can neither list the folder nor create anything in it.
            makeFolder(root + "/locked");
            writeRaw(root + "/locked/hidden.bin", 90'000);
            makeFolder(root + "/locked/inner");
            ::chmod((root + "/locked").c_str(), 0);
            break;
        case SpaceLayout::bindMountInside:
            makeFolder(root + "/../outside");
            writeRaw(root + "/../outside/big.bin", 500'000);
            // A bind mount needs an existing folder to cover. The mount object goes out through
            // the reference parameter, so it stays alive while du and the walker run.
            makeFolder(root + "/a/mounted-here");
            mount = std::make_unique<test::BindMount>(
                QFile::decodeName(QByteArray::fromStdString(root + "/../outside")),
                QFile::decodeName(QByteArray::fromStdString(root + "/a/mounted-here")));
            // du -x crosses a bind mount of its own file system; the walker never does.
            return {QStringLiteral("--exclude=mounted-here")};
        case SpaceLayout::manyFolders:
            // At depth 2 the list holds the root, a, a/b and the 300 f folders. The inner folders
            // lie at depth 3 and count in the sums alone.
            for (int i = 0; i < 300; ++i) {
                const std::string folder = root + "/a/f" + std::to_string(i);
                makeFolder(folder);
                makeFolder(folder + "/inner");
                writeRaw(folder + "/inner/x", 100 * i);
            }
            break;
        }
        return {};
    }

private Q_SLOTS:
    void sizesAsDuCountsThem_data()
    {
        QTest::addColumn<SpaceLayout>("layout");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("unreadable"); // some entry could not be read
        // The root is depth 0, so depth 2 lists the root, a, a/b and empty. The folder a/b/c lies
        // at depth 3: its 9000 bytes show in the totals above it, but it has no entry of its own.
        QTest::newRow("nested folders, depth 2") << SpaceLayout::nested << 2 << false;
        QTest::newRow("nested folders, depth 0") << SpaceLayout::nested << 0 << false;
        // Depth 0 compares the root's total alone. Deeper figures would depend on which of the
        // four names is met first, as the bytes go to that folder.
        QTest::newRow("hard links count once") << SpaceLayout::hardLinks << 0 << false;
        QTest::newRow("a sparse file counts its blocks") << SpaceLayout::sparseFile << 3 << false;
        QTest::newRow("line feeds, dashes, tabs, no UTF-8") << SpaceLayout::oddNames << 2 << false;
        QTest::newRow("a link leading out is not followed") << SpaceLayout::linksOut << 3 << false;
        QTest::newRow("an unreadable folder") << SpaceLayout::unreadableFolder << 2 << true;
        QTest::newRow("a bind mount inside counts nothing") << SpaceLayout::bindMountInside << 3 << false;
        QTest::newRow("many folders at once") << SpaceLayout::manyFolders << 2 << false;
    }

    void sizesAsDuCountsThem()
    {
        QFETCH(SpaceLayout, layout);
        QFETCH(int, depth);
        QFETCH(bool, unreadable);
        // Root reads every folder: the unreadable case runs as an unprivileged user.
        if (layout == SpaceLayout::unreadableFolder && ::geteuid() == 0) {
            // An empty text means that the unprivileged run passed. The root process then leaves,
            // as it could read the locked folder.
            const QString failure = test::failureUnprivileged("SpaceWalkerTest", QTest::currentTestFunction());
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            return;
        }
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string root = QFile::encodeName(dir.path()).toStdString() + "/root";
        makeFolder(root);
        // Declared after dir and so destroyed before it: the mount object is gone by the time the
        // temporary folder is removed.
        std::unique_ptr<test::BindMount> mount;
        const QStringList excluded = build(layout, root, mount);
        if (mount && !mount->failure().isEmpty())
            QSKIP(qPrintable(mount->failure()));

        const Sizes expected = duSizes(root, depth, excluded);
        const SpaceWalker::Report report = SpaceWalker::walk({root}, {depth});
        // So that the temporary folder can be removed, which reads names as text.
        if (layout == SpaceLayout::unreadableFolder)
            ::chmod((root + "/locked").c_str(), 0755);
        if (layout == SpaceLayout::oddNames) {
            ::unlink((root + "/caf\xe9-\xff\xfe/\x80.bin").c_str());
            ::rmdir((root + "/caf\xe9-\xff\xfe").c_str());
        }

        // Without this check an empty du result and an empty report would compare as equal.
        QVERIFY(!expected.empty());
        QCOMPARE(shown(asMap(report)), shown(expected));
        QVERIFY(!report.stopped);
        QCOMPARE(report.unreadable > 0, unreadable);
    }

    // A chain of folders deeper than a path can name counts whole, as du counts it, and nothing
    // of it is called unreadable.
    void aChainDeeperThanAPathCountsWhole()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const std::string root = QFile::encodeName(dir.path()).toStdString() + "/root";
        makeFolder(root);
        writeRaw(root + "/top.bin", 5000);
        const std::string name(100, 'd');
        constexpr int levels = 60; // 6,060 bytes of path below the root
        // A path this long exceeds PATH_MAX, which is 4096 on Linux, so every step works relative
        // to the descriptor of the folder above. The vector ends up with 61 descriptors, root
        // first. A failed open stores -1, which stops the loop and fails the check after it.
        std::vector<int> chain{::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
        for (int level = 0; level < levels && chain.back() >= 0; ++level) {
            QVERIFY2(::mkdirat(chain.back(), name.c_str(), 0755) == 0, std::strerror(errno));
            chain.push_back(::openat(chain.back(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        }
        QVERIFY(chain.back() >= 0);
        const int bottom = ::openat(chain.back(), "deep.bin", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(bottom >= 0);
        const std::string data(300'000, 'x');
        QCOMPARE(::write(bottom, data.data(), data.size()), ssize_t(data.size()));
        ::close(bottom);
        // The folder removes only what paths can name: the chain goes from the bottom up.
        const auto removeChain = qScopeGuard([&] {
            ::unlinkat(chain.back(), "deep.bin", 0);
            // With i running from 60 down to 1, a folder is closed and then removed through its
            // parent's descriptor, when nothing is left inside. The guard is declared after dir,
            // so it runs before dir's own removal.
            for (std::size_t i = chain.size() - 1; i > 0; --i) {
                ::close(chain[i]);
                ::unlinkat(chain[i - 1], name.c_str(), AT_REMOVEDIR);
            }
            ::close(chain.front());
        });

        const Sizes expected = duSizes(root, 0);
        const SpaceWalker::Report report = SpaceWalker::walk({root}, {0});
        QVERIFY(expected.at(root) > 300'000);
        QCOMPARE(shown(asMap(report)), shown(expected));
        QCOMPARE(report.unreadable, qint64(0));
    }

    // Several starts in one walk: each is listed, a missing one is not, a file counts its own
    // blocks, and a file linked under two starts counts once.
    void severalStarts()
    {
        QTemporaryDir dir;
        const std::string base = QFile::encodeName(dir.path()).toStdString();
        makeFolder(base + "/one");
        makeFolder(base + "/two");
        writeRaw(base + "/one/shared.bin", 100'000);
        QCOMPARE(::link((base + "/one/shared.bin").c_str(), (base + "/two/shared.bin").c_str()), 0);
        writeRaw(base + "/two/own.bin", 10'000);
        writeRaw(base + "/file.bin", 30'000);
        // du charges a file linked under two arguments to the first that reaches it. Both lists
        // name one before two, so shared.bin belongs to one, and two counts own.bin and the folder
        // itself.
        const std::vector<std::string> starts{base + "/one", base + "/two", base + "/missing", base + "/file.bin"};

        const Sizes expected = test::duFigures({QStringLiteral("-s")},
                                               {dir.path() + "/one", dir.path() + "/two", dir.path() + "/file.bin"});

        QCOMPARE(shown(asMap(SpaceWalker::walk(starts, {0}))), shown(expected));
    }

    void aStopEndsTheWalk()
    {
        QTemporaryDir dir;
        const std::string root = QFile::encodeName(dir.path()).toStdString();
        makeFolder(root + "/a");
        std::stop_source stop;
        // Requested before the walk begins, so the result does not hang on timing. The second
        // walk, on the same tree, shows that the flag comes from the stop.
        stop.request_stop();
        SpaceWalker::Options options{1};
        options.stop = stop.get_token();

        QVERIFY(SpaceWalker::walk({root}, options).stopped);
        QVERIFY(!SpaceWalker::walk({root}, {1}).stopped);
    }
};

TAVRIN_TEST(SpaceWalkerTest)
#include "SpaceWalkerTest.moc"
