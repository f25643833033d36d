#include "common/AtomicFile.h"
#include "common/Defaults.h"
#include "common/FileLock.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtConcurrent>
#include <QtTest>

using namespace tavrin;

class FilesTest : public QObject {
    Q_OBJECT
private slots:
    void atomicWriteCreatesFolderAndSetsPermissions()
    {
        const QString path = test::homeDir() + "/a/b/raw.txt";
        QVERIFY(files::writeAtomically(path, "secret", files::ownerOnly));
        QCOMPARE(test::readFile(path), QByteArray("secret"));
        const auto unixBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
            | QFileDevice::WriteOther | QFileDevice::ExeOther;
        QCOMPARE(QFile::permissions(path) & unixBits, files::ownerOnly);
    }

    void atomicWriteReportsFailure()
    {
        const QString blocker = test::homeDir() + "/blocker";
        test::writeFile(blocker, "x");
        const auto result = files::writeAtomically(blocker + "/child.txt", "x");
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
    }

    void copyAsideKeepsEveryCopy()
    {
        const QString path = test::homeDir() + "/broken.json";
        test::writeFile(path, "{nope");
        const auto first = files::copyAside(path);
        const auto second = files::copyAside(path);
        QVERIFY(first && second);
        QVERIFY(*first != *second);
        QVERIFY(first->startsWith(path + ".unreadable-"));
        QCOMPARE(test::readFile(*second), QByteArray("{nope"));
        QVERIFY(!files::copyAside(test::homeDir() + "/missing"));
    }

    void supportFileNaming_data()
    {
        QTest::addColumn<QString>("identifier"); // empty: unbundled
        QTest::addColumn<QString>("expected");
        QTest::newRow("release") << locations::releaseBundleIdentifier() << "decisions.json";
        QTest::newRow("other bundle") << "org.example.Dev"
                                      << "decisions-org.example.Dev.json";
        QTest::newRow("unbundled") << ""
                                   << "decisions-unbundled.json";
    }
    void supportFileNaming()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, expected);
        locations::setBundleIdentifier(identifier.isEmpty() ? std::nullopt : std::optional(identifier));
        QCOMPARE(locations::supportFileName("decisions", ".json"), expected);
        locations::setBundleIdentifier(std::nullopt);
    }

    void foldersFollowXdg()
    {
        QCOMPARE(locations::supportDir(), test::homeDir() + "/.local/share/Wibbelt");
        QCOMPARE(locations::configDir(), test::homeDir() + "/.config/Wibbelt");
    }

    void defaultsKeepOtherKeysAndCopyAsideGarbage()
    {
        Defaults domain("org.example.test");
        QVERIFY(domain.setValue("a", 1));
        QVERIFY(domain.setValue("b", "two"));
        QCOMPARE(Defaults("org.example.test").value("a").toInt(), 1);
        QVERIFY(domain.remove("a"));
        QVERIFY(domain.value("a").isUndefined());
        QCOMPARE(domain.value("b").toString(), QString("two"));

        test::writeFile(domain.filePath(), "garbage");
        QVERIFY(domain.setValue("c", true));
        const auto copies =
            QDir(QFileInfo(domain.filePath()).absolutePath()).entryList({"org.example.test.json.unreadable-*"});
        QCOMPARE(copies.size(), 1);
    }

    void projectLockSerialisesWriters()
    {
        const QString folder = test::homeDir() + "/project";
        QDir().mkpath(folder);
        const QString counter = folder + "/counter";
        test::writeFile(counter, "0");
        QList<QFuture<void>> runs;
        for (int i = 0; i < 8; ++i)
            runs << QtConcurrent::run([&] {
                for (int n = 0; n < 25; ++n) {
                    ProjectLock lock(folder);
                    QVERIFY(lock.isLocked());
                    const int value = files::readAll(counter)->toInt();
                    files::writeAtomically(counter, QByteArray::number(value + 1));
                }
            });
        for (auto& run : runs)
            run.waitForFinished();
        QCOMPARE(test::readFile(counter), QByteArray("200"));
    }

    void loggerWritesLinesInOrder()
    {
        QDir(locations::logDir()).removeRecursively();
        WibbeltLogger::log("INFO", "first");
        WibbeltLogger::log("CUSTOM", "two\nlines");
        WibbeltLogger::log("WARN", "");
        WibbeltLogger::flush();
        const QStringList lines = QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath())).split('\n');
        QCOMPARE(lines.size(), 5); // four lines and the empty rest after the last line feed
        QVERIFY(lines[0].endsWith("] INFO first"));
        QCOMPARE(lines[0].size(), 26 + QString("INFO first").size());
        QVERIFY(lines[1].endsWith("] CUSTOM two"));
        QCOMPARE(lines[2], QString("lines"));
        QVERIFY(lines[3].endsWith("] WARN "));
    }
};

TAVRIN_TEST(FilesTest)
#include "FilesTest.moc"
