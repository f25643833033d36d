#pragma once

// The Docker objects behind a Docker trace: the label that selects them, its value, the
// containers and volumes that carry it, and whether the volumes may go with the containers
// (only when every container of the label was started from this very folder).

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

namespace tavrin {

struct DockerRefs {
    // "com.docker.compose.project" or "com.supabase.cli.project".
    QString label;
    // The label's value: the Compose project name or the Supabase project id.
    QString name;
    // In the order docker listed them.
    QStringList containers;
    QStringList volumes;
    bool volumesRemovable = false;

    // Every member is required; json::DecodeError otherwise.
    static DockerRefs fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const DockerRefs&) const = default;
};

} // namespace tavrin
