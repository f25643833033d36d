#include "Tavrin/Config/WibbeltConfig.h"
#include "common/Locations.h"
#include "common/WibbeltLogger.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/prctl.h>

using namespace tavrin;

namespace {

QString program()
{
    return test::buildDir() + u"/Tavrin/Tavrin"_qs;
}

QString log()
{
    return QString::fromUtf8(test::readFile(WibbeltLogger::logFilePath()));
}

} // namespace

// The real program, started as a user would: on a private session bus, drawn offscreen.
class AppLaunchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::PrivateSessionBus::start();
        QFile::remove(WibbeltLogger::logFilePath());
    }

    void withoutADisplayItEndsWithAClearMessage()
    {
        QProcess tavrin;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const auto* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        tavrin.setProcessEnvironment(environment);
        tavrin.start(program(), {});
        QVERIFY(tavrin.waitForFinished(20000));
        QCOMPARE(tavrin.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tavrin.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(tavrin.readAllStandardError()).trimmed(),
                 u"Tavrin needs a graphical desktop: neither DISPLAY nor WAYLAND_DISPLAY is set."_qs);
    }

    void aSecondLaunchEndsAndTheFirstComesForward()
    {
        QProcess first;
        first.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(program(), {});
        QVERIFY(first.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(u"INFO tavrin.app: Tavrin launched"_qs), 20000);

        QProcess second;
        second.start(program(), {});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(u"Brought Tavrin forward"_qs), 10000);
        const QString line = u"INFO tavrin.platform: Second instance ("_qs + program()
            + u") quit — Tavrin is already running"_qs;
        QCOMPARE(log().count(line), 1);
        QCOMPARE(log().count(u"Tavrin launched"_qs), 1); // the second never got as far
        QCOMPARE(log().count(u"First run: no watch folder yet"_qs), 1);
        QCOMPARE(first.state(), QProcess::Running);

        first.terminate();
        QVERIFY(first.waitForFinished(10000));
        // Once the first has ended, the lock is free again.
        QProcess third;
        third.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        third.start(program(), {});
        QTRY_VERIFY_WITH_TIMEOUT(log().count(u"Tavrin launched"_qs) == 2, 20000);
        third.terminate();
        QVERIFY(third.waitForFinished(10000));
    }

    void withAWatchFolderNoFirstRunPromptShows()
    {
        // The development build's own defaults domain, where the program reads its configuration.
        locations::setBundleIdentifier(locations::releaseBundleIdentifier() + u".dev"_qs);
        WibbeltConfig config;
        WatchFolder folder = WatchFolder::create(test::homeDir() + u"/Projects"_qs);
        folder.enabled = false; // a disabled folder counts as well
        config.watchedFolders.push_back(folder);
        QVERIFY(config.save());
        locations::setBundleIdentifier(std::nullopt);
        QFile::remove(WibbeltLogger::logFilePath());

        QProcess tavrin;
        tavrin.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        tavrin.start(program(), {});
        QTRY_VERIFY_WITH_TIMEOUT(log().contains(u"INFO tavrin.app: Tavrin launched"_qs), 20000);
        QVERIFY(!log().contains(u"First run"_qs));
        tavrin.terminate();
        QVERIFY(tavrin.waitForFinished(10000));
    }
};

TAVRIN_TEST(AppLaunchTest)

#include "AppLaunchTest.moc"
