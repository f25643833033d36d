/*
 * Finds running Android emulators, names them and stops them by running adb as a child process.
 * Listing probes the server's port first, then takes the serials from the device list and asks
 * each for its name, one after another. The serial becomes the simulator's identifier, and its
 * prefix is what lets a shutdown through to adb.
 */
#include "Tavrin/Hygiene/AndroidEmulators.h"

#include "Tavrin/Hygiene/QuietRun.h"
#include "common/ToolLocator.h"

#include <QStringList>

#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrin::AndroidEmulators {

namespace {

using namespace std::chrono_literals;

const QString serialPrefix = QStringLiteral("emulator-");

std::optional<ProcessResult> runAdb(const QStringList& arguments, std::chrono::milliseconds timeout,
                                    std::stop_token stop)
{
    const std::optional<QString> adb = ToolLocator::find(QStringLiteral("adb"));
    return adb ? runQuietly(*adb, arguments, timeout, std::move(stop)) : std::nullopt;
}

// The adb server answers on its port: only then is an emulator asked about, since `adb devices`
// would otherwise start a server that stays behind.
bool adbServerRuns()
{
    bool read = false;
    const int port = qEnvironmentVariableIntValue("ANDROID_ADB_SERVER_PORT", &read);
    const int socketFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socketFd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // A port variable that is unset, not a number, zero or negative falls back to 5037.
    address.sin_port = htons(quint16(read && port > 0 ? port : 5037));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The connection alone is the answer; nothing is sent over it.
    const bool answered = ::connect(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socketFd);
    return answered;
}

} // namespace

QStringList emulatorSerials(const QString& devices)
{
    QStringList serials;
    for (const QString& line : devices.split(u'\n')) {
        const QStringList fields = line.trimmed().split(u'\t', Qt::SkipEmptyParts);
        // "emulator-5554", a tab and "device" make two fields and are taken. The heading "List of
        // devices attached" has no tab, so it is one field and drops out.
        if (fields.size() >= 2 && fields[0].startsWith(serialPrefix) && fields[1] == u"device")
            serials << fields[0];
    }
    return serials;
}

QString deviceName(const QString& answer, const QString& serial)
{
    for (const QString& line : answer.split(u'\n')) {
        const QString name = line.trimmed();
        // "OK" ends an answer and "KO" starts a refusal, so neither is taken for a name.
        if (name == u"OK" || name.startsWith(u"KO"))
            break;
        if (!name.isEmpty())
            return name;
    }
    return serial;
}

std::vector<Abraeumer::Simulator> running(std::stop_token stop)
{
    if (!adbServerRuns())
        return {};
    const std::optional<ProcessResult> listed = runAdb({QStringLiteral("devices")}, 15s, stop);
    if (!listed || !listed->succeeded())
        return {};
    std::vector<Abraeumer::Simulator> found;
    for (const QString& serial : emulatorSerials(listed->output)) {
        const std::optional<ProcessResult> named = runAdb(
            {QStringLiteral("-s"), serial, QStringLiteral("emu"), QStringLiteral("avd"), QStringLiteral("name")}, 10s,
            stop);
        // An emulator whose name cannot be had is still listed: the empty answer makes deviceName
        // return the serial.
        found.push_back(
            {serial, deviceName(named && named->succeeded() ? named->output : QString(), serial), std::nullopt});
    }
    return found;
}

bool isEmulator(const Abraeumer::Simulator& simulator)
{
    return simulator.udid.startsWith(serialPrefix);
}

bool shutdown(const Abraeumer::Simulator& simulator)
{
    if (!isEmulator(simulator))
        return false;
    // The empty stop token means that nothing can cancel this call; the timeout is its one limit.
    const std::optional<ProcessResult> killed = runAdb(
        {QStringLiteral("-s"), simulator.udid, QStringLiteral("emu"), QStringLiteral("kill")}, 60s, {});
    return killed && killed->succeeded();
}

} // namespace tavrin::AndroidEmulators
