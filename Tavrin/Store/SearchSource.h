#pragma once

// What the portfolio search reads of one cached project, taken on the GUI thread so that the
// work in the background never touches the store.

#include <QString>
#include <QStringList>

namespace tavrin {

struct SearchSource {
    QString path;
    QString displayName;
    // The record's texts that describe the project, in search order; absent ones left out.
    QStringList pieces;
    // One line for the AI: the report's vision, else the score note, else "—".
    QString summary;

    bool operator==(const SearchSource&) const = default;
};

} // namespace tavrin
