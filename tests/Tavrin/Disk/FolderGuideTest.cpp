/*
 * Checks four questions about a folder: its fixed text, whether it may go to the Trash, whether a
 * program for it is installed, and a line of facts. The first two are asked with a made-up home
 * handed in as an argument, so the expectations are written as plain paths. The other two work on
 * real folders, laid out in a temporary folder or in the test home.
 */
#include "Tavrin/Disk/FolderGuide.h"
#include "common/Locations.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {
const QString guideHome = "/home/u";
}

// The fixed folder texts, the Trash permission and the facts of other folders.
class FolderGuideTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void about()
    {
        QVERIFY(FolderGuide::about(guideHome + "/.cache", guideHome));
        // The folder is looked up by its exact path, so a trailing slash already misses.
        QVERIFY(!FolderGuide::about(guideHome + "/.cache/", guideHome));
        QVERIFY(FolderGuide::about("swap:vm", guideHome));
        QVERIFY(FolderGuide::about("/var/lib/docker", guideHome)->contains("docker system prune"));
        QVERIFY(!FolderGuide::about("/home/other/.cache", guideHome));
    }

    void trashable_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("home itself") << guideHome << false;
        QTest::newRow("outside home") << "/srv/x" << false;
        QTest::newRow("Documents") << guideHome + "/Documents" << false;
        QTest::newRow("documents in other case") << guideHome + "/documents" << false;
        QTest::newRow("inside Documents") << guideHome + "/Documents/old" << false;
        QTest::newRow("ssh") << guideHome + "/.ssh" << false;
        QTest::newRow("work itself") << guideHome + "/work" << false;
        QTest::newRow("inside work") << guideHome + "/work/old-experiment" << true;
        // Refused because the project /home/u/work/code/app, handed over by trashable(), lies
        // below it and would go to the Trash along with it.
        QTest::newRow("holds a project") << guideHome + "/work/code" << false;
        QTest::newRow("inside a project") << guideHome + "/work/code/app/build" << false;
        QTest::newRow("a root") << guideHome + "/.npm" << false;
        QTest::newRow("inside a root") << guideHome + "/.cargo/registry" << false;
        QTest::newRow("holds a root") << guideHome + "/.config" << false;
        QTest::newRow("inside the cache") << guideHome + "/.cache/anything" << false;
        // Resolves to /home/u/.ssh although the text begins like the allowed paths inside work, so
        // a check of the beginning alone would let it through.
        QTest::newRow("climbs out") << guideHome + "/work/../.ssh" << false;
        QTest::newRow("trailing slash") << guideHome + "/old/" << false;
        QTest::newRow("a program's data") << guideHome + "/.local/share/SomeApp" << true;
        QTest::newRow("inside a program's data") << guideHome + "/.local/share/SomeApp/Cache" << true;
        // Has the same parent as SomeApp, which is allowed: directly below .local/share the
        // folder's own name decides.
        QTest::newRow("the desktop's data") << guideHome + "/.local/share/keyrings" << false;
        QTest::newRow("the Trash") << guideHome + "/.local/share/Trash" << false;
        QTest::newRow("the agent's app root") << guideHome + "/.config/Claude" << false;
        QTest::newRow("a program's settings") << guideHome + "/.config/SomeApp" << true;
        QTest::newRow("own support folder") << guideHome + "/.local/share/Wibbelt" << false;
        QTest::newRow("plain folder") << guideHome + "/old-downloads" << true;
    }
    void trashable()
    {
        QFETCH(QString, path);
        QFETCH(bool, allowed);
        QCOMPARE(FolderGuide::trashable(path, {guideHome + "/work/code/app"}, guideHome), allowed);
    }

    void appInstalled()
    {
        const QTemporaryDir apps;
        // The files hold no Name entry, so the matches below must come from the file names.
        test::writeFile(apps.path() + "/Sound Juicer Deluxe.desktop", "[Desktop Entry]\n");
        test::writeFile(apps.path() + "/org.gnome.Nautilus.desktop", "[Desktop Entry]\n");
        const QStringList folders{apps.path(), apps.path() + "/missing"};
        // Case is ignored and the beginning of the file name is enough: "sound juicer" finds
        // "Sound Juicer Deluxe", while "juicer" starts in its middle and does not.
        QVERIFY(FolderGuide::appInstalled("sound juicer", folders));
        QVERIFY(!FolderGuide::appInstalled("juicer", folders));
        // For a dotted file name the last part counts as well as the whole, here "Nautilus".
        QVERIFY(FolderGuide::appInstalled("nautilus", folders));
        QVERIFY(FolderGuide::appInstalled("org.gnome.Nautilus", folders));
        // Dots alone leave no name to compare and must not match every app.
        QVERIFY(!FolderGuide::appInstalled("...", folders));
        QVERIFY(!FolderGuide::appInstalled("gimp", folders));
    }

    void facts()
    {
        const QString user = test::homeDir();
        const QString gone = user + "/.local/share/long-gone-app";
        QDir().mkpath(gone);
        QVERIFY(FolderGuide::facts(gone, user, QDateTime::currentDateTimeUtc())
                    .startsWith("no installed app found for it · last change "));
        // The program's own data folder is no orphan.
        QDir().mkpath(locations::supportDir());
        QVERIFY2(FolderGuide::facts(locations::supportDir(), user, QDateTime::currentDateTimeUtc())
                     .startsWith("Tavrin's own data and settings · last change "),
                 qPrintable(FolderGuide::facts(locations::supportDir(), user, QDateTime::currentDateTimeUtc())));
        const QString repo = user + "/loose-repo";
        // An empty .git folder is enough to be taken for a repository.
        QDir().mkpath(repo + "/.git");
        const QString facts = FolderGuide::facts(repo, user, QDateTime::currentDateTimeUtc());
        // Two parts, the repository and the last change: the remark about a missing app must not
        // be added.
        QCOMPARE(facts.split(" · ").size(), 2);
        QVERIFY(facts.startsWith("a git repo outside your watch folders · last change "));
        QCOMPARE(FolderGuide::facts(user + "/missing", user, QDateTime::currentDateTimeUtc()), QString());
        // Inside a watch folder the repository is one of the projects.
        QVERIFY(FolderGuide::facts(repo, user, QDateTime::currentDateTimeUtc(), {user}).startsWith("last change "));
    }
};

TAVRIN_TEST(FolderGuideTest)

#include "FolderGuideTest.moc"
