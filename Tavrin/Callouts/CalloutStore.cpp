#include "Tavrin/Callouts/CalloutStore.h"

#include "Tavrin/Callouts/CalloutAnswers.h"
#include "Tavrin/Callouts/CalloutLists.h"
#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/Store/CalloutActions.h"
#include "Tavrin/Store/CalloutHooks.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

#include <QFileInfo>
#include <QPointer>

namespace tavrin {

CalloutStore::CalloutStore(WibbeltStore& store)
    : m_store(store), m_answers(std::make_unique<CalloutAnswers>(*this))
{
    QPointer self(this);
    CalloutHooks hooks;
    hooks.linkContent = [self](Find find) -> QCoro::Task<QString> {
        if (!self)
            co_return QString();
        QCoro::Task<QString> reading = self->readLinkOf(std::move(find));
        co_return co_await reading;
    };
    hooks.linkPoints = &CalloutStore::keepPoints;
    // A question or a small task gets its answer once the AI has typed it.
    hooks.enriched = [self](const Find& find) {
        if (self && (find.type == ZurufType::Frage || find.type == ZurufType::Auftrag))
            self->answerZuruf(find.id, false); // runs on by itself
    };
    store.setCalloutHooks(std::move(hooks));
    connect(&store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Callouts))
            Q_EMIT calloutsChanged();
    });
}

CalloutStore::~CalloutStore() = default;

QCoro::Task<> CalloutStore::answerZuruf(QUuid id, bool force)
{
    return m_answers->answerZuruf(id, force);
}

CalloutActions& CalloutStore::actions() const
{
    return m_store.callouts();
}

std::vector<Find> CalloutStore::eingangZurufe() const
{
    return calloutLists::inbox(m_store.state().cachedFinds);
}

std::vector<Find> CalloutStore::resourceFinds() const
{
    return calloutLists::resources(m_store.state().cachedFinds);
}

std::vector<Find> CalloutStore::archivedZurufe() const
{
    return calloutLists::archived(m_store.state().cachedFinds);
}

std::vector<Find> CalloutStore::zurufeForProject(const QString& path) const
{
    return calloutLists::forProject(m_store.state().cachedFinds, path);
}

std::vector<Find> CalloutStore::zurufeForArea(const QUuid& area, const QSet<QString>& areaProjectPaths) const
{
    return calloutLists::forArea(m_store.state().cachedFinds, area, areaProjectPaths);
}

ParaProjects CalloutStore::paraProjectRows(const std::vector<SteeringItem>& steering,
                                           std::vector<SteeringItem> weiter) const
{
    return calloutLists::paraProjectRows(m_store.state().cachedFinds, steering, std::move(weiter),
                                         QDateTime::currentDateTime());
}

QCoro::Task<QString> CalloutStore::readLinkOf(Find find)
{
    QCoro::Task<LinkReading> reading = m_links.readLink(QUrl(find.rawValue));
    const LinkReading read = co_await reading;
    LinkText{find.rawValue, dates::now(), read.text, {}, read.spoken}.save(find.id);
    if (!read.spoken)
        co_return read.text;
    co_return read.text + QStringLiteral("\n\nWhat is said in the video:\n") + *read.spoken;
}

void CalloutStore::keepPoints(const Find& find, const QStringList& points)
{
    std::optional<LinkText> linkText = LinkText::load(find.id);
    if (!linkText || linkText->points == points)
        return;
    linkText->points = points;
    linkText->save(find.id);
}

QString CalloutStore::placeName(const Find& find)
{
    if (!calloutLists::isOpen(find))
        return QStringLiteral("Archive");
    if (find.project)
        return QFileInfo(*find.project).fileName();
    if (find.area)
        return QStringLiteral("Area");
    return QStringLiteral("Inbox");
}

QCoro::Task<bool> CalloutStore::change(QUuid id, std::function<void(Find&)> edit)
{
    QPointer self(this);
    std::optional<Find> changed;
    QCoro::Task<bool> changing = actions().mutate(id, [&](Find& find) {
        edit(find);
        changed = find;
    });
    const bool saved = co_await changing;
    if (self && saved && changed)
        m_store.setStatusMessage(CalloutActions::displayTitle(*changed) + QStringLiteral(" → ") + placeName(*changed));
    co_return saved;
}

QCoro::Task<bool> CalloutStore::assignZurufToProject(QUuid id, std::optional<QString> project)
{
    return change(id, [project](Find& find) {
        find.project = project;
        if (project)
            find.area.reset();
        find.assignedBy = Find::Assignment::Du;
    });
}

QCoro::Task<bool> CalloutStore::assignZurufToArea(QUuid id, std::optional<QUuid> area)
{
    return change(id, [area](Find& find) {
        find.area = area;
        if (area)
            find.project.reset();
        find.assignedBy = Find::Assignment::Du;
    });
}

QCoro::Task<bool> CalloutStore::setZurufType(QUuid id, ZurufType type)
{
    return change(id, [type](Find& find) { find.type = type; });
}

QCoro::Task<bool> CalloutStore::editZuruf(QUuid id, std::optional<QString> title, std::optional<ZurufType> type)
{
    return change(id, [title, type](Find& find) {
        if (title && !title->trimmed().isEmpty())
            find.title = title->trimmed();
        if (type)
            find.type = type;
    });
}

QCoro::Task<bool> CalloutStore::archiveZuruf(QUuid id)
{
    return change(id, [](Find& find) { find.status = Find::Status::Archived; });
}

QCoro::Task<bool> CalloutStore::reopenZuruf(QUuid id)
{
    return change(id, [](Find& find) { find.status = Find::Status::Reviewed; });
}

} // namespace tavrin
