#pragma once

// One running cost of a retired project: a paid cloud service its folder is bound to, or an
// internet domain it alone serves. `id` is the item key, which is also the key of its amount
// in the cost book: "PROVIDER·REF" for a service, "Domain·example.com" for a domain.

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin {

struct CostItem {
    enum class Kind { Service, Domain };

    QString id;
    Kind kind = Kind::Service;
    QString provider; // "Domain" for a domain
    QString detail; // the trace's detail, or the registrable domain
    std::optional<QString> link; // the provider's console page of a service
    QStringList sharedWith; // folder names of other known projects using the same service, sorted

    bool operator==(const CostItem&) const = default;
};

} // namespace tavrin
