#pragma once

// One run of an outside tool for the offers: found through the tool locator, run under the
// shared process gate with a time-out. Nothing comes back when the tool is missing or cannot be
// started; a stop request throws Cancelled.

#include "common/ProcessResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stop_token>

namespace tavrin::ToolRun {

struct Call final {
    // A tool name found through the tool locator, or an absolute path.
    QString tool;
    QStringList arguments;
    // Empty: no working folder of its own.
    QString folder;
    std::chrono::seconds timeout{30};
    std::stop_token stop;
    // Fed to the tool's standard input; absent: an empty one.
    std::optional<QByteArray> input;
};

std::optional<ProcessResult> run(const Call& call);
// The same for git, through the git launcher (GitRequest): call.tool is not looked at, and the
// arguments start with the subcommand.
std::optional<ProcessResult> git(const Call& call);
// The same, and where git could not run, the launcher's words ("git could not run in … (why)")
// in `couldNotRun`, for the caller to show in place of a figure.
std::optional<ProcessResult> git(const Call& call, QString& couldNotRun);
// The tool's path, when the tool locator finds it.
std::optional<QString> locate(const QString& tool);

} // namespace tavrin::ToolRun
