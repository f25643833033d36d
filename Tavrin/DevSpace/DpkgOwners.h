#pragma once

// The answer of `dpkg -S PATH...`: each line "PACKAGES: PATH", where an architecture's colon
// ("libfoo:amd64, foo: /opt/foo") has no blank after it.

#include <QSet>
#include <QString>

namespace tavrin::DpkgOwners {

// The absolute paths the answer names as installed by a package; other lines are skipped.
QSet<QString> paths(const QString& answer);

} // namespace tavrin::DpkgOwners
