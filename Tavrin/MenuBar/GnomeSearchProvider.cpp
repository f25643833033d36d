/*
 * Answers the shell's search from the project index: the two result-set calls give ids,
 * GetResultMetas turns ids into names and descriptions, and the last two slots pass the user's
 * choice to the callbacks. No answer is remembered between calls, so an id is looked up afresh
 * when it comes back.
 */
#include "Tavrin/MenuBar/GnomeSearchProvider.h"

#include "Tavrin/MenuBar/ProjectSearchIndex.h"

#include <QDBusMetaType>

namespace tavrin {

namespace {

QStringList idsOf(const std::vector<ProjectEntity>& entities)
{
    QStringList ids;
    ids.reserve(qsizetype(entities.size()));
    for (const ProjectEntity& entity : entities)
        ids << entity.id;
    return ids;
}

} // namespace

GnomeSearchProvider::GnomeSearchProvider(const ProjectSearchIndex& index, Open open, Search search, QObject* parent)
    : QObject(parent), m_index(index), m_open(std::move(open)), m_search(std::move(search))
{
}

void GnomeSearchProvider::registerTypes()
{
    // QtDBus can marshal this list of maps only once its type is registered.
    qDBusRegisterMetaType<QList<QVariantMap>>();
}

QStringList GnomeSearchProvider::GetInitialResultSet(const QStringList& terms)
{
    return idsOf(m_index.search(terms));
}

QStringList GnomeSearchProvider::GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms)
{
    // The new words narrow the last answer; its order of best matches is made anew.
    std::vector<ProjectEntity> narrowed;
    // With A, B, C before and C, D, A found now, the answer is C, A.
    for (const ProjectEntity& entity : m_index.search(terms)) {
        if (previousResults.contains(entity.id))
            narrowed.push_back(entity);
    }
    return idsOf(narrowed);
}

QList<QVariantMap> GnomeSearchProvider::GetResultMetas(const QStringList& identifiers)
{
    QList<QVariantMap> metas;
    for (const QString& id : identifiers) {
        const std::optional<ProjectEntity> entity = m_index.item(id);
        // An id may have left the index since the search; it is skipped, so the answer can be
        // shorter than the request.
        if (!entity)
            continue;
        metas.append({{QStringLiteral("id"), entity->id},
                      {QStringLiteral("name"), entity->name},
                      {QStringLiteral("description"), entity->subtitle()}});
    }
    return metas;
}

void GnomeSearchProvider::ActivateResult(const QString& identifier, const QStringList&, uint)
{
    if (m_index.item(identifier) && m_open)
        m_open(identifier);
}

void GnomeSearchProvider::LaunchSearch(const QStringList& terms, uint)
{
    if (m_search)
        m_search(terms.join(QLatin1Char(' ')));
}

} // namespace tavrin
