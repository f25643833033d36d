#include "Tavrin/Store/WatchFolderWatch.h"
#include "tests/support/GitRepo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

// The watch on the watch folders: it sees a folder renamed away and back, and a repository
// cloned into one, once each, after the disk has been quiet.
class WatchFolderWatchTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void followsTheFoldersOnDisk()
    {
        const QString root = test::homeDir() + u"/watched-root"_qs;
        const QString folder = root + u"/Portfolio"_qs;
        QVERIFY(QDir().mkpath(folder));
        WatchFolder off = WatchFolder::create(test::homeDir() + u"/elsewhere"_qs);
        off.enabled = false;
        WatchFolderWatch watch;
        watch.follow({WatchFolder::create(folder), off});
        const QStringList watched = watch.watched();
        QCOMPARE(QSet<QString>(watched.begin(), watched.end()), (QSet<QString>{folder, root}));
        QSignalSpy changed(&watch, &WatchFolderWatch::changed);

        test::GitRepo repo(folder + u"/cloned"_qs);
        QVERIFY(changed.wait(5000));
        QCOMPARE(changed.size(), 1); // the clone's burst is told once

        QVERIFY(QDir().rename(folder, folder + u"-moved"_qs));
        QVERIFY(changed.wait(5000));
        // Gone, it is watched through the folder that held it; back, it is seen there.
        watch.follow({WatchFolder::create(folder)});
        QCOMPARE(watch.watched(), QStringList{root});
        QVERIFY(QDir().rename(folder + u"-moved"_qs, folder));
        QVERIFY(changed.wait(5000));
        watch.follow({});
        QCOMPARE(watch.watched(), QStringList());
    }
};

TAVRIN_TEST(WatchFolderWatchTest)
#include "WatchFolderWatchTest.moc"
