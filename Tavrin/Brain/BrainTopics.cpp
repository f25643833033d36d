/*
 * Moves the themes between the AI's answer, the file on disk and the map in memory. parse swaps
 * the answered project names for the paths they were offered with, and from then on only paths are
 * kept, since names serve just that one match. toJson and fromJson have to agree on the keys
 * "computedAt" and "topics", or a saved file no longer loads. parse and load give an absent value
 * for input they cannot use, while fromJson throws.
 */
#include "Tavrin/Brain/BrainTopics.h"

#include "Tavrin/AI/JSONRepair.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "common/Locations.h"

#include <QJsonArray>

#include <algorithm>

namespace tavrin {

namespace {

// The answer the theme prompt asks for: {"themen":[{"name":…,"projekte":[…]}]}.
struct AnsweredTheme {
    QString name;
    std::vector<QString> projects;

    static AnsweredTheme fromJson(const QJsonValue& value)
    {
        const json::ObjectReader reader(value);
        return {reader.required<QString>(QStringLiteral("name")),
                reader.required<std::vector<QString>>(QStringLiteral("projekte"))};
    }
};

struct ThemeAnswer {
    std::vector<AnsweredTheme> themes;

    static ThemeAnswer fromJson(const QJsonValue& value)
    {
        return {json::ObjectReader(value).required<std::vector<AnsweredTheme>>(QStringLiteral("themen"))};
    }
};

} // namespace

QMap<QString, QStringList> BrainTopics::byPath() const
{
    // "Health" with /a and /b and "Maps" with /a become /a with "Health", "Maps" and /b with
    // "Health". QMap walks its keys in order, which puts the themes of a path in order too.
    QMap<QString, QStringList> inverted;
    for (auto theme = topics.cbegin(); theme != topics.cend(); ++theme) {
        for (const QString& path : theme.value())
            inverted[path] << theme.key();
    }
    return inverted;
}

QString BrainTopics::defaultPath()
{
    locations::ensureDir(locations::supportDir()); // a failure shows when the file is written
    return locations::supportDir() + QStringLiteral("/brain-topics.json");
}

void BrainTopics::save(const QString& path) const
{
    // QJsonObject keeps its keys sorted, so the file's keys are too.
    (void)files::writeAtomically(path, QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
}

std::optional<BrainTopics> BrainTopics::load(const QString& path)
{
    const std::optional<QByteArray> bytes = files::readAll(path, files::cap::record, files::Links::refuse);
    if (!bytes)
        return std::nullopt;
    // Broken JSON and a wrong shape both end as absent, so the caller treats such a file like a
    // missing one.
    try {
        return json::decode<BrainTopics>(json::parseValue(*bytes), {});
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

std::optional<BrainTopics> BrainTopics::parse(const QString& answer, const Offered& projects, const QDateTime& at)
{
    const std::optional<ThemeAnswer> decoded = JSONRepair::decode<ThemeAnswer>(answer);
    if (!decoded)
        return std::nullopt;
    QHash<QString, QString> pathByName;
    for (const auto& [name, path] : projects) {
        if (!pathByName.contains(name.toLower())) // the first of two names equal but for case wins
            pathByName.insert(name.toLower(), path);
    }
    BrainTopics parsed{at, {}};
    for (const AnsweredTheme& theme : decoded->themes) {
        const QString name = theme.name.trimmed();
        QStringList paths;
        for (const QString& entry : theme.projects) {
            // A name that was not offered is dropped here, before the projects are counted.
            if (const auto path = pathByName.constFind(entry.toLower()); path != pathByName.cend())
                paths << *path;
        }
        // Has to come before the count: "Atlas" and "atlas" lead to the same path, so a theme
        // listing just these two has one project and is left out. Sorting then makes the stored
        // list independent of the order in the answer.
        paths.removeDuplicates();
        std::sort(paths.begin(), paths.end());
        if (!name.isEmpty() && paths.size() >= 2)
            parsed.topics[name] << paths; // a name given twice keeps both lists, one after the other
    }
    // An answer that leaves no theme counts as a failure, so findThemes neither overwrites the
    // file nor replaces the themes it holds.
    if (parsed.topics.isEmpty())
        return std::nullopt;
    return parsed;
}

QJsonObject BrainTopics::toJson() const
{
    QJsonObject themes;
    for (auto theme = topics.cbegin(); theme != topics.cend(); ++theme)
        themes.insert(theme.key(), QJsonArray::fromStringList(theme.value()));
    return {{QStringLiteral("computedAt"), dates::toIso8601(computedAt)}, {QStringLiteral("topics"), themes}};
}

BrainTopics BrainTopics::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    const std::optional<QDateTime> at = dates::parseIso8601(reader.required<QString>(QStringLiteral("computedAt")));
    // Thrown rather than replaced by some other time; load turns it into absent themes.
    if (!at)
        throw json::DecodeError(QStringLiteral("computedAt: not a date"));
    BrainTopics read{*at, {}};
    const QJsonObject themes = reader.required<QJsonObject>(QStringLiteral("topics"));
    for (auto theme = themes.begin(); theme != themes.end(); ++theme) {
        const std::vector<QString> paths = json::decode<std::vector<QString>>(theme.value(), theme.key());
        read.topics.insert(theme.key(), QStringList(paths.begin(), paths.end()));
    }
    return read;
}

} // namespace tavrin
