#pragma once

// A failure that ends the helper; what() is the message of its error line, UTF-8.

#include <QString>

#include <stdexcept>

namespace tavrin::keypad {

class HelperError : public std::runtime_error {
public:
    explicit HelperError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace tavrin::keypad
