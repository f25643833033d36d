#pragma once

// Which callouts the write-back has filed into the vault, and since when it files them
// (vault-export.json in the support folder).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct VaultExportRecord {
    // Callouts captured before this are never filed.
    QDateTime since;
    // Upper-case ids of the callouts filed so far, in filing order; only grows.
    QStringList exported;

    bool operator==(const VaultExportRecord&) const = default;

    // Both keys are required; anything else does not decode.
    static std::optional<VaultExportRecord> fromJson(const QByteArray& bytes);
    QByteArray toJson() const;
    // The record's file under this process's bundle identifier.
    static QString path();
};

} // namespace tavrin
