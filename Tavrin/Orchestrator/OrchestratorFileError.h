#pragma once

// A file of the orchestrator (its folder, instructions, settings or MCP configuration) that
// could not be read or written; what() names the file and the reason.

#include <QString>

#include <stdexcept>

namespace tavrin {

class OrchestratorFileError final : public std::runtime_error {
public:
    explicit OrchestratorFileError(const QString& description) : std::runtime_error(description.toStdString()) {}
};

} // namespace tavrin
