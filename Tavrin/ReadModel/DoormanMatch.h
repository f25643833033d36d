#pragma once

#include <QString>
#include <QUuid>

namespace tavrin::Doorman {

// A new project that resembles an older one; a new project has at most one.
struct Match {
    QUuid newId;
    QString newName;
    QString newPath;
    QUuid otherId;
    QString otherName;
    double score = 0; // 0 to 1
    QString reason; // "same name", "almost the same name" or "similar description"
    bool operator==(const Match&) const = default;
};

} // namespace tavrin::Doorman
