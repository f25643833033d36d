#pragma once

// What a run of the helper means for the user: the sentence of a failed scan, the answer of a
// zone change and of an advice change, and the change that undoes an applied one. Pure.

#include "common/ProcessResult.h"

#include <QString>

#include <optional>
#include <utility>

namespace tavrin::CloudflareOutcome {

// Stopped by its time-out, or ended by SIGTERM or SIGKILL.
bool stoppedInTime(const ProcessResult& result);
// Leading and trailing white space and line ends removed.
QString trimmed(const QString& text);

// The error a scan leaves; absent when it went well. `helperPresent`: whether the helper was
// found (an absent result then means it could not be started).
std::optional<QString> scanError(const std::optional<ProcessResult>& result, bool helperPresent);
// A scan that went well but left no snapshot that can be read.
QString unreadableSnapshot();

// Whether one zone change went through, and its sentence.
std::pair<bool, QString> zoneChange(const std::optional<ProcessResult>& result);

// The result line of an advice change that the helper answered (no time-out): the first line
// of its output (standard error when it failed) that is not a "before=" line, else "No answer.".
QString adviceMessage(const ProcessResult& result);
// The result text of an advice change the helper did not answer.
QString adviceUnanswered(const std::optional<ProcessResult>& result);
// Appended when the zone's state could not be read again after a change.
QString stateNotReadAgain();

// The change that reverses `action`, given the output of its run; absent when it cannot be
// undone in one click.
std::optional<QString> undoAction(const QString& action, const QString& output);

} // namespace tavrin::CloudflareOutcome
