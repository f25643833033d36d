#pragma once

// A mail operation that refuses to hand a mail's text to the AI; what() is the text the user reads.

#include <QString>

#include <stdexcept>

namespace tavrin {

class MailRefusal final : public std::runtime_error {
public:
    explicit MailRefusal(const QString& text) : std::runtime_error(text.toStdString()) {}
};

} // namespace tavrin
