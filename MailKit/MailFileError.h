#pragma once

// A file of the mail library (sort log, dismissed proposals) could not be written; `what()`
// names the file and the reason.

#include <QString>

#include <stdexcept>

namespace tavrin::mail {

class MailFileError final : public std::runtime_error {
public:
    explicit MailFileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace tavrin::mail
