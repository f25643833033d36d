#include "Tavrin/Hygiene/SecurityStatus.h"

#include "Tavrin/Platform/ProcText.h"
#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <chrono>

namespace tavrin::Freigaben {

namespace {

constexpr std::chrono::seconds toolTimeout{20};
// Device chains are a few levels deep (partition, LUKS, LVM); deeper is a loop or damage.
constexpr int deepestChain = 16;

// The tool's result with its output in lower case; none when it is missing or cannot start.
std::optional<ProcessResult> run(const QString& name, const QStringList& arguments, const std::stop_token& stop)
{
    const std::optional<QString> tool = ToolLocator::find(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (!tool)
        return std::nullopt;
    try {
        ProcessResult result = ProcessRunner::run({.program = *tool,
                                                   .arguments = arguments,
                                                   .timeout = toolTimeout,
                                                   .stop = stop,
                                                   .gated = true,
                                                   .decoding = ProcessRequest::Decoding::lenient});
        result.output = result.output.toLower();
        result.errorOutput = result.errorOutput.toLower();
        return result.timedOut || result.signal ? std::nullopt : std::optional(result);
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

// What a tool that succeeded said, on either of its outputs; none when it said nothing.
std::optional<QString> answer(const QString& name, const QStringList& arguments, const std::stop_token& stop)
{
    const std::optional<ProcessResult> result = run(name, arguments, stop);
    const QString said = result ? result->output + result->errorOutput : QString();
    return result && result->succeeded() && !said.trimmed().isEmpty() ? std::optional(said) : std::nullopt;
}

std::optional<QString> text(const QString& path)
{
    const std::optional<QByteArray> read = ProcText::read(path);
    return read ? std::optional(QString::fromUtf8(*read)) : std::nullopt;
}

// Any known answer that is on wins; otherwise any that is off; otherwise unknown.
std::optional<bool> anyOn(std::initializer_list<std::optional<bool>> answers)
{
    std::optional<bool> found;
    for (const std::optional<bool>& one : answers) {
        if (one == true)
            return true;
        if (one == false)
            found = false;
    }
    return found;
}

// --- the disk

// The block device folder under /sys of the file system mounted at "/": by its device number,
// else by the device its source names.
std::optional<QString> rootDevice(const QString& root)
{
    const std::optional<QString> mounts = text(root + QStringLiteral("/proc/self/mountinfo"));
    if (!mounts)
        return std::nullopt;
    QString number;
    QString source;
    for (const QString& line : mounts->split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(u' ');
        const qsizetype dash = fields.indexOf(QStringLiteral("-"));
        // Later mounts on "/" hide earlier ones.
        if (fields.size() > 4 && fields.at(4) == QStringLiteral("/") && dash > 5 && dash + 2 < fields.size()) {
            number = fields.at(2);
            source = fields.at(dash + 2);
        }
    }
    const QFileInfo byNumber(root + QStringLiteral("/sys/dev/block/") + number);
    if (!number.isEmpty() && !number.startsWith(QStringLiteral("0:")) && byNumber.exists())
        return byNumber.canonicalFilePath();
    if (!source.startsWith(QStringLiteral("/dev/")))
        return std::nullopt;
    // /dev/mapper/name is a link to the dm-N it names.
    const QString device = QFileInfo(root + source).canonicalFilePath();
    const QFileInfo byName(root + QStringLiteral("/sys/class/block/") + QFileInfo(device).fileName());
    return !device.isEmpty() && byName.exists() ? std::optional(byName.canonicalFilePath()) : std::nullopt;
}

// Encrypted where the device is a dm-crypt one, or every device it is made of is encrypted.
bool encrypted(const QString& device, int depth)
{
    const std::optional<QString> uuid = text(device + QStringLiteral("/dm/uuid"));
    if (uuid && uuid->startsWith(QStringLiteral("CRYPT-")))
        return true;
    const QDir slaves(device + QStringLiteral("/slaves"));
    const QStringList below = slaves.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (below.isEmpty() || depth >= deepestChain)
        return false;
    for (const QString& name : below) {
        const QString folder = QFileInfo(slaves.filePath(name)).canonicalFilePath();
        if (folder.isEmpty() || !encrypted(folder, depth + 1))
            return false;
    }
    return true;
}

std::optional<bool> diskEncrypted(const QString& root)
{
    const std::optional<QString> device = rootDevice(root);
    return device ? std::optional(encrypted(*device, 0)) : std::nullopt;
}

// --- Secure Boot

std::optional<bool> secureBoot(const QString& root, const std::stop_token& stop)
{
    const QString efi = root + QStringLiteral("/sys/firmware/efi");
    // Four bytes of attributes, then the value.
    const std::optional<QByteArray> variable = ProcText::read(
        efi + QStringLiteral("/efivars/SecureBoot-8be4df61-93ca-11d2-aa0d-00e098032b8c"));
    if (variable && variable->size() == 5)
        return variable->at(4) == 1;
    // Started without UEFI firmware there is no Secure Boot; an empty firmware folder (a
    // container's) tells nothing.
    const bool firmwareShown = !QDir(root + QStringLiteral("/sys/firmware")).isEmpty();
    if (firmwareShown && !QFileInfo::exists(efi))
        return false;
    const std::optional<QString> state = answer(QStringLiteral("mokutil"), {QStringLiteral("--sb-state")}, stop);
    if (!state)
        return std::nullopt;
    if (state->contains(QStringLiteral("secureboot enabled")))
        return true;
    return state->contains(QStringLiteral("secureboot disabled")) ? std::optional(false) : std::nullopt;
}

// --- AppArmor

std::optional<bool> apparmor(const QString& root, const std::stop_token& stop)
{
    // The security modules the kernel runs, readable by anyone where securityfs is mounted.
    if (const std::optional<QString> modules = text(root + QStringLiteral("/sys/kernel/security/lsm")))
        return modules->trimmed().split(u',').contains(QStringLiteral("apparmor"));
    if (QFileInfo(root + QStringLiteral("/sys/kernel/security/apparmor")).isDir())
        return true;
    const std::optional<QString> enabled = text(root + QStringLiteral("/sys/module/apparmor/parameters/enabled"));
    if (enabled && enabled->trimmed() == QStringLiteral("N"))
        return false;
    // aa-enabled: 0 enabled, 10 enabled without the shared interfaces, 1 not enabled; the
    // others (no control files, no rights, an error) say nothing.
    const std::optional<ProcessResult> tool = run(QStringLiteral("aa-enabled"), {QStringLiteral("--quiet")}, stop);
    if (!tool)
        return std::nullopt;
    if (tool->exitCode == 0 || tool->exitCode == 10)
        return true;
    return tool->exitCode == 1 ? std::optional(false) : std::nullopt;
}

// --- the firewall

// ufw's own switch, which its unit obeys at start.
std::optional<bool> ufwEnabled(const QString& root)
{
    const std::optional<QString> conf = text(root + QStringLiteral("/etc/ufw/ufw.conf"));
    if (!conf)
        return std::nullopt;
    for (const QString& line : conf->split(u'\n')) {
        const QString setting = line.trimmed();
        if (setting.startsWith(QStringLiteral("ENABLED=")))
            return setting.mid(8).remove(u'"').remove(u'\'').toLower() == QStringLiteral("yes");
    }
    return false;
}

bool filtersInput(const QString& rules)
{
    return rules.contains(QStringLiteral("hook input"));
}

// The firewall units as systemd tells them, to anyone.
std::optional<bool> firewallUnits(const QString& root, const std::stop_token& stop)
{
    const QStringList units{QStringLiteral("ufw.service"), QStringLiteral("firewalld.service"),
                            QStringLiteral("nftables.service")};
    const std::optional<ProcessResult> result = run(QStringLiteral("systemctl"),
                                                    QStringList{QStringLiteral("is-active")} + units, stop);
    const QStringList states = result ? result->output.split(u'\n', Qt::SkipEmptyParts) : QStringList{};
    if (states.size() != units.size())
        return std::nullopt;
    const auto active = [&](int unit) { return states.at(unit).trimmed() == QStringLiteral("active"); };
    if (active(1))
        return true;
    if (active(0)) {
        const std::optional<bool> enabled = ufwEnabled(root);
        if (enabled != false)
            return enabled;
    }
    if (active(2)) {
        const std::optional<QString> rules = text(root + QStringLiteral("/etc/nftables.conf"));
        return rules ? std::optional(filtersInput(rules->toLower())) : std::nullopt;
    }
    return false;
}

std::optional<bool> firewall(const QString& root, const std::stop_token& stop)
{
    // ufw and nft answer root only; for everyone else the units speak.
    const std::optional<QString> ufw = answer(QStringLiteral("ufw"), {QStringLiteral("status")}, stop);
    const std::optional<bool> byUfw = ufw ? std::optional(ufw->contains(QStringLiteral("status: active")))
                                          : std::nullopt;
    const std::optional<QString> rules = answer(QStringLiteral("nft"),
                                                {QStringLiteral("list"), QStringLiteral("ruleset")}, stop);
    const std::optional<bool> byNft = rules ? std::optional(filtersInput(*rules)) : std::nullopt;
    return anyOn({byUfw, byNft, firewallUnits(root, stop)});
}

} // namespace

bool Status::allOn() const
{
    return fileVault == true && sip == true && gatekeeper == true && firewall == true;
}

QString machineRoot()
{
    return qEnvironmentVariable("TAVRIN_SECURITY_ROOT");
}

Status status(std::stop_token stop, const QString& root)
{
    Status found;
    found.fileVault = diskEncrypted(root);
    found.sip = secureBoot(root, stop);
    found.gatekeeper = apparmor(root, stop);
    found.firewall = firewall(root, stop);
    return found;
}

} // namespace tavrin::Freigaben
