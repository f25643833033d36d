#pragma once

// A request to the coding-agent sessions in some projects to save their work and pause, until
// a time. The pause file is the hand-over to the agents' side.

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace tavrin {

struct ProjectPause {
    QString id;
    QDateTime until; // runs while this lies strictly in the future
    QStringList paths;
    QString text;

    bool operator==(const ProjectPause&) const = default;

    static ProjectPause fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
};

} // namespace tavrin
