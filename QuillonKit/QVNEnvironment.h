#pragma once

// Whether the service address points at a development server on this machine or network, or at
// the production service. Offered to the host; the kit itself never consults it.

#include <QString>
#include <QUrl>

#include <optional>

namespace tavrin::quillon {

enum class QVNEnvironment { local, prod };

QString toString(QVNEnvironment environment);
std::optional<QVNEnvironment> environmentFromString(const QString& raw);

// Judged on the host text, not on a parsed address: "10.example.org" counts as local.
QVNEnvironment deriveEnvironment(const QUrl& url);

} // namespace tavrin::quillon
