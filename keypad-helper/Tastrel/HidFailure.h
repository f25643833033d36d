#pragma once

// A failed operation of the HID layer; what() is the layer's own text (hidapi's message), UTF-8.

#include <QString>

#include <stdexcept>

namespace tavrin::keypad {

class HidFailure : public std::runtime_error {
public:
    explicit HidFailure(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace tavrin::keypad
