#pragma once

// One thing that stands out in a Cloudflare snapshot: a zone with many server errors, a
// Worker that fails often, or a domain with hardly any traffic. Computed from a snapshot,
// never stored in the cache file; its JSON form has one key per field.

#include "common/EnumText.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tavrin::Cloudflare {

struct Finding {
    enum class Kind { ServerErrors, WorkerErrors, Quiet };

    Kind kind = Kind::ServerErrors;
    QString subject; // the zone id (server errors, quiet) or the Worker name
    QString name; // the zone or Worker name to show
    QString title;
    QString why;

    // Kind text, ":" and subject: one finding per kind and subject.
    QString id() const;

    static Finding fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const Finding&) const = default;
};

} // namespace tavrin::Cloudflare

template <>
struct tavrin::EnumText<tavrin::Cloudflare::Finding::Kind> {
    static constexpr std::pair<tavrin::Cloudflare::Finding::Kind, const char*> values[] = {
        {tavrin::Cloudflare::Finding::Kind::ServerErrors, "serverErrors"},
        {tavrin::Cloudflare::Finding::Kind::WorkerErrors, "workerErrors"},
        {tavrin::Cloudflare::Finding::Kind::Quiet, "quiet"},
    };
};
