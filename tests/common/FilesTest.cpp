#include "common/AtomicFile.h"
#include "common/Defaults.h"
#include "common/FileDescriptor.h"
#include "common/FileLock.h"
#include "common/GuardedWriteError.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"
#include "tests/support/HostilePlace.h"
#include "tests/support/QtMessagesToLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

Q_DECLARE_METATYPE(tavrin::files::AsideStamp)

using namespace tavrin;

Q_LOGGING_CATEGORY(testLog, "tavrin.test")

class FilesTest : public QObject {
    Q_OBJECT

    // A name this long is still a valid file, but its copy-aside name is not (over 255 bytes).
    static QString nameWithoutRoomForACopy() { return QString(235, QLatin1Char('d')); }

    static QString logText()
    {
        WibbeltLogger::flush();
        return QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
    }

    // This class reads the log: Qt's messages must reach it.
    std::optional<tavrin::test::QtMessagesToLog> m_toLog;

private Q_SLOTS:
    void initTestCase() { m_toLog.emplace(); }
    void cleanupTestCase() { m_toLog.reset(); }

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
        QVERIFY(!result.ok());
        QVERIFY(result.error().contains(blocker));
    }

    // What stands at the name when it is no regular file is never written through nor replaced:
    // a link to the user's file, a dangling one, one to a device, a FIFO, a folder.
    void theWriterReplacesNothingButAFile_data()
    {
        QTest::addColumn<test::Place>("place");
        QTest::newRow("link to a file of the user's") << test::Place::linkToFile;
        QTest::newRow("dangling link") << test::Place::danglingLink;
        QTest::newRow("link to a device") << test::Place::linkToDevice;
        QTest::newRow("FIFO") << test::Place::fifo;
        QTest::newRow("folder") << test::Place::folder;
    }
    void theWriterReplacesNothingButAFile()
    {
        QFETCH(test::Place, place);
        const QString folder = test::homeDir() + "/store/" + QTest::currentDataTag();
        const QString path = folder + "/goals.json";
        const QString target = test::homeDir() + "/" + QTest::currentDataTag() + ".bashrc";
        test::makePlace(place, path, target, "export PATH\n");
        const std::optional<test::Entry> before = test::entryAt(path);
        const QString pointedAt = QFileInfo(path).symLinkTarget();
        const std::optional<test::Entry> pointed = test::entryAt(pointedAt);
        const auto written = files::writeAtomically(path, "{}");
        QVERIFY(!written.ok());
        QVERIFY2(written.error().startsWith(path + " is not written: it is "), qPrintable(written.error()));
        QCOMPARE(test::entryAt(path), before);
        QCOMPARE(test::entryAt(pointedAt), pointed);
        if (place == test::Place::linkToFile)
            QCOMPARE(test::readFile(target), QByteArray("export PATH\n"));
        if (place == test::Place::danglingLink)
            QVERIFY(!QFileInfo::exists(target));
        // Nothing was left beside it.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                 QStringList{u"goals.json"_qs});
    }

    // A file replaced keeps its mode unless the writer names one; a new one gets the usual mode.
    void aReplacedFileKeepsItsMode()
    {
        const QString path = test::homeDir() + "/modes/shared.json";
        test::writeFile(path, "old");
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        QVERIFY(files::writeAtomically(path, "new"));
        QCOMPARE(test::readFile(path), QByteArray("new"));
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::ReadGroup);
        QVERIFY(files::writeAtomically(path, "private", files::ownerOnly));
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
    }

    // What the bounded reader would not read is not copied but renamed aside, in its own folder:
    // nothing blocks on a FIFO, nothing is read through a link, no huge file is copied.
    void whatCannotBeCopiedIsRenamedAside_data()
    {
        QTest::addColumn<test::Place>("place");
        QTest::newRow("FIFO") << test::Place::fifo;
        QTest::newRow("link to a file of the user's") << test::Place::linkToFile;
        QTest::newRow("dangling link") << test::Place::danglingLink;
        QTest::newRow("link to a device") << test::Place::linkToDevice;
        QTest::newRow("sparse file past the cap") << test::Place::pastRecordCap;
    }
    void whatCannotBeCopiedIsRenamedAside()
    {
        QFETCH(test::Place, place);
        const QString folder = test::homeDir() + "/asides/" + QTest::currentDataTag();
        const QString path = folder + "/goals.json";
        const QString target = test::homeDir() + "/" + QTest::currentDataTag() + ".profile";
        test::makePlace(place, path, target, "user's own");
        const std::optional<test::Entry> before = test::entryAt(path);
        // A copy kept while the file stays in use leaves it where it is, and fails.
        Result<QString> copy = Result<QString>::failure({});
        QVERIFY2(test::finishesWithoutBlocking(
                     [&] {
                         copy = files::copyAside(path, files::AsideStamp::localTime, QDateTime::currentDateTime(),
                                                 files::Uncopyable::leaveInPlace);
                     },
                     path),
                 "the copy blocks");
        QVERIFY(!copy.ok());
        QVERIFY2(copy.error().startsWith(path + " is not copied: "), qPrintable(copy.error()));
        QCOMPARE(test::entryAt(path), before);
        QVERIFY2(test::finishesWithoutBlocking([&] { copy = files::copyAside(path); }, path), "the copy blocks");
        QVERIFY2(copy.ok(), qPrintable(copy.error()));
        QVERIFY(copy->startsWith(path + ".unreadable-"));
        // The very entry moved, beside where it was; the name is free for a new file.
        QCOMPARE(test::entryAt(*copy), before);
        QVERIFY(!test::entryAt(path));
        if (place == test::Place::linkToFile)
            QCOMPARE(test::readFile(target), QByteArray("user's own"));
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 1);
    }

    void copyAsideKeepsEveryCopy_data()
    {
        QTest::addColumn<files::AsideStamp>("stamp");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("local time") << files::AsideStamp::localTime << QStringLiteral("^(\\d{8})-(\\d{6})$");
        QTest::newRow("seconds since 1970") << files::AsideStamp::unixSeconds << QStringLiteral("^(\\d{10})$");
    }

    void copyAsideKeepsEveryCopy()
    {
        QFETCH(files::AsideStamp, stamp);
        QFETCH(QString, pattern);
        const QString path = test::homeDir() + "/broken.json";
        test::writeFile(path, "{nope");
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
        const auto first = files::copyAside(path, stamp);
        const auto second = files::copyAside(path, stamp);
        const QDateTime after = QDateTime::currentDateTime();
        QVERIFY(first && second);
        QVERIFY(*first != *second);
        QCOMPARE(test::readFile(*first), QByteArray("{nope"));
        QCOMPARE(test::readFile(*second), QByteArray("{nope"));
        QVERIFY(first->startsWith(path + ".unreadable-"));
        // The stamp names the moment of the copy.
        const QString named = first->mid(path.size() + int(qstrlen(".unreadable-")));
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(named);
        QVERIFY2(match.hasMatch(), qPrintable(named));
        const QDateTime at = stamp == files::AsideStamp::unixSeconds
            ? QDateTime::fromSecsSinceEpoch(match.captured(1).toLongLong())
            : QDateTime::fromString(named, QStringLiteral("yyyyMMdd-HHmmss"));
        QVERIFY2(at >= before && at <= after, qPrintable(named));
        QVERIFY(!files::copyAside(test::homeDir() + "/missing", stamp));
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

    void aSupportFileMovesFromItsFormerName_data()
    {
        QTest::addColumn<QByteArray>("former"); // empty: no such file
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QByteArray>("expected"); // at the new name afterwards; empty: none
        QTest::addColumn<bool>("formerStays");
        QTest::newRow("only the former") << QByteArray("old") << QByteArray() << QByteArray("old") << false;
        QTest::newRow("both: the current wins") << QByteArray("old") << QByteArray("new") << QByteArray("new") << true;
        QTest::newRow("only the current") << QByteArray() << QByteArray("new") << QByteArray("new") << false;
        QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray() << false;
    }
    void aSupportFileMovesFromItsFormerName()
    {
        QFETCH(QByteArray, former);
        QFETCH(QByteArray, current);
        QFETCH(QByteArray, expected);
        QFETCH(bool, formerStays);
        const QString formerPath = locations::supportFile("costs", "json");
        const QString currentPath = locations::supportFile("costs", ".json");
        QFile::remove(formerPath);
        QFile::remove(currentPath);
        if (!former.isEmpty())
            test::writeFile(formerPath, former);
        if (!current.isEmpty())
            test::writeFile(currentPath, current);

        QCOMPARE(locations::supportFileMovedFrom("costs", ".json", "json"), currentPath);
        QCOMPARE(QFileInfo::exists(currentPath), !expected.isEmpty());
        if (!expected.isEmpty())
            QCOMPARE(test::readFile(currentPath), expected);
        QCOMPARE(QFileInfo::exists(formerPath), formerStays);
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

        // Garbage is not written over until the user chooses to start afresh; then a copy is kept.
        test::writeFile(domain.filePath(), "garbage");
        QVERIFY(domain.readProblem());
        QVERIFY(!domain.setValue("c", true));
        QCOMPARE(test::readFile(domain.filePath()), QByteArray("garbage"));
        Defaults::allowReplacing(domain.domain());
        QVERIFY(domain.setValue("c", true));
        QVERIFY(!domain.readProblem());
        const auto copies =
            QDir(QFileInfo(domain.filePath()).absolutePath()).entryList({"org.example.test.json.unreadable-*"});
        QCOMPARE(copies.size(), 1);
    }

    // A settings file that is there but that the reader refuses is unreadable, not empty: no key
    // is written over it until replacing it is chosen, and then it is set aside first. (A link to
    // a settings file of the user's elsewhere is read: OwnLinksTest.)
    void refusedSettingsAreNotWrittenOver_data()
    {
        QTest::addColumn<test::Place>("place");
        QTest::addColumn<QString>("domain");
        QTest::newRow("FIFO") << test::Place::fifo << "org.example.fifo";
        QTest::newRow("dangling link") << test::Place::danglingLink << "org.example.dangling";
        QTest::newRow("link to a device") << test::Place::linkToDevice << "org.example.device";
        QTest::newRow("past the cap") << test::Place::pastRecordCap << "org.example.huge";
    }
    void refusedSettingsAreNotWrittenOver()
    {
        QFETCH(test::Place, place);
        QFETCH(QString, domain);
        Defaults settings(domain);
        const QString target = test::homeDir() + "/dotfiles/" + domain + ".json";
        test::makePlace(place, settings.filePath(), target, R"({"kept": 1})");
        const std::optional<test::Entry> before = test::entryAt(settings.filePath());
        QVERIFY(settings.readProblem());
        bool written = true;
        QVERIFY2(test::finishesWithoutBlocking([&] { written = settings.setValue("c", true); }, settings.filePath()),
                 "the write blocks");
        QVERIFY(!written);
        QCOMPARE(test::entryAt(settings.filePath()), before);
        Defaults::allowReplacing(domain);
        QVERIFY2(test::finishesWithoutBlocking([&] { written = settings.setValue("c", true); }, settings.filePath()),
                 "the write blocks");
        QVERIFY(written);
        QCOMPARE(settings.all(), QJsonObject({{"c", true}}));
        const QDir folder = QFileInfo(settings.filePath()).absoluteDir();
        const QStringList asides = folder.entryList({domain + ".json.unreadable-*"}, QDir::AllEntries | QDir::System);
        QCOMPARE(asides.size(), 1);
        QCOMPARE(test::entryAt(folder.filePath(asides.front())), before);
    }

    void copyAsideReportsFailure_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("create");
        QTest::newRow("nothing to copy") << "missing.json" << false;
        QTest::newRow("copy name too long") << nameWithoutRoomForACopy() + ".json" << true;
    }
    void copyAsideReportsFailure()
    {
        QFETCH(QString, name);
        QFETCH(bool, create);
        const QString path = test::homeDir() + "/aside/" + name;
        QDir().mkpath(test::homeDir() + "/aside");
        if (create)
            test::writeFile(path, "{nope");
        const auto copy = files::copyAside(path);
        QVERIFY(!copy.ok());
        QVERIFY(copy.error().contains(path));
        QCOMPARE(QDir(test::homeDir() + "/aside").entryList(QDir::Files).size(), create ? 1 : 0);
    }

    void replaceUnreadableKeepsTheOldBytesAside()
    {
        const QString path = test::homeDir() + "/replace/state.json";
        test::writeFile(path, "{old");
        const auto copy = files::replaceUnreadable(path, "{}");
        QVERIFY(copy.ok());
        QCOMPARE(test::readFile(path), QByteArray("{}"));
        QCOMPARE(test::readFile(*copy), QByteArray("{old"));
    }

    // The log says how the unreadable file was kept: copied, or renamed whole where the reader
    // would not read it.
    void replaceUnreadableSaysHowTheFileWasKept_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a file that does not parse") << false << "copied aside to ";
        QTest::newRow("a FIFO") << true << "renamed to ";
    }
    void replaceUnreadableSaysHowTheFileWasKept()
    {
        QFETCH(bool, fifo);
        QFETCH(QString, kept);
        const QString path = test::homeDir() + "/kept/" + QTest::currentDataTag() + "/state.json";
        if (fifo)
            test::makePlace(test::Place::fifo, path, {}, {});
        else
            test::writeFile(path, "{old");
        const auto copy = files::replaceUnreadable(path, "{}");
        QVERIFY2(copy, qPrintable(copy.error()));
        QCOMPARE(test::readFile(path), QByteArray("{}"));
        const QString log = logText();
        QVERIFY2(log.contains(path + " was unreadable, " + kept + *copy), qPrintable(log.right(2000)));
        QCOMPARE(log.count(path + " was unreadable, "), 1);
    }

    void replaceUnreadableWritesNothingWithoutACopy()
    {
        const QString path = test::homeDir() + "/replace/" + nameWithoutRoomForACopy();
        test::writeFile(path, "{old");
        try {
            (void)files::replaceUnreadable(path, "{}");
            QFAIL("a file without a copy must not be replaced");
        } catch (const GuardedWriteError& error) {
            QCOMPARE(error.kind(), GuardedWriteError::Kind::copyAsideFailed);
        }
        QCOMPARE(test::readFile(path), QByteArray("{old"));
    }

    void defaultsWithoutACopyLeaveTheUnreadableFile()
    {
        Defaults domain(nameWithoutRoomForACopy());
        test::writeFile(domain.filePath(), "garbage");
        Defaults::allowReplacing(domain.domain());
        QVERIFY_THROWS_EXCEPTION(GuardedWriteError, domain.setValue("c", true));
        QCOMPARE(test::readFile(domain.filePath()), QByteArray("garbage"));
        QVERIFY(logText().contains("no copy of it could be kept"));
    }

    void defaultsWithoutTheirLockWriteNothing()
    {
        Defaults domain("org.example.locked");
        QVERIFY(domain.setValue("kept", 1));
        // A folder where the lock file belongs: it can be neither opened nor locked.
        QVERIFY(QFile::remove(domain.filePath() + ".lock"));
        QVERIFY(QDir().mkpath(domain.filePath() + ".lock"));
        try {
            domain.setValue("kept", 2);
            QFAIL("an unlocked change must not go on");
        } catch (const GuardedWriteError& error) {
            QCOMPARE(error.kind(), GuardedWriteError::Kind::lockFailed);
            QVERIFY(QString::fromUtf8(error.what()).contains(domain.filePath() + ".lock"));
        }
        QCOMPARE(domain.value("kept").toInt(), 1);
        QVERIFY(logText().contains("Could not lock " + domain.filePath() + ".lock"));
    }

    // Another program holding the settings' lock (here a descriptor of its own) does not hold
    // the change with it: the change waits its bounded time, then is refused and writes nothing.
    void defaultsHeldByAnotherProgramAreRefusedAfterTheWait()
    {
        Defaults domain("org.example.held");
        QVERIFY(domain.setValue("kept", 1));
        const QByteArray lockPath = QFile::encodeName(domain.filePath() + ".lock");
        const int holder = ::open(lockPath.constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(holder >= 0);
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
        QElapsedTimer waited;
        waited.start();
        std::future<Result<void>> change = std::async(std::launch::async, [&] { return domain.store("kept", 2); });
        const bool ended = change.wait_for(Defaults::lockWait + std::chrono::seconds(20)) == std::future_status::ready;
        ::close(holder); // lets a change that waits without end go on, so the test can end
        QVERIFY2(ended, "the change waited for the lock without end");
        const Result<void> refused = change.get();
        QVERIFY(!refused);
        QVERIFY2(refused.error().contains("another program keeps it locked"), qPrintable(refused.error()));
        QVERIFY(waited.elapsed() >= Defaults::lockWait.count() - 50);
        QCOMPARE(domain.value("kept").toInt(), 1);
        QVERIFY(domain.store("kept", 3));
        QCOMPARE(domain.value("kept").toInt(), 3);
    }

    void locksThatCannotBeTakenThrow_data()
    {
        QTest::addColumn<bool>("project");
        QTest::addColumn<QString>("target"); // a folder, a file, or nothing
        QTest::newRow("lock file is a folder") << false << "folder";
        QTest::newRow("lock file in a missing folder") << false << "missing/x.lock";
        QTest::newRow("project folder is a file") << true << "file";
        QTest::newRow("project folder missing") << true << "missing";
    }
    void locksThatCannotBeTakenThrow()
    {
        QFETCH(bool, project);
        QFETCH(QString, target);
        const QString root = test::homeDir() + "/locks";
        QDir().mkpath(root + "/folder");
        test::writeFile(root + "/file", "x");
        const QString path = root + "/" + target;
        const auto take = [&] {
            if (project)
                ProjectLock lock(path);
            else
                FileLock lock(path, std::chrono::milliseconds(0));
        };
        QVERIFY_THROWS_EXCEPTION(GuardedWriteError, take());
    }

    // A lock that another thread of this program holds is waited for, even by a try that waits
    // for nobody: only another program's hold is reported as held. A thread that holds a lock
    // is refused a second one at once, where it would otherwise wait for itself.
    void aHoldOfThisProgramIsWaitedForAndNotReportedAsHeld()
    {
        const QString path = test::homeDir() + "/own.lock";
        std::promise<void> taken;
        std::atomic<bool> letGo = false;
        std::jthread holder([&] {
            const FileLock lock(path, std::chrono::milliseconds(0));
            taken.set_value();
            // Held for a while, as a write of its own would: the other try must begin meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            letGo = true;
        });
        taken.get_future().wait();
        try {
            const FileLock lock(path, std::chrono::milliseconds(0));
            QVERIFY(letGo);
        } catch (const GuardedWriteError& error) {
            QFAIL(error.what());
        }

        const FileLock first(path, std::chrono::milliseconds(0));
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(GuardedWriteError, FileLock(path, std::chrono::milliseconds(5000)));
        QCOMPARE_LT(clock.elapsed(), 1000);
    }

    // A child forked while a lock is held keeps a copy of its descriptor until it execs: the
    // lock is let go all the same when its holder does.
    void aLockLetGoIsFreeWhileAForkedChildHasNotExecedYet()
    {
        const QString path = test::homeDir() + "/forked.lock";
        int release[2];
        QCOMPARE(::pipe2(release, O_CLOEXEC), 0);
        pid_t child = -1;
        {
            const FileLock lock(path, std::chrono::milliseconds(0));
            child = ::fork();
            if (child == 0) {
                char byte;
                ::close(release[1]);
                (void)!::read(release[0], &byte, 1); // stays, descriptor and all, until told
                ::_exit(0);
            }
            QVERIFY(child > 0);
        }
        bool taken = false;
        try {
            const FileLock again(path, std::chrono::milliseconds(0));
            taken = true;
        } catch (const GuardedWriteError&) {
        }
        ::close(release[1]);
        ::close(release[0]);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(taken);
    }

    void projectLockSerialisesWriters()
    {
        const QString folder = test::homeDir() + "/project";
        QDir().mkpath(folder);
        const QString counter = folder + "/counter";
        test::writeFile(counter, "0");
        // Plain threads: their start and join are visible to ThreadSanitizer, QtConcurrent's are not.
        std::vector<std::jthread> runs;
        for (int i = 0; i < 8; ++i)
            runs.emplace_back([&] {
                for (int n = 0; n < 25; ++n) {
                    ProjectLock lock(folder);
                    const int value = files::readAll(counter, files::cap::record)->toInt();
                    files::writeAtomically(counter, QByteArray::number(value + 1));
                }
            });
        runs.clear(); // joins
        QCOMPARE(test::readFile(counter), QByteArray("200"));
    }

    // An appender (a log, a crash record) writes only into a regular file at its own name: a
    // link planted there is not followed, a FIFO does not block it, a folder is no file.
    void appendingNeverGoesThroughALink_data()
    {
        QTest::addColumn<QString>("planted"); // what stands at the name
        QTest::addColumn<bool>("appends");
        QTest::newRow("nothing") << "nothing" << true;
        QTest::newRow("a regular file") << "file" << true;
        QTest::newRow("a link to a file") << "link" << false;
        QTest::newRow("a link to nothing") << "dangling" << false;
        QTest::newRow("a FIFO") << "fifo" << false;
        QTest::newRow("a folder") << "folder" << false;
    }
    void appendingNeverGoesThroughALink()
    {
        QFETCH(QString, planted);
        QFETCH(bool, appends);
        QTemporaryDir dir;
        const QString path = dir.filePath("app.log");
        const QString target = dir.filePath("target");
        if (planted == "file")
            test::writeFile(path, "before\n");
        if (planted == "link") {
            test::writeFile(target, "the user's\n");
            QVERIFY(QFile::link(target, path));
        }
        if (planted == "dangling")
            QVERIFY(QFile::link(target, path));
        if (planted == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (planted == "folder")
            QVERIFY(QDir().mkpath(path));
        FileDescriptor opened = files::openForAppending(path);
        QCOMPARE(opened.isOpen(), appends);
        if (opened.isOpen())
            QCOMPARE(::write(opened.get(), "line\n", 5), ssize_t(5));
        opened.close();
        if (appends)
            QCOMPARE(test::readFile(path), QByteArray(planted == "file" ? "before\nline\n" : "line\n"));
        // Nothing reached the link's target, nor made it.
        QCOMPARE(QFileInfo::exists(target), planted == "link");
        if (planted == "link")
            QCOMPARE(test::readFile(target), QByteArray("the user's\n"));
    }

    // The program's log is opened per line: a link planted at its name meanwhile is not
    // written through.
    void theLogNeverWritesThroughALink()
    {
        WibbeltLogger::flush();
        const QString path = WibbeltLogger::logFilePath();
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile::remove(path);
        QTemporaryDir dir;
        const QString target = dir.filePath("target");
        test::writeFile(target, "the user's\n");
        QVERIFY(QFile::link(target, path));
        WibbeltLogger::log(QStringLiteral("INFO"), QStringLiteral("through a link?"));
        WibbeltLogger::flush();
        const QByteArray kept = test::readFile(target);
        QFile::remove(path);
        QCOMPARE(kept, QByteArray("the user's\n"));
    }

    // What the log holds is the user's alone: a new log and its folder, and ones made wider
    // before, are the owner's only.
    void theLogIsTheOwnersAlone_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("made anew") << false;
        QTest::newRow("there, wider") << true;
    }
    void theLogIsTheOwnersAlone()
    {
        QFETCH(bool, existing);
        WibbeltLogger::flush();
        const QString path = WibbeltLogger::logFilePath();
        const QString folder = QFileInfo(path).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());
        if (existing) {
            test::writeFile(path, "earlier\n");
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        }
        WibbeltLogger::log(QStringLiteral("INFO"), QStringLiteral("for the owner"));
        WibbeltLogger::flush();
        QVERIFY(logText().contains(QStringLiteral("for the owner")));
        const auto modeOf = [](const QString& name) {
            struct stat facts {};
            return ::stat(QFile::encodeName(name).constData(), &facts) == 0 ? int(facts.st_mode & 07777) : -1;
        };
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(modeOf(folder), 0700);
    }

    // Each line opens the log and closes it again: nothing stays open between lines.
    void theLogKeepsNoDescriptorOpen()
    {
        const auto openDescriptors = [] { return QDir(QStringLiteral("/proc/self/fd")).count(); };
        WibbeltLogger::log(QStringLiteral("INFO"), QStringLiteral("first"));
        WibbeltLogger::flush();
        const auto before = openDescriptors();
        for (int n = 0; n < 20; ++n)
            WibbeltLogger::log(QStringLiteral("INFO"), QStringLiteral("line %1").arg(n));
        WibbeltLogger::flush();
        QCOMPARE(openDescriptors(), before);
        QVERIFY(logText().contains(QStringLiteral("line 19")));
    }

    void qtMessagesReachTheLog_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("expected");
        QTest::newRow("category warning") << int(QtWarningMsg) << true << "] WARN tavrin.test: disk \"x\" full";
        QTest::newRow("category info") << int(QtInfoMsg) << true << "] INFO tavrin.test: disk \"x\" full";
        QTest::newRow("critical") << int(QtCriticalMsg) << true << "] ERROR tavrin.test: disk \"x\" full";
        QTest::newRow("plain warning") << int(QtWarningMsg) << false << "] WARN disk \"x\" full";
    }
    void qtMessagesReachTheLog()
    {
        QFETCH(int, type);
        QFETCH(bool, named);
        QFETCH(QString, expected);
        WibbeltLogger::flush(); // no line of an earlier test may arrive after the clean-up
        QDir(locations::logDir()).removeRecursively();
        const QtMessageHandler testHandler = WibbeltLogger::installAsQtHandler();
        const QString text = QStringLiteral("disk \"x\" full");
        if (!named)
            qWarning().noquote() << text;
        else if (type == QtWarningMsg)
            qCWarning(testLog).noquote() << text;
        else if (type == QtInfoMsg)
            qCInfo(testLog).noquote() << text;
        else
            qCCritical(testLog).noquote() << text;
        qInstallMessageHandler(testHandler);
        const QStringList lines = logText().split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        // The logger's own line: its time stamp, then the level, the category and the text.
        static const QRegularExpression stamp(QStringLiteral(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \S)"));
        QVERIFY2(stamp.match(lines.first()).hasMatch(), qPrintable(lines.first()));
        QVERIFY2(lines.first().endsWith(expected), qPrintable(lines.first()));
    }

    void qtOwnWarningsReachTheLog()
    {
        WibbeltLogger::flush(); // no line of an earlier test may arrive after the clean-up
        QDir(locations::logDir()).removeRecursively();
        const QtMessageHandler testHandler = WibbeltLogger::installAsQtHandler();
        QObject object;
        // Qt complains through its own qWarning when a signal does not exist.
        QObject::connect(&object, "2noSuchSignal()", &object, SLOT(deleteLater()));
        qInstallMessageHandler(testHandler);
        const QString log = logText();
        QVERIFY2(log.contains(QRegularExpression(R"(\] WARN (\S+: )?QObject::connect: No such signal)")),
                 qPrintable(log));
    }

    void loggerWritesLinesInOrder()
    {
        QDir(locations::logDir()).removeRecursively();
        WibbeltLogger::log("INFO", "first");
        WibbeltLogger::log("CUSTOM", "two\nlines");
        WibbeltLogger::log("WARN", "");
        WibbeltLogger::flush();
        const QStringList lines = QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath())).split('\n');
        QCOMPARE(lines.size(), 4); // three lines and the empty rest after the last line feed
        QVERIFY(lines[0].endsWith("] INFO first"));
        QCOMPARE(lines[0].size(), 26 + QString("INFO first").size());
        QVERIFY(lines[1].endsWith("] CUSTOM two\\nlines"));
        QVERIFY(lines[2].endsWith("] WARN "));
    }

    // One entry is one line, whatever the text it names holds (a process named with a line
    // feed, a file name with a carriage return, a server's answer with escape sequences).
    void oneEntryIsOneLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("written");
        QTest::newRow("line feed") << QString("sleep\n[2026-01-01 00:00:00.000] ERROR forged")
                                   << QString("sleep\\n[2026-01-01 00:00:00.000] ERROR forged");
        QTest::newRow("carriage return") << QString("a\r\nb") << QString("a\\r\\nb");
        QTest::newRow("other controls") << QString("v\vf\f\x1b[2Jnul") + QChar(0) + QChar(0x7f)
                                        << QString("v\\u000bf\\u000c\\u001b[2Jnul\\u0000\\u007f");
        QTest::newRow("unicode breaks") << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) + "c" + QChar(0x85)
                                        << QString("a\\u2028b\\u2029c\\u0085");
        QTest::newRow("tabs and text stay") << QString("col\tumn ä 🙂 \\n") << QString("col\tumn ä 🙂 \\n");
    }
    void oneEntryIsOneLine()
    {
        QFETCH(QString, message);
        QFETCH(QString, written);
        const QDateTime at(QDate(2026, 3, 10), QTime(9, 0));
        QCOMPARE(WibbeltLogger::formatLine(at, "WARN", message), "[2026-03-10 09:00:00.000] WARN " + written + "\n");
        QDir(locations::logDir()).removeRecursively();
        qCWarning(testLog).noquote() << message;
        WibbeltLogger::flush();
        const QStringList lines = QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath())).split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].endsWith("] WARN tavrin.test: " + written), qPrintable(lines[0]));
    }

    // A line that would take the file past its limit first moves it aside; only one older file
    // is kept, and no line is lost from the pair.
    void loggerRotatesBySizeKeepingOneOlderFile()
    {
        QDir(locations::logDir()).removeRecursively();
        const qint64 lineSize =
            WibbeltLogger::formatLine(QDateTime::currentDateTime(), "INFO", "line 0").toUtf8().size();
        WibbeltLogger::setMaxFileSize(3 * lineSize);
        for (int i = 0; i < 8; ++i)
            WibbeltLogger::log("INFO", QString("line %1").arg(i));
        WibbeltLogger::flush();
        WibbeltLogger::setMaxFileSize(10 * 1024 * 1024);

        const QStringList current = QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath())).split('\n');
        const QStringList older = QString::fromUtf8(test::readFile(WibbeltLogger::olderLogFilePath())).split('\n');
        QCOMPARE(current.size(), 3); // lines 6 and 7
        QVERIFY(current[0].endsWith("] INFO line 6"));
        QVERIFY(current[1].endsWith("] INFO line 7"));
        QCOMPARE(older.size(), 4); // lines 3, 4 and 5; lines 0 to 2 went with the first rotation
        QVERIFY(older[0].endsWith("] INFO line 3"));
        QVERIFY(older[2].endsWith("] INFO line 5"));
        QCOMPARE(QDir(locations::logDir()).entryList(QDir::Files).size(), 2);
    }
};

TAVRIN_TEST(FilesTest)
#include "FilesTest.moc"
