/*
 * Answers both questions from lists fetched through the callbacks on each call, so no project data
 * is kept here. The D-Bus slots wrap const methods that can also be called directly.
 */
#include "Tavrin/MenuBar/IntentService.h"

#include "Tavrin/MenuBar/ProjectCatalog.h"

namespace tavrin {

IntentService::IntentService(Entities catalog, Entities openDecisions, QObject* parent)
    : QObject(parent), m_catalog(std::move(catalog)), m_openDecisions(std::move(openDecisions))
{
}

std::optional<QString> IntentService::statusOf(const QString& name) const
{
    const std::vector<ProjectEntity> found = ProjectEntity::matching(name, m_catalog());
    if (found.empty())
        return std::nullopt;
    return found.front().statusSentence();
}

QString IntentService::openDecisionsSentence() const
{
    return ProjectCatalog::openSentence(m_openDecisions());
}

QString IntentService::ProjectStatus(const QString& name)
{
    if (const std::optional<QString> sentence = statusOf(name))
        return *sentence;
    // An error reply needs a D-Bus call to answer; a direct caller just gets the empty string.
    if (calledFromDBus())
        sendErrorReply(noSuchProject, QStringLiteral("No project matches “%1”.").arg(name));
    return {};
}

QString IntentService::OpenDecisions()
{
    return openDecisionsSentence();
}

} // namespace tavrin
