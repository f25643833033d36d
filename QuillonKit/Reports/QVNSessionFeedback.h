#pragma once

// What a tester says when a testing session ends: four ratings out of five, the kinds of
// trouble met (issue keys, in the order ticked) and three optional comments.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::quillon {

struct QVNSessionFeedback {
    int overall = 3;
    int stability = 3;
    int usability = 3;
    int testingExperience = 3;
    QStringList issues;
    std::optional<QString> liked;
    std::optional<QString> disliked;
    std::optional<QString> suggestions;

    bool operator==(const QVNSessionFeedback&) const = default;
};

} // namespace tavrin::quillon
