/*
 * Tests AndroidEmulators without an Android SDK: a shell script plays adb and a listening socket
 * plays its server. Parsing of adb's answers is checked by tables on plain strings, while
 * running() and shutdown() go through the script. The two helpers are steered by environment
 * variables, which are shared by the whole process, so each test builds its own FakeAdb first and
 * sets the server port after it. The script's log then proves which adb calls were made, and in
 * which order.
 */
#include "Tavrin/Hygiene/AndroidEmulators.h"

#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tavrin;

namespace {

// A fake adb that answers as the SDK's does for two emulators (one offline) and a phone, and
// logs every call.
class FakeAdb final {
public:
    // Writes the script into a temporary directory and points the tool search there. The script
    // matches its whole argument line, so a call with other or reordered arguments ends with exit
    // code 1.
    FakeAdb()
    {
        const QString script = m_tools.filePath(u"adb"_qs);
        // The log line is written before the case is chosen, so refused calls are counted too.
        // Name and kill answers end in \r\n, which the parser has to cope with.
        test::writeFile(script,
                        "#!/bin/sh\n"
                        "echo \"$*\" >> \"$FAKE_TOOL_LOG\"\n"
                        "case \"$*\" in\n"
                        "  devices) printf 'List of devices attached\\nemulator-5554\\tdevice\\n"
                        "emulator-5556\\toffline\\nR58M12345\\tdevice\\n\\n' ;;\n"
                        "  '-s emulator-5554 emu avd name') printf 'Pixel_8_API_34\\r\\nOK\\r\\n' ;;\n"
                        "  '-s emulator-5554 emu kill') printf 'OK: killing emulator, bye bye\\r\\n' ;;\n"
                        "  *) exit 1 ;;\n"
                        "esac\n");
        // Without the execute permission the script could not be started as a program.
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("TAVRIN_TOOL_PATH", m_tools.path().toUtf8());
        qputenv("FAKE_TOOL_LOG", m_tools.filePath(u"calls.log"_qs).toUtf8());
    }
    // Also clears the server port that tests set themselves, so no later test inherits it.
    ~FakeAdb()
    {
        for (const char* name : {"TAVRIN_TOOL_PATH", "FAKE_TOOL_LOG", "ANDROID_ADB_SERVER_PORT"})
            qunsetenv(name);
    }
    Q_DISABLE_COPY_MOVE(FakeAdb)
    QStringList calls() const
    {
        QFile log(m_tools.filePath(u"calls.log"_qs));
        // The log first appears with the first call, so a missing file means adb was never run and
        // gives an empty list.
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                             : QStringList{};
    }

private:
    QTemporaryDir m_tools;
};

// A socket listening on a free loopback port, standing for the adb server.
class AdbServerPort final {
public:
    // The zeroed address asks for port 0, which makes the kernel pick a free one. Listening is
    // enough for a client to connect; nothing has to accept. SOCK_CLOEXEC keeps the socket from
    // leaking into programs started meanwhile.
    AdbServerPort() : m_fd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(m_fd, 4);
        // The chosen port is known only after bind, so it is read back from the socket, in network
        // byte order.
        socklen_t length = sizeof address;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
    }
    ~AdbServerPort() { ::close(m_fd); }
    // A copy would close the same descriptor twice.
    Q_DISABLE_COPY_MOVE(AdbServerPort)
    int port() const { return m_port; }

private:
    int m_fd;
    int m_port = 0;
};

} // namespace

