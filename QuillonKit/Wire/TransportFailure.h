#pragma once

// A request that got no answer at all: the connection was refused, dropped or timed out. The
// service client throws it (or an error derived from it), so that the outbox can tell a failure
// of the way from a failure of the row.

#include <stdexcept>

namespace tavrin::quillon {

class TransportFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tavrin::quillon
