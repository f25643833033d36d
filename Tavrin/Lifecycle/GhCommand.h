#pragma once

// Runs the GitHub command-line tool. Blocking: call it from a worker, never the GUI thread.

#include "common/ProcessResult.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stop_token>

namespace tavrin::GhCommand {

// gh, found through the tool locator; absent when it is not installed.
std::optional<QString> ghPath();

// One gated run of `gh` with no environment names removed; absent when it could not be
// started. A stop request throws Cancelled.
std::optional<ProcessResult> run(const QString& gh, const QStringList& arguments, std::chrono::seconds timeout,
                                 const QString& folder = {}, std::stop_token stop = {});

// Why a run failed, for the user: the first `characters` of its error output, or "?" when it
// could not be started.
QString failureDetail(const std::optional<ProcessResult>& result, qsizetype characters);

// The trimmed standard output of a successful run read as a decimal integer (a leading sign
// allowed); absent for a failed run or any other output.
std::optional<qint64> integerOutput(const std::optional<ProcessResult>& result);

} // namespace tavrin::GhCommand
