#pragma once

// What the local check of a secret-scanning service's incident mail found in the repository:
// one report line per incident, and whether every key it found looks like test data.

#include <QStringList>

namespace tavrin {

struct SecretFinding {
    QStringList lines;
    bool looksLikeTestData = false;

    bool operator==(const SecretFinding&) const = default;
};

} // namespace tavrin
