/*
 * Converts steering rows to project entities and words the list of those awaiting a decision. The
 * open decisions are the rows that SteeringSlices picks, passed through the same conversion as the
 * full catalogue, so both describe a project alike.
 */
#include "Tavrin/MenuBar/ProjectCatalog.h"

#include "Tavrin/SteeringDigests/SteeringSlices.h"

#include <algorithm>

namespace tavrin::ProjectCatalog {

namespace {

constexpr size_t namedInSentence = 5;

} // namespace

std::vector<ProjectEntity> entities(const std::vector<SteeringItem>& rows, const QDateTime& now)
{
    std::vector<ProjectEntity> built;
    built.reserve(rows.size());
    for (const SteeringItem& row : rows)
        built.push_back(ProjectEntity::fromItem(row, now));
    return built;
}

std::vector<ProjectEntity> openDecisions(const std::vector<SteeringItem>& rows, const QDateTime& now)
{
    // The same `now` serves the selection and the conversion, so both judge a decision at one
    // moment.
    return entities(SteeringSlices::pending(SteeringEngine::Confidence::Offen, rows, now), now);
}

QString openSentence(const std::vector<ProjectEntity>& entities)
{
    const size_t count = entities.size();
    if (count == 0)
        return QStringLiteral("No project waits for your decision.");
    QStringList names;
    for (size_t i = 0; i < std::min(count, namedInSentence); ++i)
        names << entities[i].name;
    QString listed = names.join(QStringLiteral(", "));
    // Seven projects list five names "and 2 more". The number is filled in before the names are
    // joined to it, so a "%1" inside a name stays as it is.
    if (count > namedInSentence)
        listed += QStringLiteral(" and %1 more").arg(count - namedInSentence);
    return QString::number(count) + (count == 1 ? QStringLiteral(" project waits") : QStringLiteral(" projects wait"))
        + QStringLiteral(" for your decision: ") + listed + QLatin1Char('.');
}

std::vector<ProjectEntity> withIds(const QStringList& ids, const std::vector<ProjectEntity>& catalog)
{
    std::vector<ProjectEntity> found;
    for (const QString& id : ids) {
        // Takes the first entity with the id, by a linear search for each id.
        const auto entity = std::ranges::find(catalog, id, &ProjectEntity::id);
        if (entity != catalog.end())
            found.push_back(*entity);
    }
    return found;
}

} // namespace tavrin::ProjectCatalog
