#include "Tavrin/Hygiene/SecurityStatus.h"

#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/ToolLocator.h"

#include <QString>
#include <QStringList>

#include <chrono>

namespace tavrin::Freigaben {

namespace {

constexpr std::chrono::seconds toolTimeout{20};

// The tool's output and error output in lower case, or empty when it is missing or fails.
QString run(const QString& name, const QStringList& arguments, const std::stop_token& stop)
{
    const std::optional<QString> tool = ToolLocator::find(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (!tool)
        return {};
    try {
        const ProcessResult result = ProcessRunner::run({.program = *tool,
                                                         .arguments = arguments,
                                                         .timeout = toolTimeout,
                                                         .stop = stop,
                                                         .gated = true,
                                                         .decoding = ProcessRequest::Decoding::lenient});
        return result.succeeded() ? (result.output + result.errorOutput).toLower() : QString();
    } catch (const LaunchError&) {
        return {};
    }
}

std::optional<bool> when(const QString& output, bool (*on)(const QString&))
{
    return output.trimmed().isEmpty() ? std::nullopt : std::optional(on(output));
}

std::optional<bool> firewall(const std::stop_token& stop)
{
    const QString ufw = run(QStringLiteral("ufw"), {QStringLiteral("status")}, stop);
    if (!ufw.trimmed().isEmpty())
        return ufw.contains(QStringLiteral("status: active"));
    // Without ufw, a ruleset that filters what comes in counts as a firewall.
    return when(run(QStringLiteral("nft"), {QStringLiteral("list"), QStringLiteral("ruleset")}, stop),
                [](const QString& rules) { return rules.contains(QStringLiteral("hook input")); });
}

} // namespace

Status status(std::stop_token stop)
{
    Status found;
    found.fileVault = when(
        run(QStringLiteral("lsblk"), {QStringLiteral("-nr"), QStringLiteral("-o"), QStringLiteral("TYPE")}, stop),
        [](const QString& types) { return types.split(u'\n').contains(QStringLiteral("crypt")); });
    found.sip = when(run(QStringLiteral("mokutil"), {QStringLiteral("--sb-state")}, stop),
                     [](const QString& state) { return state.contains(QStringLiteral("secureboot enabled")); });
    found.gatekeeper = when(run(QStringLiteral("aa-enabled"), {}, stop),
                            [](const QString& answer) { return answer.trimmed() == QStringLiteral("yes"); });
    found.firewall = firewall(stop);
    return found;
}

} // namespace tavrin::Freigaben
