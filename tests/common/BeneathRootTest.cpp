#include "common/BeneathRoot.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstdio>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace tavrin;

// A folder handed to a peer holds what lies below it as the kernel resolves it: a link or a ".."
// that leads out is refused wherever it stands, one that stays inside is followed.
class BeneathRootTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString at(const QString& relative) const { return m_dir.path() + u'/' + relative; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        test::writeFile(at(u"root/sub/file"_qs), "inside");
        test::writeFile(at(u"outside/secret"_qs), "secret");
        test::writeFile(at(u"rootx/file"_qs), "beside");
        QVERIFY(QFile::link(u"../outside"_qs, at(u"root/docs"_qs)));
        QVERIFY(QFile::link(u"sub"_qs, at(u"root/inside-link"_qs)));
        QVERIFY(QFile::link(u"../outside/new"_qs, at(u"root/dangling"_qs)));
        QVERIFY(QFile::link(at(u"outside"_qs), at(u"root/absolute"_qs)));
    }

    void holdsWhatLiesBelowAsResolved_data()
    {
        QTest::addColumn<QString>("path"); // below the temporary folder; "/…": as it stands
        QTest::addColumn<bool>("held");
        QTest::newRow("a file inside") << u"root/sub/file"_qs << true;
        QTest::newRow("the root itself") << u"root"_qs << true;
        QTest::newRow("the root with a slash") << u"root/"_qs << true;
        QTest::newRow("a file still to be made, in folders still to be made") << u"root/new/er/file"_qs << true;
        QTest::newRow("dot-dot back inside") << u"root/sub/../sub/file"_qs << true;
        QTest::newRow("a link that stays inside") << u"root/inside-link/file"_qs << true;
        QTest::newRow("a link that leads out") << u"root/docs/secret"_qs << false;
        QTest::newRow("a new file through a link that leads out") << u"root/docs/new.txt"_qs << false;
        QTest::newRow("an absolute link out") << u"root/absolute/secret"_qs << false;
        QTest::newRow("a dangling link that leads out") << u"root/dangling"_qs << false;
        QTest::newRow("dot-dot out") << u"root/sub/../../outside/secret"_qs << false;
        QTest::newRow("dot-dot out of a folder still to be made") << u"root/new/../../outside/x"_qs << false;
        QTest::newRow("an absolute path outside") << u"outside/secret"_qs << false;
        QTest::newRow("a sibling with the same beginning") << u"rootx/file"_qs << false;
        QTest::newRow("a relative path") << u"/sub/file"_qs << false;
    }
    void holdsWhatLiesBelowAsResolved()
    {
        QFETCH(QString, path);
        QFETCH(bool, held);
        const QString full = path.startsWith(u'/') ? path.mid(1) : at(path);
        QCOMPARE(beneath::holds(at(u"root"_qs), full), held);
        // What it holds and finds there, it opens; what lies outside, it never opens.
        const FileDescriptor opened = beneath::open(at(u"root"_qs), full, O_RDONLY);
        if (!held)
            QVERIFY(!opened.isOpen());
        else if (QFileInfo(full).isFile())
            QVERIFY(opened.isOpen());
    }

    // The kernel refuses a ".." below the root at once (EAGAIN) when any rename on the machine
    // raced the lookup, and a machine building software renames all the time: the path is
    // held and opened all the same.
    void aDotDotInsideHoldsWhileFilesAreRenamedElsewhere()
    {
        test::writeFile(at(u"renamed/a"_qs), "moving");
        std::atomic<bool> stop = false;
        std::thread renaming([&] {
            const QByteArray a = QFile::encodeName(at(u"renamed/a"_qs));
            const QByteArray b = QFile::encodeName(at(u"renamed/b"_qs));
            while (!stop) {
                ::rename(a.constData(), b.constData());
                ::rename(b.constData(), a.constData());
            }
        });
        const QString path = at(u"root/sub/../sub/file"_qs);
        int refused = 0;
        for (int look = 0; look < 20000; ++look)
            refused += int(!beneath::holds(at(u"root"_qs), path))
                + int(!beneath::open(at(u"root"_qs), path, O_RDONLY).isOpen())
                + int(!beneath::folderFor(at(u"root"_qs), path).isOpen());
        stop = true;
        renaming.join();
        QCOMPARE(refused, 0);
    }

    // A write's folder is made below the root and reached through its descriptor; one that would
    // lie outside is neither made nor opened.
    void theFolderOfAWriteIsMadeBelowTheRoot()
    {
        const FileDescriptor made = beneath::folderFor(at(u"root"_qs), at(u"root/made/deeper/file.txt"_qs));
        QVERIFY(made.isOpen());
        test::writeFile(beneath::pathIn(made, u"file.txt"_qs), "written");
        QCOMPARE(test::readFile(at(u"root/made/deeper/file.txt"_qs)), QByteArray("written"));
        QVERIFY(!beneath::folderFor(at(u"root"_qs), at(u"root/docs/made/file.txt"_qs)).isOpen());
        QVERIFY(!QFileInfo::exists(at(u"outside/made"_qs)));
        QVERIFY(!beneath::folderFor(at(u"root"_qs), at(u"root"_qs)).isOpen());
        QVERIFY(!beneath::folderFor(at(u"root"_qs), at(u"root/sub/.."_qs)).isOpen());
    }
};

TAVRIN_TEST(BeneathRootTest)
#include "BeneathRootTest.moc"
