/*
 * Turns the text parameters of routes and actions into typed values, with nullopt for whatever is
 * absent or malformed. The parsers take an optional text, so the result of text() can be passed
 * straight in without a check. Project lookups all end in findProject, which scans the store's
 * cached folders by display name.
 */
#include "Tavrin/MainWindow/ActionParameters.h"

#include "Tavrin/Store/WibbeltStore.h"

#include <QRegularExpression>

#include <cmath>

namespace tavrin::ActionParameters {

std::optional<QString> text(const QMap<QString, QString>& parameters, const QString& key)
{
    const auto found = parameters.constFind(key);
    return found == parameters.cend() ? std::nullopt : std::optional(*found);
}

std::optional<qint64> wholeNumber(const std::optional<QString>& text)
{
    // Stricter than toLongLong, which would also accept surrounding spaces: " 12" is refused here.
    static const QRegularExpression form(QStringLiteral("^[+-]?[0-9]+$"));
    if (!text || !form.match(*text).hasMatch())
        return std::nullopt;
    // The pattern sets no limit on length, so overflow is caught here: 9223372036854775808 matches
    // but is one past the largest qint64.
    bool ok = false;
    const qint64 value = text->toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> decimal(const std::optional<QString>& text, bool decimalComma)
{
    if (!text)
        return std::nullopt;
    QString value = *text;
    // Every comma is replaced, so "1,5" reads as 1.5, while "1.234,5" becomes "1.234.5" and counts
    // as missing.
    if (decimalComma)
        value.replace(u',', u'.');
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

bool flagOne(const std::optional<QString>& text)
{
    return text && *text == QStringLiteral("1");
}

bool flagOn(const std::optional<QString>& text)
{
    return !text || *text != QStringLiteral("0");
}

std::optional<QUuid> uuid(const std::optional<QString>& text)
{
    // Checked first because QUuid::fromString also takes the form in braces and answers malformed
    // text with a null UUID, not an error.
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!text || !form.match(*text).hasMatch())
        return std::nullopt;
    return QUuid::fromString(*text);
}

std::optional<FolderCache> findProject(const WibbeltStore& store, const QString& name)
{
    // An "é" stored as one code point and one stored as "e" plus an accent compare equal after
    // this.
    const QString wanted = name.normalized(QString::NormalizationForm_C);
    for (const FolderCache& folder : store.state().cachedFolders) {
        if (folder.displayName.normalized(QString::NormalizationForm_C) == wanted)
            return folder;
    }
    return std::nullopt;
}

std::optional<FolderCache> project(const WibbeltStore& store, const QMap<QString, QString>& parameters)
{
    const auto name = parameters.constFind(QStringLiteral("project"));
    return name == parameters.cend() ? std::nullopt : findProject(store, *name);
}

std::optional<QUuid> projectId(const WibbeltStore& store, const QMap<QString, QString>& parameters)
{
    const std::optional<FolderCache> found = project(store, parameters);
    return found ? std::optional(found->id) : std::nullopt;
}

QSet<QUuid> projectsNamed(const WibbeltStore& store, const QString& names, QStringList* unknown)
{
    QSet<QUuid> ids;
    // Names aren't trimmed: "A, B" looks up "A" and " B". Empty parts are dropped, and a project
    // named twice enters the set once.
    for (const QString& name : names.split(u',', Qt::SkipEmptyParts)) {
        if (const auto found = findProject(store, name))
            ids.insert(found->id);
        else if (unknown)
            *unknown << name;
    }
    return ids;
}

} // namespace tavrin::ActionParameters
