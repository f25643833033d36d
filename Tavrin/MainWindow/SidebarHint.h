#pragma once

// The short badge beside a list in the sidebar and beside its title in the list column: a
// count, a state word, a percentage or a time. A list without a badge has no hint at all.

#include "Tavrin/MainWindow/MainListInputs.h"
#include "Tavrin/Store/MainList.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavrin {

struct SidebarHint {
    QString text;
    bool alert = false; // calls for attention

    static std::optional<SidebarHint> forList(MainList list, const MainListInputs& inputs, const QDateTime& now);
    // The badge of the machine: the agent limit, storage, memory or load, whichever is worst.
    static SidebarHint mac(const MainListInputs& inputs);
    // An amount in euros as the cost radar writes it: "€12", "€1,234.50".
    static QString euro(double amount);

    bool operator==(const SidebarHint&) const = default;
};

} // namespace tavrin
