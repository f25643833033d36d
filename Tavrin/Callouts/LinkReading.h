#pragma once

#include <QString>

#include <optional>

namespace tavrin {

// What one link says: the page's readable text (empty when it could not be read) and, for a
// video with a transcript, the spoken words.
struct LinkReading {
    QString text;
    std::optional<QString> spoken;

    // What the AI is told of the link: the user's sentence about it (when the callout has one),
    // the head of the page and, for a video, samples spread over the whole transcript.
    QString promptContent(const std::optional<QString>& sentence) const;

    bool operator==(const LinkReading&) const = default;
};

} // namespace tavrin
