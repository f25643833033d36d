#pragma once

// One permission an app holds, as one row of a permission database records it.

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin::Freigaben {

struct Grant {
    // Where it lives, and so where taking it back removes it: the portal's permission store, a
    // Flatpak override file, or a database this program only reads.
    enum class Source { database, portal, flatpakOverride };

    QString service; // as stored, e.g. "kTCCServiceCamera"
    QString client; // an application id, or a program's path when isPath
    bool isPath = false;
    std::optional<QDateTime> granted;
    bool system = false; // from the machine's database, not the user's
    std::optional<QString> target; // the app an automation grant controls
    Source source = Source::database;
    QString file; // the override file of a flatpakOverride grant

    // Two grants of one client differ by service, or by the app they control.
    QString id() const;
    bool operator==(const Grant&) const = default;
};

} // namespace tavrin::Freigaben
