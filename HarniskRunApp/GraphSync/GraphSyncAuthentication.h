#pragma once

// The credential the graph sync client calls its service with: an admin token (header
// "x-admin-token"), a project token ("Authorization: Bearer …") or none. It never travels as JSON.

#include <QString>

namespace tavrin::runapp {

struct GraphSyncAuthentication {
    enum class Kind { adminToken, projectToken, none };

    Kind kind = Kind::none;
    QString token;

    static GraphSyncAuthentication admin(QString token) { return {Kind::adminToken, std::move(token)}; }
    static GraphSyncAuthentication project(QString token) { return {Kind::projectToken, std::move(token)}; }
    static GraphSyncAuthentication nothing() { return {}; }

    bool carriesToken() const { return kind != Kind::none; }

    friend bool operator==(const GraphSyncAuthentication& left, const GraphSyncAuthentication& right)
    {
        return left.kind == right.kind && (left.kind == Kind::none || left.token == right.token);
    }
};

} // namespace tavrin::runapp
