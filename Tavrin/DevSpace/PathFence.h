#pragma once

// The one rule of every permanent deletion: the path lies strictly below its root once links are
// resolved, names no "/../" and is no link itself, so that nothing outside the root can go.

#include <QString>

namespace tavrin::PathFence {

struct Root final {
    QString folder;
    // A name start the path's own entry must have, directly in the folder ("models--"); empty:
    // any depth below the folder.
    QString namePrefix;
};

bool inside(const QString& path, const Root& root);

} // namespace tavrin::PathFence
