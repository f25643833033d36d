#pragma once

// What the cost radar says about one retired project, for the other features' views: its hint
// ("Cloud services", "at least €21/month") and what it still holds ("Supabase", "domain
// shop.com"). The radar is its own feature; it hands the notes in through the read model.

#include <QString>
#include <QStringList>

namespace tavrin {

struct CostNote {
    QString hint;
    QStringList holdings;

    bool operator==(const CostNote&) const = default;
};

} // namespace tavrin
