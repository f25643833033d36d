#pragma once

// Thrown where an agent's answer does not read as the record that was asked for (prose, a
// cut-off document, nothing at all). The caller counts it as a failure and stores nothing:
// an answer that cannot be read is never a poor result.

#include <QString>

#include <stdexcept>

namespace tavrin {

class UnreadableAnswer final : public std::runtime_error {
public:
    UnreadableAnswer();

    // What every place says about such an answer.
    static QString text();
};

} // namespace tavrin
