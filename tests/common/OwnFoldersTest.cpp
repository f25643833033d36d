#include "common/OwnFolders.h"
#include "common/AtomicFile.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavrin;

namespace {

mode_t permissionBits(const QString& path)
{
    struct stat facts {};
    return ::lstat(QFile::encodeName(path).constData(), &facts) == 0 ? facts.st_mode & 07777 : 0;
}

} // namespace

// The doors that make files and folders keep what lies in the program's own folders the user's
// alone under a 022 umask, and leave everything elsewhere as the umask makes it: a project's
// record in the user's repository is no more private than the rest of the repository.
class OwnFoldersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_umask = ::umask(022); }
    void cleanupTestCase() { ::umask(m_umask); }

    void theDoorsMakeOwnFilesOwnerOnlyAndOthersAsTheUmaskSays_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("own");
        QTest::newRow("support") << locations::supportDir() + u"/cache/sub"_qs << true;
        QTest::newRow("state") << locations::logDir() + u"/x"_qs << true;
        QTest::newRow("cache") << locations::cacheDir() + u"/x"_qs << true;
        QTest::newRow("config") << locations::configDir() + u"/x"_qs << true;
        QTest::newRow("a repository") << test::homeDir() + u"/projects/alpha"_qs << false;
        QTest::newRow("beside the own folder") << locations::supportDir() + u"-other/x"_qs << false;
    }
    void theDoorsMakeOwnFilesOwnerOnlyAndOthersAsTheUmaskSays()
    {
        QFETCH(QString, folder);
        QFETCH(bool, own);
        QVERIFY(files::writeAtomically(folder + u"/written.json"_qs, "{}"));
        QVERIFY(files::openForAppending(folder + u"/appended.log"_qs).isOpen());
        QCOMPARE(permissionBits(folder + u"/written.json"_qs), own ? 0600u : 0644u);
        QCOMPARE(permissionBits(folder + u"/appended.log"_qs), own ? 0600u : 0644u);
        QCOMPARE(permissionBits(folder), own ? 0700u : 0755u);
        QCOMPARE(permissionBits(QFileInfo(folder).path()), own ? 0700u : 0755u);
    }

    // An own file or folder an earlier version made wider is narrowed when it is written or
    // opened again, and a folder when it is asked for again.
    void whatWasWiderIsNarrowed()
    {
        const QString folder = locations::supportDir() + u"/wider"_qs;
        QVERIFY(locations::ensureDir(folder));
        QVERIFY(files::writeAtomically(folder + u"/record.json"_qs, "{}"));
        QVERIFY(files::openForAppending(folder + u"/lines.log"_qs).isOpen());
        for (const QString& path : QStringList{folder, folder + u"/record.json"_qs, folder + u"/lines.log"_qs})
            QVERIFY(::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644) == 0);
        QVERIFY(files::writeAtomically(folder + u"/record.json"_qs, "{\"a\":1}"));
        QVERIFY(files::openForAppending(folder + u"/lines.log"_qs).isOpen());
        QVERIFY(locations::ensureDir(folder));
        QCOMPARE(permissionBits(folder + u"/record.json"_qs), 0600u);
        QCOMPARE(permissionBits(folder + u"/lines.log"_qs), 0600u);
        QCOMPARE(permissionBits(folder), 0700u);
    }

    // A link in an own folder to a file of the user's elsewhere is not a way to change that file.
    void aLinkIsNotFollowed()
    {
        const QString target = test::homeDir() + u"/elsewhere.txt"_qs;
        test::writeFile(target, "mine");
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0644) == 0);
        QVERIFY(locations::ensureDir(locations::supportDir()));
        const QString link = locations::supportDir() + u"/link.txt"_qs;
        QVERIFY(QFile::link(target, link));
        ownFolders::keepOwnersOnly(link);
        QCOMPARE(permissionBits(target), 0644u);
    }

private:
    mode_t m_umask = 022;
};

TAVRIN_TEST(OwnFoldersTest)
#include "OwnFoldersTest.moc"
