#pragma once

#include <QString>

#include <optional>

namespace tavrin {

// What one link says: the page's readable text (empty when it could not be read) and, for a
// video with a transcript, the spoken words.
struct LinkReading {
    QString text;
    std::optional<QString> spoken;

    bool operator==(const LinkReading&) const = default;
};

} // namespace tavrin
