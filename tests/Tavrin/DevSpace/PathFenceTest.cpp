/*
 * Feeds PathFence::inside a table of paths and checks its yes or no against real folders in a
 * temporary directory. Qt Test runs inside() once per row of inside_data(), and each run builds
 * its own tree, so rows share no state. A row gives a path below that tree and a name prefix; an
 * empty prefix accepts deeper levels, while a set one accepts just direct children with that name.
 */
#include "Tavrin/DevSpace/PathFence.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

// The fence on its own, path by path: the removal walker below it refuses some of the same
// paths again, so a hole in the fence would not show through a removal.
class PathFenceTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inside_data()
    {
        QTest::addColumn<QString>("path"); // below the temporary folder
        QTest::addColumn<QString>("namePrefix");
        QTest::addColumn<bool>("inside");
        QTest::newRow("a child") << "root/x" << QString() << true;
        QTest::newRow("a grandchild") << "root/x/y" << QString() << true;
        QTest::newRow("the root itself") << "root" << QString() << false;
        QTest::newRow("up to the root at the end") << "root/x/.." << QString() << false;
        // This resolves to root/x, which the first row accepts, so ".." is refused as such and not
        // merely where it leads out.
        QTest::newRow("up and down again") << "root/x/../x" << QString() << false;
        QTest::newRow("up and out") << "root/x/../../outside" << QString() << false;
        QTest::newRow("a link inside") << "root/link" << QString() << false;
        QTest::newRow("through a link inside") << "root/link/kept" << QString() << false;
        // A plain comparison of leading characters would take root-other for root.
        QTest::newRow("a sibling named like the root") << "root-other/x" << QString() << false;
        QTest::newRow("outside") << "outside/kept" << QString() << false;
        QTest::newRow("a model") << "root/models--a" << u"models--"_qs << true;
        QTest::newRow("inside a model") << "root/models--a/blobs" << u"models--"_qs << false;
        QTest::newRow("two levels inside a model") << "root/models--a/blobs/b1" << u"models--"_qs << false;
        QTest::newRow("inside a version") << "root/v18/lib" << u"v"_qs << false;
        // Something has to follow the prefix: the bare name is refused although the folder exists.
        QTest::newRow("the prefix alone") << "root/models--" << u"models--"_qs << false;
        QTest::newRow("without the prefix") << "root/x" << u"models--"_qs << false;
        QTest::newRow("up to the root from a model") << "root/models--a/.." << u"models--"_qs << false;
    }
    void inside()
    {
        QFETCH(QString, path);
        QFETCH(QString, namePrefix);
        QFETCH(bool, inside);
        const QTemporaryDir base;
        QVERIFY(base.isValid());
        const QDir dir(base.path());
        // The folders exist on disk, so a refusal cannot come from a missing path.
        for (const char* folder :
             {"root/x/y", "root/models--a/blobs/b1", "root/models--", "root/v18/lib", "root-other/x", "outside/kept"})
            QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
        QVERIFY(QFile::link(dir.filePath(u"outside"_qs), dir.filePath(u"root/link"_qs)));

        QCOMPARE(PathFence::inside(dir.filePath(path), {dir.filePath(u"root"_qs), namePrefix}), inside);
    }
};

TAVRIN_TEST(PathFenceTest)
#include "PathFenceTest.moc"
