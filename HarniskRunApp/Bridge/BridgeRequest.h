#pragma once

// One request line of the bridge socket, a JSON object:
//   {"request": "snapshot" | "navigate" | "action" | "screenshot" | "topology" | "coverage" |
//               "explore" | "routes" | "actions" | "info",
//    "route": "...", "action": "...", "parameters": {"name": "text", ...},
//    "explore": {...}, "id": any JSON value echoed in the answer}
// "route" is required for navigate, "action" for action, "explore" for explore; "parameters" is
// optional and maps names to texts only.

#include "HarniskRunApp/Bridge/UITopologyExploreRequest.h"

#include <QByteArray>
#include <QJsonValue>
#include <QMap>
#include <QString>

#include <optional>
#include <variant>

namespace tavrin {

struct BridgeRequest {
    enum class Kind { Snapshot, Navigate, Action, Screenshot, Topology, Coverage, Explore, Routes, Actions, Info };

    Kind kind = Kind::Snapshot;
    QString name; // the route or the action
    QMap<QString, QString> parameters;
    std::optional<UITopologyExploreRequest> explore;
    QJsonValue id; // undefined when the request carried none

    // The request, or the text of what is wrong with the line.
    static std::variant<BridgeRequest, QString> parse(const QByteArray& line);
    // The name of the kind, as requests and answers write it.
    static QString kindName(Kind kind);
};

} // namespace tavrin
