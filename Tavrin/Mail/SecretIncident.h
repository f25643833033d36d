#pragma once

// One incident a secret-scanning service's mail names: the repository, the commit and the kind
// of secret (possibly empty).

#include <QString>

namespace tavrin {

struct SecretIncident {
    QString repo;
    QString commit; // 7 to 40 lower-case hexadecimal digits
    QString kind;

    bool operator==(const SecretIncident&) const = default;
};

} // namespace tavrin
