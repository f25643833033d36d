#pragma once

// What a source hands in for a new callout: the words said or typed, where they came from, and
// what the source already knows (type, project, place, photo, link).

#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct CalloutDraft {
    QString text;
    QString source = QStringLiteral("mac");
    std::optional<ZurufType> type;
    std::optional<QString> project;
    std::optional<Find::Place> place;
    std::optional<QString> photoPath;
    QUuid id = QUuid::createUuid();
    QDateTime capturedAt;
    std::optional<QString> link;

    // The new callout before routing: the link (else the trimmed words) as its raw value, the
    // words as its text only beside a differing link; "Photo" for a photo without words.
    // Absent when there is nothing to store. Pure.
    std::optional<Find> callout() const;
};

} // namespace tavrin
