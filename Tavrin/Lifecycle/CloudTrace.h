#pragma once

// One footprint of a project outside its folder, read from a provider's configuration file in
// it (or the keys of an outside service in its .env files): which provider, what the user would
// recognise it by, the provider's own identifier, what to do about it, where the provider's
// console shows it and, where one is safe to offer, a shell command that removes it. A Docker
// trace (provider "Docker") also names the containers and volumes it stands for.

#include "Tavrin/Lifecycle/DockerRefs.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace tavrin {

struct CloudTrace {
    QString provider;
    QString detail;
    std::optional<QString> ref;
    QString action;
    std::optional<QString> link;
    std::optional<QString> command;
    // Only for a Docker trace whose containers were shown to run from this folder.
    std::optional<DockerRefs> docker;

    // "PROVIDER·REF", or "PROVIDER·DETAIL" without a ref: how lists and the cost book name it.
    QString id() const { return provider + QStringLiteral("·") + ref.value_or(detail); }

    // The form the clean-up list stores; a required member missing or of the wrong type throws
    // json::DecodeError.
    static CloudTrace fromJson(const QJsonValue& value);
    QJsonObject toJson() const;

    bool operator==(const CloudTrace&) const = default;
};

} // namespace tavrin
