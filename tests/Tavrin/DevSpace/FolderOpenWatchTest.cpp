#include "Tavrin/DevSpace/FolderOpenWatch.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

using namespace tavrin;

// What the kernel tells of each of a batch's trees once the watch has begun: the events are queued
// before the call that caused them returns, so each case reads them straight after its action.
class FolderOpenWatchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    QString path(const QString& relative) const { return m_root->path() + u'/' + relative; }

    // Opens a file or folder for reading and closes it again, as a process passing by would.
    static bool openOnce(const QString& where, int flags = O_RDONLY)
    {
        const int descriptor = ::open(QFile::encodeName(where).constData(), flags | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        ::close(descriptor);
        return true;
    }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        for (const QString& name : {u"a"_qs, u"b"_qs})
            test::writeFile(path(name) + u"/sub/deeper/blob.bin"_qs, "x");
        test::writeFile(path(u"elsewhere/blob.bin"_qs), "x");
    }
    void cleanup() { m_root.reset(); }

    void eachTreeIsTouchedByWhatHappensInIt_data()
    {
        QTest::addColumn<std::function<bool(const FolderOpenWatchTest&)>>("action");
        QTest::addColumn<bool>("aTouched");
        QTest::addColumn<bool>("bTouched");
        using Action = std::function<bool(const FolderOpenWatchTest&)>;
        QTest::newRow("nothing") << Action([](const auto&) { return true; }) << false << false;
        QTest::newRow("a file opened deep below")
            << Action([](const auto& t) { return openOnce(t.path(u"a/sub/deeper/blob.bin"_qs)); }) << true << false;
        QTest::newRow("the folder itself opened")
            << Action([](const auto& t) { return openOnce(t.path(u"b"_qs), O_RDONLY | O_DIRECTORY); }) << false << true;
        QTest::newRow("a folder made, then a file opened in it") << Action([](const auto& t) {
            if (!QDir().mkpath(t.path(u"a/sub/new"_qs)))
                return false;
            test::writeFile(t.path(u"a/sub/new/late.bin"_qs), "y");
            return true;
        }) << true << false;
        QTest::newRow("a file moved in") << Action([](const auto& t) {
            return QFile::rename(t.path(u"elsewhere/blob.bin"_qs), t.path(u"b/sub/moved.bin"_qs));
        }) << false << true;
        QTest::newRow("the tree moved away")
            << Action([](const auto& t) { return QFile::rename(t.path(u"a"_qs), t.path(u"elsewhere/a"_qs)); }) << true
            << false;
        QTest::newRow("a file outside both opened")
            << Action([](const auto& t) { return openOnce(t.path(u"elsewhere/blob.bin"_qs)); }) << false << false;
        QTest::newRow("a file's size read")
            << Action([](const auto& t) { return QFileInfo(t.path(u"a/sub/deeper/blob.bin"_qs)).size() == 1; }) << false
            << false;
    }
    void eachTreeIsTouchedByWhatHappensInIt()
    {
        QFETCH(std::function<bool(const FolderOpenWatchTest&)>, action);
        QFETCH(bool, aTouched);
        QFETCH(bool, bTouched);
        FolderOpenWatch watch({path(u"a"_qs), path(u"b"_qs)});
        QVERIFY(action(*this));
        QCOMPARE(watch.touched(0), aTouched);
        QCOMPARE(watch.touched(1), bTouched);
        // Once touched, a tree stays touched; an untouched one stays so while nothing happens.
        QCOMPARE(watch.touched(0), aTouched);
    }

    // What cannot be watched whole counts as touched from the start: nothing it holds may be missed.
    void whatCannotBeWatchedCountsAsTouched_data()
    {
        QTest::addColumn<QString>("made");
        QTest::newRow("missing") << QString();
        QTest::newRow("a link to a folder") << u"link"_qs;
        QTest::newRow("too many folders") << u"wide"_qs;
        QTest::newRow("too deep") << u"deep"_qs;
    }
    void whatCannotBeWatchedCountsAsTouched()
    {
        QFETCH(QString, made);
        const QString tree = path(u"tree"_qs);
        if (made == u"link"_qs) {
            QVERIFY(QFile::link(path(u"a"_qs), tree));
        } else if (made == u"wide"_qs) {
            for (int i = 0; i < FolderOpenWatch::mostFoldersPerTree; ++i)
                QVERIFY(QDir().mkpath(tree + u"/f"_qs + QString::number(i)));
        } else if (made == u"deep"_qs) {
            QString deep = tree;
            for (int i = 0; i < 40; ++i)
                deep += u"/d"_qs;
            QVERIFY(QDir().mkpath(deep));
        }
        FolderOpenWatch watch({tree, path(u"b"_qs)});
        QVERIFY(watch.touched(0));
        QVERIFY(!watch.touched(1));
    }

    // A tree with a FIFO, a link to an endless device and a folder whose name holds a line feed
    // and bytes that are not UTF-8 is watched whole without the walk opening either special file,
    // and an open in the oddly named folder is seen.
    void specialFilesAndOddNamesAreWatched()
    {
        const QByteArray tree = QFile::encodeName(path(u"a"_qs));
        QCOMPARE(::mkfifo(QByteArray(tree + "/fifo").constData(), 0600), 0);
        QCOMPARE(::symlink("/dev/zero", QByteArray(tree + "/zero").constData()), 0);
        const QByteArray odd = QByteArray(tree) + "/-odd\nname\xff\xfe";
        QCOMPARE(::mkdir(odd.constData(), 0700), 0);
        const int made = ::open(QByteArray(odd + "/blob").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(made >= 0);
        ::close(made);
        FolderOpenWatch watch({path(u"a"_qs), path(u"b"_qs)});
        QVERIFY(!watch.touched(0));
        const int opened = ::open(QByteArray(odd + "/blob").constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(opened >= 0);
        ::close(opened);
        QVERIFY(watch.touched(0));
        QVERIFY(!watch.touched(1));
    }

    // The same trees given twice share the kernel's watches; an open touches both.
    void aTreeGivenTwiceIsTouchedTwice()
    {
        FolderOpenWatch watch({path(u"a"_qs), path(u"a"_qs)});
        QVERIFY(!watch.touched(1));
        QVERIFY(openOnce(path(u"a/sub/deeper/blob.bin"_qs)));
        QVERIFY(watch.touched(0));
        QVERIFY(watch.touched(1));
    }
};

TAVRIN_TEST(FolderOpenWatchTest)
#include "FolderOpenWatchTest.moc"
