#include "common/TrashInfo.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

QString trashRoot()
{
    return test::homeDir() + QStringLiteral("/.local/share/Trash");
}

QByteArray pathLineOf(const QByteArray& info)
{
    for (const QByteArray& line : info.split('\n'))
        if (line.startsWith("Path="))
            return line;
    return {};
}

} // namespace

// The Trash's info files: the path written escaped, read back from these and from the raw
// files earlier versions left.
class TrashInfoTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QFile::remove(trashRoot()); // a row may have left a file where the Trash belongs
        QDir(trashRoot()).removeRecursively();
    }

    void mountPointsFromTheMountTable()
    {
        const QByteArray mountinfo = "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                     "30 22 0:40 / /media/me/USB\\040Stick rw - vfat /dev/sdb1 rw\n"
                                     "31 22 0:41 / /srv/a\\011tab\\012feed\\134x rw - tmpfs tmpfs rw\n"
                                     "32 22 0:42 / /srv/data rw - tmpfs tmpfs rw\n"
                                     "damaged\n";
        const MountTable table = MountTable::parse(mountinfo);
        QCOMPARE(table.points(), (QStringList{"/", "/media/me/USB Stick", "/srv/a\ttab\nfeed\\x", "/srv/data"}));
        QCOMPARE(table.mountOf("/media/me/USB Stick/photos/a.jpg"), QString("/media/me/USB Stick"));
        QCOMPARE(table.mountOf("/srv/data"), QString("/srv/data"));
        QCOMPARE(table.mountOf("/srv/database/x"), QString("/"));
        QCOMPARE(MountTable().mountOf("/home/me"), QString("/"));
    }

    void nothingIsMovedToTheTrashAcrossFileSystems()
    {
        // The fixture's "usb" folder stands for another file system in the table.
        const QString home = test::homeDir();
        const QString usb = home + "/media/usb";
        const MountTable mounts({"/", usb});
        test::writeFile(usb + "/film.mkv", "film");
        QVERIFY(QFile::link(usb, home + "/usb-link"));
        test::writeFile(home + "/notes.txt", "notes");
        QVERIFY(QFile::link(usb + "/film.mkv", home + "/film-link"));

        QFile film(usb + "/film.mkv");
        QVERIFY(!TrashInfo::moveToTrash(film, mounts, trashRoot()));
        // Reached through a link, the folder is still the other file system's.
        QFile throughLink(home + "/usb-link/film.mkv");
        QVERIFY(!TrashInfo::moveToTrash(throughLink, mounts, trashRoot()));
        QVERIFY(QFileInfo::exists(usb + "/film.mkv"));
        QVERIFY(QDir(trashRoot() + "/files").isEmpty());

        // What lies on the Trash's own file system goes, a link as the link it is.
        QFile notes(home + "/notes.txt");
        QVERIFY(TrashInfo::moveToTrash(notes, mounts, trashRoot()));
        QFile link(home + "/film-link");
        QVERIFY(TrashInfo::moveToTrash(link, mounts, trashRoot()));
        QVERIFY(QFileInfo::exists(usb + "/film.mkv"));
        QCOMPARE(QDir(trashRoot() + "/files").entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
                 2);
        QFile::remove(home + "/usb-link");
        QDir(home + "/media").removeRecursively();
    }

    // A folder that is itself a mount point is the other file system, though the folder above it
    // lies on the Trash's: it stays where it is, and so does what it holds.
    void aMountPointItselfIsNotMovedToTheTrash()
    {
        const QString home = test::homeDir();
        const QString usb = home + "/media/usb";
        const MountTable mounts({"/", usb});
        test::writeFile(usb + "/film.mkv", "film");
        QVERIFY(!TrashInfo::onTrashMount(usb, mounts, trashRoot()));
        QFile mountPoint(usb);
        QVERIFY(!TrashInfo::moveToTrash(mountPoint, mounts, trashRoot()));
        QVERIFY(QFileInfo::exists(usb + "/film.mkv"));
        QVERIFY(QDir(trashRoot() + "/files").isEmpty());
        // Its neighbour on the Trash's file system still goes.
        test::writeFile(home + "/media/notes.txt", "notes");
        QVERIFY(TrashInfo::onTrashMount(home + "/media/notes.txt", mounts, trashRoot()));
        QDir(home + "/media").removeRecursively();
    }

    void moveWritesThePathEscaped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("blank") << u"a b"_qs << QByteArray("a%20b");
        QTest::newRow("line feed") << u"two\nlines"_qs << QByteArray("two%0Alines");
        QTest::newRow("percent sign") << u"50%25"_qs << QByteArray("50%2525");
        QTest::newRow("above 0x7F") << u"caf\u00E9"_qs << QByteArray("caf%C3%A9");
        QTest::newRow("leading dash and quote") << u"-rf \"x\""_qs << QByteArray("-rf%20%22x%22");
    }
    void moveWritesThePathEscaped()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, escaped);
        const QString folder = test::homeDir() + u"/trash-info"_qs;
        QDir(folder).removeRecursively();
        const QString original = folder + u'/' + name;
        test::writeFile(original, "x");
        QFile file(original);
        QVERIFY(TrashInfo::moveToTrash(file));
        QVERIFY(!QFileInfo::exists(original));
        QCOMPARE(QFileInfo(file.fileName()).path(), trashRoot() + u"/files"_qs);
        const QString infoFile = TrashInfo::infoFileOf(file.fileName());
        QCOMPARE(infoFile, trashRoot() + u"/info/"_qs + QFileInfo(file.fileName()).fileName() + u".trashinfo"_qs);
        const QByteArray info = test::readFile(infoFile);
        QVERIFY2(info.startsWith("[Trash Info]\n"), info.constData());
        const QByteArray pathLine = pathLineOf(info);
        QVERIFY2(pathLine.startsWith("Path=/") && pathLine.endsWith(QByteArray("/trash-info/" + escaped)),
                 pathLine.constData());
        QVERIFY2(info.contains("\nDeletionDate=2"), info.constData());
        QCOMPARE(TrashInfo::originalPath(info), original);
    }

    // Where the Trash's folders cannot be made (a file stands at one of their names), nothing is
    // moved and the failure says so; Qt alone would move the file into "files/" below the
    // current folder and call that a success.
    void aTrashThatCannotBeSetUpMovesNothing_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::newRow("the Trash itself") << QString();
        QTest::newRow("its files folder") << u"/files"_qs;
        QTest::newRow("its info folder") << u"/info"_qs;
    }
    void aTrashThatCannotBeSetUpMovesNothing()
    {
        QFETCH(QString, blocked);
        QTemporaryDir current;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(current.path()));
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        if (!blocked.isEmpty())
            QVERIFY(QDir().mkpath(trashRoot()));
        test::writeFile(trashRoot() + blocked, "a file where a folder of the Trash belongs");
        const QString original = test::homeDir() + u"/trash-blocked/notes.txt"_qs;
        test::writeFile(original, "notes");
        QFile file(original);
        const Result<void> moved = TrashInfo::moveToTrash(file);
        QVERIFY(!moved);
        QCOMPARE(moved.error(), u"no Trash folder could be set up at "_qs + trashRoot());
        QCOMPARE(test::readFile(original), QByteArray("notes"));
        QCOMPARE(file.fileName(), original);
        QCOMPARE(QDir(current.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QDir(test::homeDir() + u"/trash-blocked"_qs).removeRecursively();
    }

    void originalPathOfEveryForm_data()
    {
        QTest::addColumn<QByteArray>("info");
        QTest::addColumn<QString>("original");
        QTest::newRow("escaped") << QByteArray(
            "[Trash Info]\nPath=/home/u/a%20b%0Ac\nDeletionDate=2026-01-02T03:04:05\n")
                                 << u"/home/u/a b\nc"_qs;
        QTest::newRow("reserved characters left as they are")
            << QByteArray("[Trash Info]\nPath=/home/u/it's%20(1)&+=\nDeletionDate=2026-01-02T03:04:05\n")
            << u"/home/u/it's (1)&+="_qs;
        QTest::newRow("date first") << QByteArray("[Trash Info]\nDeletionDate=2026-01-02T03:04:05\nPath=/x/%C3%A9\n")
                                    << u"/x/\u00E9"_qs;
        QTest::newRow("raw blank and percent")
            << QByteArray("[Trash Info]\nPath=/home/u/a b%c\nDeletionDate=2026-01-02T03:04:05\n")
            << u"/home/u/a b%c"_qs;
        // A raw blank marks the whole value raw, so that what looks like an escape stays as written.
        QTest::newRow("raw blank before an escape's shape")
            << QByteArray("[Trash Info]\nPath=/home/u/a b%41\nDeletionDate=2026-01-02T03:04:05\n")
            << u"/home/u/a b%41"_qs;
        QTest::newRow("raw bytes above 0x7F")
            << QByteArray("[Trash Info]\nPath=/home/u/caf\xc3\xa9\nDeletionDate=2026-01-02T03:04:05\n")
            << u"/home/u/caf\u00E9"_qs;
        QTest::newRow("raw line feed") << QByteArray("[Trash Info]\nPath=/home/u/two\nlines\nDeletionDate=2026-01-02\n")
                                       << u"/home/u/two\nlines"_qs;
        QTest::newRow("no path") << QByteArray("[Trash Info]\nDeletionDate=2026-01-02T03:04:05\n") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void originalPathOfEveryForm()
    {
        QFETCH(QByteArray, info);
        QFETCH(QString, original);
        QCOMPARE(TrashInfo::originalPath(info), original);
    }
};

TAVRIN_TEST(TrashInfoTest)
#include "TrashInfoTest.moc"
