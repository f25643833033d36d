#pragma once

// How routes and actions read their text parameters: whole numbers, decimals, the two kinds of
// flag, UUIDs and projects by name. Anything that does not read counts as missing, so the
// caller's default applies.

#include "Tavrin/Store/FolderCache.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {
class WibbeltStore;
}

namespace tavrin::ActionParameters {

// The parameter's text unchanged; absent when the key is not there.
std::optional<QString> text(const QMap<QString, QString>& parameters, const QString& key);
// Decimal digits with an optional leading sign, within 64 bits.
std::optional<qint64> wholeNumber(const std::optional<QString>& text);
// A floating-point number; with `decimalComma` a "," stands for the point.
std::optional<double> decimal(const std::optional<QString>& text, bool decimalComma = false);
// On only for exactly "1".
bool flagOne(const std::optional<QString>& text);
// Off only for exactly "0"; absent or anything else is on.
bool flagOn(const std::optional<QString>& text);
// A UUID in its standard 36-character form.
std::optional<QUuid> uuid(const std::optional<QString>& text);
// The first known project with exactly this display name (case-sensitive, no trimming; both
// sides compared in the composed form).
std::optional<FolderCache> findProject(const WibbeltStore& store, const QString& name);
// The project the "project" parameter names.
std::optional<FolderCache> project(const WibbeltStore& store, const QMap<QString, QString>& parameters);
// Its id.
std::optional<QUuid> projectId(const WibbeltStore& store, const QMap<QString, QString>& parameters);
// The projects named in a comma-separated list; the names that find none go to `unknown`.
QSet<QUuid> projectsNamed(const WibbeltStore& store, const QString& names, QStringList* unknown = nullptr);

} // namespace tavrin::ActionParameters
