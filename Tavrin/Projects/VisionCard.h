#pragma once

// What the vision card says: the owner's own description wins over the AI's vision line, which
// then shows below it as a quiet second opinion. Pure.

#include <QString>

#include <optional>

namespace tavrin {

struct VisionCard {
    QString title;
    QString main;
    bool ownWords = false; // the main text is the owner's: drawn in the primary colour
    std::optional<QString> aiLine; // "AI view: …"
    std::optional<QString> editButton; // absent when the card cannot edit

    // `intent`: the owner's description, present even when empty.
    static VisionCard of(const std::optional<QString>& vision, const std::optional<QString>& intent, bool editable);
    bool operator==(const VisionCard&) const = default;
};

} // namespace tavrin
