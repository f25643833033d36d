#pragma once

// The exchange itself failed: no connection, a time-out, a dropped answer. No word from the
// service, so nothing the kit keeps is judged by it.

#include <stdexcept>
#include <string>

namespace tavrin::quillon {

class TransportFailure final : public std::runtime_error {
public:
    explicit TransportFailure(const std::string& what) : std::runtime_error(what) {}
};

} // namespace tavrin::quillon
