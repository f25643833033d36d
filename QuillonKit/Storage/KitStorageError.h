#pragma once

// A failure of the kit's storage: a file or the credential store could not be read, written or
// removed. A record that does not decode is a json::DecodeError instead.

#include <QString>

#include <stdexcept>

namespace tavrin::quillon {

class KitStorageError final : public std::runtime_error {
public:
    explicit KitStorageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

} // namespace tavrin::quillon
