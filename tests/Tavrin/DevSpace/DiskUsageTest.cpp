#include "Tavrin/DevSpace/DiskUsage.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/Tavrin/Disk/DiskTrees.h"
#include "tests/support/BindMount.h"
#include "tests/support/DuFigures.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

enum class Fixture { linkedUnderTwo, sparse, fileAndLink, mountInside };

// Builds the fixture below `root`; the paths asked for, the first one the folder a mount may stand in.
QStringList build(Fixture fixture, const QString& root)
{
    const QString one = root + u"/one"_qs;
    const QString two = root + u"/two"_qs;
    test::fill(one, 300);
    test::fill(two, 20);
    switch (fixture) {
    case Fixture::linkedUnderTwo:
        QFile::link(one + u"/data.bin"_qs, two + u"/same.bin"_qs); // a link: counts itself
        ::link(QFile::encodeName(one + u"/data.bin"_qs).constData(),
               QFile::encodeName(two + u"/hard.bin"_qs).constData());
        break;
    case Fixture::sparse: {
        QFile file(one + u"/sparse.img"_qs);
        if (file.open(QIODevice::WriteOnly) && file.seek(qint64(64) * 1024 * 1024))
            file.write("x");
        break;
    }
    case Fixture::fileAndLink:
        QFile::link(one, root + u"/link"_qs);
        return {one + u"/data.bin"_qs, root + u"/link"_qs, two, root + u"/missing"_qs};
    case Fixture::mountInside:
        QDir().mkpath(one + u"/mounted"_qs);
        break;
    }
    return {one, two};
}

} // namespace

Q_DECLARE_METATYPE(Fixture)

// The sizes the real du gives for a list of folders, each under the path it was asked for.
class DiskUsageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ToolFolder> m_tools;

private Q_SLOTS:
    void init() { m_tools = std::make_unique<test::ToolFolder>(); }
    void cleanup() { m_tools.reset(); }

    // Each path's size is what `du -sx` gives it: a hard link once, holes not at all, a link as a
    // link, a mount below counting nothing.
    void sizesAsDuCountsThem_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::newRow("a file linked under two paths") << Fixture::linkedUnderTwo;
        QTest::newRow("a sparse file") << Fixture::sparse;
        QTest::newRow("a file, a link and a missing path") << Fixture::fileAndLink;
        QTest::newRow("a mount below") << Fixture::mountInside;
    }
    void sizesAsDuCountsThem()
    {
        QFETCH(Fixture, fixture);
        const QTemporaryDir tree(test::homeDir() + u"/usage-XXXXXX"_qs);
        const QStringList paths = build(fixture, tree.path());
        std::unique_ptr<test::BindMount> mount;
        QStringList duArguments{u"-s"_qs};
        if (fixture == Fixture::mountInside) {
            // du -x crosses a bind mount of its own file system; the walk never does.
            duArguments << u"--exclude=mounted"_qs;
            test::fill(tree.path() + u"/outside"_qs, 900);
            mount = std::make_unique<test::BindMount>(tree.path() + u"/outside"_qs, paths.first() + u"/mounted"_qs);
            if (!mount->failure().isEmpty())
                QSKIP(qPrintable(mount->failure()));
        }
        const test::DuFigures expected = test::duFigures(duArguments, paths);
        const QHash<QString, qint64> sizes = DiskUsage::sizes(paths);
        QVERIFY(!expected.empty());
        QCOMPARE(std::size_t(sizes.size()), expected.size());
        for (const auto& [path, bytes] : expected)
            QCOMPARE(sizes.value(QFile::decodeName(QByteArray::fromStdString(path)), -1), bytes);
    }

    // A tree holds at least what du counts in it and not a byte more; a stopped walk cannot tell
    // that a tree is smaller.
    void atLeastIsWhatDuCounts_data()
    {
        QTest::addColumn<Fixture>("fixture");
        QTest::newRow("a file linked under two paths") << Fixture::linkedUnderTwo;
        QTest::newRow("a sparse file") << Fixture::sparse;
    }
    void atLeastIsWhatDuCounts()
    {
        QFETCH(Fixture, fixture);
        const QTemporaryDir tree(test::homeDir() + u"/usage-XXXXXX"_qs);
        const QStringList paths = build(fixture, tree.path());
        for (const QString& path : paths) {
            const test::DuFigures counted = test::duFigures({u"-s"_qs}, {path});
            QCOMPARE(counted.size(), std::size_t(1));
            const qint64 bytes = counted.begin()->second;
            QVERIFY2(DiskUsage::atLeast(path, bytes), qPrintable(path));
            QVERIFY2(!DiskUsage::atLeast(path, bytes + 1), qPrintable(path));
            std::stop_source stop;
            stop.request_stop();
            QVERIFY(DiskUsage::atLeast(path, bytes + 1, stop.get_token()));
        }
    }

    // A folder named like another one's first line is never given the other one's size.
    void eachPathKeepsItsOwnSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("two lines") << u"two\nlines"_qs;
        QTest::newRow("second line like a record") << u"two\n9999\t/x"_qs;
        QTest::newRow("ending in a line feed") << u"two\n"_qs;
        QTest::newRow("leading dash") << u"-two"_qs;
    }
    void eachPathKeepsItsOwnSize()
    {
        QFETCH(QString, name);
        const QTemporaryDir tree(test::homeDir() + u"/usage-XXXXXX"_qs);
        const QString big = tree.path() + u'/' + name;
        const QString small = tree.path() + u"/two"_qs;
        test::fill(big, 2048);
        test::fill(small, 4);
        const QHash<QString, qint64> sizes = DiskUsage::sizes({small, big});
        QCOMPARE(sizes.size(), 2);
        QVERIFY2(sizes.value(big) >= 2048 * 1024, qPrintable(QString::number(sizes.value(big))));
        QVERIFY2(sizes.value(small) < 1024 * 1024, qPrintable(QString::number(sizes.value(small))));
    }
};

TAVRIN_TEST(DiskUsageTest)
#include "DiskUsageTest.moc"
