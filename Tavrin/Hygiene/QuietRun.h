#pragma once

// A tool of the machine's run for what it prints, its output read leniently: none when it cannot
// be started, so that a sweep goes on without it.

#include "common/ProcessRunner.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <stop_token>

namespace tavrin {

std::optional<ProcessResult> runQuietly(const QString& program, const QStringList& arguments,
                                        std::chrono::milliseconds timeout, std::stop_token stop);

} // namespace tavrin
