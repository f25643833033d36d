#pragma once

#include <QString>

namespace tavrin {

// The grey line with a symbol a list shows when it has nothing to list.
struct ListEmptyLine {
    QString text;
    QString icon;

    bool operator==(const ListEmptyLine&) const = default;
};

} // namespace tavrin
