#pragma once

// A child process could not be started: the program is missing or not executable, its working
// folder is missing, or the system refused a pipe or a process.

#include <QString>

#include <stdexcept>

namespace tavrin {

class LaunchError final : public std::runtime_error {
public:
    explicit LaunchError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace tavrin
