#pragma once

// One permission an app holds, as one row of a permission database records it.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::Freigaben {

struct Grant {
    QString service; // as stored, e.g. "kTCCServiceCamera"
    QString client; // an application id, or a program's path when isPath
    bool isPath = false;
    std::optional<QDateTime> granted;
    bool system = false; // from the machine's database, not the user's
    std::optional<QString> target; // the app an automation grant controls

    // Two grants of one client differ by service, or by the app they control.
    QString id() const;
    bool operator==(const Grant&) const = default;
};

} // namespace tavrin::Freigaben