// This platform's simulators: running Android emulators as adb lists them, named by their
// device, shut down through their console; adb is asked only while its server runs.
class AndroidEmulatorsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A line counts when its serial is an emulator's and its state is "device"; the phone
    // R58M12345 fails the first condition, an offline emulator the second.
    void serialsOfRunningEmulators_data()
    {
        QTest::addColumn<QString>("devices");
        QTest::addColumn<QStringList>("serials");
        QTest::newRow("none") << u"List of devices attached\n\n"_qs << QStringList();
        QTest::newRow("an emulator and a phone")
            << u"List of devices attached\nemulator-5554\tdevice\nR58M12345\tdevice\n"_qs
            << QStringList{u"emulator-5554"_qs};
        QTest::newRow("offline and unauthorized are left out")
            << u"List of devices attached\nemulator-5554\toffline\nemulator-5556\tunauthorized\nemulator-5558\tdevice\n"_qs
            << QStringList{u"emulator-5558"_qs};
        // Lines before the header are skipped, and the \r after "device" must not spoil the
        // comparison of the state.
        QTest::newRow("the daemon's start-up lines")
            << u"* daemon not running; starting now at tcp:5037\n* daemon started successfully\n"
               u"List of devices attached\nemulator-5554\tdevice\r\n"_qs
            << QStringList{u"emulator-5554"_qs};
        QTest::newRow("nothing") << QString() << QStringList();
    }
    void serialsOfRunningEmulators()
    {
        QFETCH(QString, devices);
        QFETCH(QStringList, serials);
        QCOMPARE(AndroidEmulators::emulatorSerials(devices), serials);
    }

    // The name is the answer's first line, here Pixel_8_API_34 before the closing OK. A refusal,
    // an empty answer or a lone OK holds no name, so the serial is used instead.
    void theDevicesName_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("console answer") << u"Pixel_8_API_34\r\nOK\r\n"_qs << u"Pixel_8_API_34"_qs;
        QTest::newRow("refused") << u"KO: unknown command\r\n"_qs << u"emulator-5554"_qs;
        QTest::newRow("no answer") << QString() << u"emulator-5554"_qs;
        QTest::newRow("only OK") << u"OK\r\n"_qs << u"emulator-5554"_qs;
    }
    void theDevicesName()
    {
        QFETCH(QString, answer);
        QFETCH(QString, name);
        QCOMPARE(AndroidEmulators::deviceName(answer, u"emulator-5554"_qs), name);
    }

    void runningEmulatorsWhileTheServerRuns()
    {
        FakeAdb adb;
        AdbServerPort server;
        qputenv("ANDROID_ADB_SERVER_PORT", QByteArray::number(server.port()));
        const std::vector<Abraeumer::Simulator> found = AndroidEmulators::running();
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found.front().udid, u"emulator-5554"_qs);
        QCOMPARE(found.front().name, u"Pixel_8_API_34"_qs);
        QCOMPARE(found.front().lastUsed, std::nullopt);
        QVERIFY(AndroidEmulators::isEmulator(found.front()));
        // Three devices are listed, but just the one online emulator is asked for its name. The
        // offline emulator and the phone cause no further call.
        QCOMPARE(adb.calls(), QStringList({u"devices"_qs, u"-s emulator-5554 emu avd name"_qs}));
    }

    // Without a server, adb is not run: it would start one that stays behind.
    void noServerNoCall()
    {
        FakeAdb adb;
        int port = 0;
        {
            // The inner scope closes the socket again, which leaves a port number that was free a
            // moment ago and has no listener.
            AdbServerPort closed;
            port = closed.port();
        }
        qputenv("ANDROID_ADB_SERVER_PORT", QByteArray::number(port));
        QVERIFY(AndroidEmulators::running().empty());
        QCOMPARE(adb.calls(), QStringList());
    }

    void shuttingDown()
    {
        FakeAdb adb;
        // The serial in udid selects the emulator to kill; the script's answer begins with OK and
        // it exits with 0.
        QVERIFY(AndroidEmulators::shutdown({u"emulator-5554"_qs, u"Pixel_8_API_34"_qs, std::nullopt}));
        QCOMPARE(adb.calls(), QStringList{u"-s emulator-5554 emu kill"_qs});
        // The console of one that is gone refuses; a simulator of another kind is not adb's.
        QVERIFY(!AndroidEmulators::shutdown({u"emulator-5560"_qs, u"Gone"_qs, std::nullopt}));
        QVERIFY(!AndroidEmulators::shutdown({u"9F1A-UDID"_qs, u"iPhone 15"_qs, std::nullopt}));
        // The calls are the kills for 5554 and 5560. The refused 5560 was still logged, while
        // 9F1A-UDID was turned down before adb was started.
        QCOMPARE(adb.calls().size(), 2);
    }
};

TAVRIN_TEST(AndroidEmulatorsTest)
#include "AndroidEmulatorsTest.moc"
