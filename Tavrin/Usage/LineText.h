#pragma once

// What one ruled line of a detail page says: its text and the short value at its right.

#include <QString>

#include <optional>

namespace tavrin {

struct LineText {
    QString text;
    std::optional<QString> note;
    bool operator==(const LineText&) const = default;
};

} // namespace tavrin
