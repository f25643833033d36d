#pragma once

// Which watched project a Claude Code working folder belongs to, for the token page's rows:
// the project with the longest path that is the folder or one of its parents. Pure.

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace tavrin {

struct TokenProject {
    // A watched project as the page knows it.
    struct Place {
        QUuid id;
        QString name;
        QString path;
    };

    QString name; // "Atlas", "Atlas › ios/App", the folder's own name, or "no folder"
    std::optional<QUuid> id;
    bool operator==(const TokenProject&) const = default;

    // The first of equally long project paths wins.
    static TokenProject of(const QString& cwd, const std::vector<Place>& projects);
};

} // namespace tavrin
