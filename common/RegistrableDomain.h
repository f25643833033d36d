#pragma once

// The registrable domain of a host name: its last two labels, or three under the two-level
// public suffixes the projects meet ("co.uk", "com.au", …). A host of fewer than three labels
// is its own domain.

#include <QString>

namespace tavrin {

QString registrableDomain(const QString& host);

} // namespace tavrin
