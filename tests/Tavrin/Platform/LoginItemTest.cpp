/*
 * Tests the autostart entry that launches the application at login: where it lies, when sync()
 * writes or removes it, how status() reads it and how the program path is quoted. Whether
 * LoginItem acts at all depends on the bundle identifier set for the whole process, so the tests
 * that sync set it first, and cleanupTestCase clears it. The entry is a real file under the test's
 * home, and init() removes it before each function and data row.
 */
#include "Tavrin/Platform/LoginItem.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class LoginItemTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The order matters: rmdir removes only an empty folder, so the entry has to go first. The
        // last line undoes what aFailedWriteIsReportedAndLogged leaves behind.
        QFile::remove(LoginItem::entryPath());
        QDir().rmdir(QFileInfo(LoginItem::entryPath()).absolutePath());
        QFile::remove(QFileInfo(LoginItem::entryPath()).absolutePath()); // a file in the folder's place
    }
    void cleanupTestCase() { locations::setBundleIdentifier(std::nullopt); }

    void theEntryLivesInTheAutostartFolder()
    {
        QCOMPARE(LoginItem::entryPath(), test::homeDir() + "/.config/autostart/org.tavrin.Tavrin.desktop");
    }

    void aDevelopmentBuildNeverTouchesTheEntry()
    {
        locations::setBundleIdentifier(QString("org.tavrin.Tavrin.dev"));
        QVERIFY(!LoginItem::applies());
        // Where the login item does not apply, sync() reports success and writes nothing.
        QVERIFY(LoginItem::sync(true));
        QVERIFY(!QFile::exists(LoginItem::entryPath()));
        locations::setBundleIdentifier(std::nullopt);
        QVERIFY(!LoginItem::applies()); // unbundled: no identifier at all
    }

    void theReleaseBuildWritesAndRemovesIt()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        QVERIFY(LoginItem::applies());
        QCOMPARE(LoginItem::status(), LoginItem::Status::notRegistered);
        QVERIFY(LoginItem::sync(true));
        QCOMPARE(LoginItem::status(), LoginItem::Status::enabled);
        const QByteArray entry = test::readFile(LoginItem::entryPath());
        QVERIFY(entry.startsWith("[Desktop Entry]\n"));
        // The line breaks on both sides make sure Exec is a whole line; the path is that of the
        // running test program.
        QVERIFY(entry.contains(QByteArray("\nExec=\"" + QCoreApplication::applicationFilePath().toUtf8() + "\"\n")));
        // Both directions are repeated: writing an entry that is already there and removing one
        // that is gone both succeed.
        QVERIFY(LoginItem::sync(true));
        QVERIFY(LoginItem::sync(false));
        QVERIFY(!QFile::exists(LoginItem::entryPath()));
        QVERIFY(LoginItem::sync(false));
    }

    void anEntryTheUserSwitchedOffCountsAsOff_data()
    {
        QTest::addColumn<QByteArray>("line");
        // Either line alone is enough to switch the entry off; each row writes just one of them.
        QTest::newRow("hidden") << QByteArray("Hidden=true");
        QTest::newRow("session settings") << QByteArray("X-GNOME-Autostart-enabled=false");
    }
    void anEntryTheUserSwitchedOffCountsAsOff()
    {
        QFETCH(QByteArray, line);
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        test::writeFile(LoginItem::entryPath(), "[Desktop Entry]\nType=Application\nExec=tavrin\n" + line + "\n");
        QCOMPARE(LoginItem::status(), LoginItem::Status::switchedOff);
        // Switching on in the application overrides the user's earlier switch-off and makes the
        // entry active again.
        QVERIFY(LoginItem::sync(true));
        QCOMPARE(LoginItem::status(), LoginItem::Status::enabled);

        // Turned off in the application, a switched-off entry is removed, not left behind.
        test::writeFile(LoginItem::entryPath(), "[Desktop Entry]\nType=Application\nExec=tavrin\n" + line + "\n");
        QVERIFY(LoginItem::sync(false));
        QVERIFY(!QFile::exists(LoginItem::entryPath()));
    }

    void aFailedWriteIsReportedAndLogged()
    {
        locations::setBundleIdentifier(locations::releaseBundleIdentifier());
        // A plain file in the folder's place makes it impossible to create the entry inside it,
        // whatever rights the test runs with.
        test::writeFile(QFileInfo(LoginItem::entryPath()).absolutePath(), "not a folder");
        const test::QtMessagesToLog toLog;
        const Result<void> failure = LoginItem::sync(true);
        QVERIFY(!failure);
        QVERIFY(!failure.error().isEmpty());
        // The log is read from its file next, so pending lines have to be written out first.
        WibbeltLogger::flush();
        const QString log = QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
        QVERIFY(log.contains("ERROR"));
        QVERIFY(log.contains("Anmeldeobjekt: " + failure.error()));
    }

    void execQuotesThePath_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/Tavrin/Tavrin"
                               << "Exec=\"/opt/Tavrin/Tavrin\"";
        QTest::newRow("blank") << "/home/a b/Tavrin"
                               << "Exec=\"/home/a b/Tavrin\"";
        // Dollar sign, backtick, double quote and backslash each get a backslash in front: $y
        // becomes \$y, and the single backslash at the end becomes two.
        QTest::newRow("specials") << "/x/$y/`z`/\"q\"/\\"
                                  << "Exec=\"/x/\\$y/\\`z\\`/\\\"q\\\"/\\\\\"";
    }
    void execQuotesThePath()
    {
        QFETCH(QString, executable);
        QFETCH(QString, exec);
        // Matching the line breaks as well means that anything extra before or after the quoted
        // path fails.
        QVERIFY2(LoginItem::entryText(executable).contains("\n" + exec + "\n"),
                 qPrintable(LoginItem::entryText(executable)));
    }
};

TAVRIN_TEST(LoginItemTest)

#include "LoginItemTest.moc"
