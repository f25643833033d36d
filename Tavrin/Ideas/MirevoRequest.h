#pragma once

// Whom a project looks for: the "looking for" request of an idea. The user writes it; the AI
// never does, so it has no JSON form of its own in the draft.

#include <QString>

#include <array>
#include <map>

namespace tavrin {

struct MirevoRequest {
    QString role;
    QString task;
    QString commitment;
    QString compensation;
    QString skills;
    QString location;

    struct Field {
        QString MirevoRequest::*member;
        const char* key;
        const char* label;
    };
    static const std::array<Field, 6>& fields();

    // All six fields blank once trimmed.
    bool isEmpty() const;
    // The trimmed non-empty fields under their keys, the role in the service's spelling.
    std::map<QString, QString> asDictionary() const;
    // The service's spelling of a role as the editor shows it; other texts unchanged.
    static QString shownRole(const QString& role);
    static QString serverRole(const QString& role);

    bool operator==(const MirevoRequest&) const = default;
};

} // namespace tavrin
