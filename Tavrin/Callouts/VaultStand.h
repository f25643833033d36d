#pragma once

// The status of one project as its status block in the project note shows it. The store
// composes the texts; the vault writer only places them.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::VaultWriter {

struct Stand {
    std::optional<QString> decision;
    std::optional<QString> goal;
    std::optional<QString> activity;
    int openZurufe = 0;
    QStringList handover;
    // The UTC day of the update, yyyy-MM-dd.
    QString day;

    bool operator==(const Stand&) const = default;
};

} // namespace tavrin::VaultWriter
