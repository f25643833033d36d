/*
 * Starts gh through the process runner and interprets what comes back. An absent result means the
 * tool could not be started; a run that started and failed still yields a result, whose error
 * output failureDetail shortens.
 */
#include "Tavrin/Lifecycle/GhCommand.h"

#include "common/LaunchError.h"
#include "common/ProcessRunner.h"
#include "common/Text.h"
#include "common/ToolLocator.h"

#include <QRegularExpression>

namespace tavrin::GhCommand {

std::optional<QString> ghPath()
{
    return ToolLocator::find(QStringLiteral("gh"));
}

std::optional<ProcessResult> run(const QString& gh, const QStringList& arguments, std::chrono::seconds timeout,
                                 const QString& folder, std::stop_token stop)
{
    try {
        return ProcessRunner::run({.program = gh,
                                   .arguments = arguments,
                                   .folder = folder,
                                   .timeout = timeout,
                                   .stop = std::move(stop),
                                   .gated = true,
                                   .decoding = ProcessRequest::Decoding::lenient});
    } catch (const LaunchError&) {
        return std::nullopt;
    }
}

QString failureDetail(const std::optional<ProcessResult>& result, qsizetype characters)
{
    if (!result)
        return QStringLiteral("?");
    return text::graphemePrefix(result->errorOutput, characters);
}

// “12” with a trailing newline gives 12; “12 files” and empty output give nothing.
std::optional<qint64> integerOutput(const std::optional<ProcessResult>& result)
{
    if (!result || !result->succeeded())
        return std::nullopt;
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString printed = result->output.trimmed();
    if (!integer.match(printed).hasMatch())
        return std::nullopt;
    // The pattern sets no limit on length, so a number too large for 64 bits passes it and is
    // turned away here.
    bool ok = false;
    const qint64 value = printed.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace tavrin::GhCommand
