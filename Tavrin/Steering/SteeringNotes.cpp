/*
 * Forwards each question about a project's notes to the read model's free functions, passing the
 * store it was given. Only a reference to that store is held, so the store must outlive this
 * object.
 */
#include "Tavrin/Steering/SteeringNotes.h"

#include "Tavrin/ReadModel/CostNoteSource.h"
#include "Tavrin/ReadModel/GoalNoteSource.h"

namespace tavrin {

std::optional<CostNote> SteeringNotes::costNote(const QString& path) const
{
    // The namespace is spelled out because the plain name would find this member instead.
    return tavrin::costNote(m_store, path);
}

std::optional<QString> SteeringNotes::costHint(const QString& path) const
{
    const std::optional<CostNote> note = costNote(path);
    return note ? std::optional(note->hint) : std::nullopt;
}

void SteeringNotes::showCosts(const QString& path) const
{
    tavrin::showCosts(m_store, path);
}

void SteeringNotes::watchCostNotes(QObject* context, std::function<void()> changed) const
{
    tavrin::watchCostNotes(m_store, context, std::move(changed));
}

std::optional<QString> SteeringNotes::goalNote(const QString& path) const
{
    return tavrin::goalNote(m_store, path);
}

void SteeringNotes::watchGoalNotes(QObject* context, std::function<void()> changed) const
{
    tavrin::watchGoalNotes(m_store, context, std::move(changed));
}

} // namespace tavrin
