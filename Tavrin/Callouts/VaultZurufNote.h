#pragma once

// The content of one callout note filed into the vault's inbox.

#include "Tavrin/Callouts/LinkText.h"
#include "portfolio-library/Callouts/ZurufType.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin::VaultWriter {

struct ZurufNote {
    QUuid id;
    QString title;
    std::optional<ZurufType> type;
    // As captured, possibly several lines.
    QString said;
    std::optional<QString> cleaned;
    std::optional<QString> summary;
    QString source;
    QDateTime capturedAt;
    // Who spoke or typed it: the configured user name (WibbeltConfig::userNameOrAccount).
    QString user;
    // The title of the project's note, linked in "10 Projekte".
    std::optional<QString> projectNote;
    bool assignedByUser = false;
    std::optional<QString> link;
    std::optional<QString> place;
    std::optional<LinkText> page;
    // "lat,lon" as the store formats it.
    std::optional<QString> coordinates;

    bool operator==(const ZurufNote&) const = default;
};

} // namespace tavrin::VaultWriter
