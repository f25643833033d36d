#include "Tavrin/ReadModel/ProjectReadModel.h"

#include "Tavrin/Store/WibbeltStore.h"

namespace tavrin {

ProjectReadModel::ProjectReadModel(WibbeltStore& /*store*/, QObject* parent) : QObject(parent)
{
}

ProjectReadModel& ProjectReadModel::of(WibbeltStore& store)
{
    return store.attachOnce<ProjectReadModel>();
}

const SteeringReading* ProjectReadModel::steering(const WibbeltStore& store)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->m_steering : nullptr;
}

const ActivityReading* ProjectReadModel::activity(const WibbeltStore& store)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->m_activity : nullptr;
}

const DisplayReading& ProjectReadModel::display(const WibbeltStore& store)
{
    static const DisplayReading none;
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->m_display : none;
}

const PanelReading& ProjectReadModel::panel(const WibbeltStore& store)
{
    static const PanelReading none;
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->m_panel : none;
}

const RunningReading* ProjectReadModel::running(const WibbeltStore& store)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->m_running : nullptr;
}

const AgentsAtWork* ProjectReadModel::agentsAtWork(const WibbeltStore& store)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->m_agentsAtWork : nullptr;
}

const EveningReading* ProjectReadModel::evening(const WibbeltStore& store)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->m_evening : nullptr;
}

CalloutInbox* ProjectReadModel::calloutInbox(const WibbeltStore& store)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->m_calloutInbox : nullptr;
}

const LookAlikes* ProjectReadModel::lookAlikes(const WibbeltStore& store)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model ? model->m_lookAlikes : nullptr;
}

void ProjectReadModel::watchSteering(const WibbeltStore& store, QObject* context, const std::function<void()>& changed)
{
    if (const SteeringReading* rows = steering(store))
        rows->watchRows(context, changed);
}

QDateTime ProjectReadModel::steeringNow(const WibbeltStore& store)
{
    const SteeringReading* rows = steering(store);
    return rows ? rows->now() : store.now();
}

const std::vector<SteeringItem>& ProjectReadModel::steeringItems(const WibbeltStore& store)
{
    static const std::vector<SteeringItem> none;
    const SteeringReading* rows = steering(store);
    return rows ? rows->steeringItems() : none;
}

std::optional<QString> ProjectReadModel::goalNote(const WibbeltStore& store, const QString& path)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model && model->m_goalNotes.note ? model->m_goalNotes.note(path) : std::nullopt;
}

void ProjectReadModel::watchGoalNotes(const WibbeltStore& store, QObject* context, std::function<void()> changed)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    if (model && model->m_goalNotes.watch)
        model->m_goalNotes.watch(context, std::move(changed));
}

std::optional<OpenGoal> ProjectReadModel::openGoal(const WibbeltStore& store, const QString& path)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model && model->m_goalNotes.goal ? model->m_goalNotes.goal(path) : std::nullopt;
}

void ProjectReadModel::watchGoals(const WibbeltStore& store, QObject* context, std::function<void()> changed)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    if (model && model->m_goalNotes.watchGoals)
        model->m_goalNotes.watchGoals(context, std::move(changed));
}

std::optional<CostNote> ProjectReadModel::costNote(const WibbeltStore& store, const QString& path)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model && model->m_costNotes.note ? model->m_costNotes.note(path) : std::nullopt;
}

void ProjectReadModel::showCosts(const WibbeltStore& store, const QString& path)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    if (model && model->m_costNotes.show)
        model->m_costNotes.show(path);
}

void ProjectReadModel::watchCostNotes(const WibbeltStore& store, QObject* context, std::function<void()> changed)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    if (model && model->m_costNotes.watch)
        model->m_costNotes.watch(context, std::move(changed));
}

bool ProjectReadModel::claudeLimitTight(const WibbeltStore& store)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model && model->m_claudeLimitTight && model->m_claudeLimitTight();
}

QSet<QString> ProjectReadModel::sessionFolders(const WibbeltStore& store)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model && model->m_sessionFolders ? model->m_sessionFolders() : QSet<QString>();
}

MailReading ProjectReadModel::mail(const WibbeltStore& store)
{
    const ProjectReadModel* model = store.findSlice<ProjectReadModel>();
    return model && model->m_mail ? model->m_mail() : MailReading();
}

bool ProjectReadModel::openIdeaSender(WibbeltStore& store, const QUuid& project)
{
    const ProjectReadModel& model = of(store);
    if (!model.m_openIdeaSender)
        return false;
    model.m_openIdeaSender(project);
    return true;
}

} // namespace tavrin
