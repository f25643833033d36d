#pragma once

// One footprint of a project outside its folder, read from a provider's configuration file in
// it: which provider, what the user would recognise it by, the provider's own identifier, what
// to do about it and where the provider's console shows it.

#include <QString>

#include <optional>

namespace tavrin {

struct CloudTrace {
    QString provider;
    QString detail;
    std::optional<QString> ref;
    QString action;
    std::optional<QString> link;
    std::optional<QString> command;

    bool operator==(const CloudTrace&) const = default;
};

} // namespace tavrin
