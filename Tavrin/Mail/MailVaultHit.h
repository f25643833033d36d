#pragma once

// One note that matches a claim, with the passage around its best line.

#include <QString>

namespace tavrin {

struct MailVaultHit {
    QString title; // the file name without ".md"
    QString relPath; // below the vault folder, with extension
    QString passage; // at most 700 characters

    bool operator==(const MailVaultHit&) const = default;
};

} // namespace tavrin
