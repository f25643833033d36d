#include "Tavrin/Leftovers/LeftoversBridge.h"

#include "Tavrin/MainWindow/ActionParameters.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QPointer>

namespace tavrin {

namespace LeftoversBridge {
namespace {

using ProjectAttachments::Group;
using ProjectAttachments::Package;

struct Found {
    std::optional<ActionResult> failure;
    std::optional<Package> package;
};

// The project's package as its page would show it, with the traces of a fresh folder scan.
QCoro::Task<Found> packageOf(WibbeltStore* store, QMap<QString, QString> parameters)
{
    const std::optional<QUuid> id = ActionParameters::projectId(*store, parameters);
    QPointer<LeftoversStore> leftovers = store->findSlice<LeftoversStore>();
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(*store);
    const SteeringItem* row = id && steering ? steering->steeringItem(*id) : nullptr;
    if (!row || !leftovers)
        co_return Found{ActionResult::failed(QStringLiteral("project not found")), std::nullopt};
    const SteeringItem item = *row;
    co_await leftovers->prepareAttachments();
    QCoro::Task<std::vector<CloudTrace>> scanning = leftovers->scanCloud(item.path);
    std::vector<CloudTrace> cloud = co_await scanning;
    if (!leftovers)
        co_return Found{ActionResult::failed(QStringLiteral("the leftovers have gone")), std::nullopt};
    co_return Found{std::nullopt, leftovers->attachments(item, std::move(cloud), std::nullopt)};
}

QCoro::Task<ActionResult> attachments(WibbeltStore* store, QMap<QString, QString> parameters)
{
    const Found found = co_await packageOf(store, std::move(parameters));
    if (found.failure)
        co_return *found.failure;
    if (!found.package)
        co_return ActionResult::ok(QStringLiteral("none (no park/stopp/merge decision)"));
    co_return ActionResult::ok(packageLine(*found.package));
}

QCoro::Task<ActionResult> advise(WibbeltStore* store, QMap<QString, QString> parameters)
{
    const Found found = co_await packageOf(store, std::move(parameters));
    if (found.failure)
        co_return *found.failure;
    if (!found.package)
        co_return ActionResult::failed(QStringLiteral("no package"));
    QPointer<LeftoversStore> leftovers = store->findSlice<LeftoversStore>();
    QCoro::Task<std::optional<LeftoversStore::Advised>> asking = leftovers->adviseAttachments(*found.package, {});
    const std::optional<LeftoversStore::Advised> advised = co_await asking;
    if (!advised)
        co_return ActionResult::failed(QStringLiteral("no usable advice"));
    co_return ActionResult::ok(adviceLine(*found.package, *advised));
}

std::map<QString, BridgeAction> all(WibbeltStore& store)
{
    WibbeltStore* reached = &store;
    return {
        {QStringLiteral("attachments"),
         {ActionClass::reads,
          [reached](QMap<QString, QString> parameters) { return attachments(reached, std::move(parameters)); }}},
        {QStringLiteral("attachmentsAdvise"),
         {ActionClass::reads,
          [reached](QMap<QString, QString> parameters) { return advise(reached, std::move(parameters)); }}},
    };
}

} // namespace

QString packageLine(const Package& package)
{
    const auto count = [&](Group group) { return package.itemsOf(group).size(); };
    return QStringLiteral("%1 items, %2 preselected, foreign %3 · restorable:%4 permanent:%5 showOnly:%6 · %7")
        .arg(package.items.size())
        .arg(package.preselected().size())
        .arg(package.foreign ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(count(Group::restorable))
        .arg(count(Group::permanent))
        .arg(count(Group::showOnly))
        .arg(package.summary());
}

QString adviceLine(const Package& package, const LeftoversStore::Advised& advised)
{
    QStringList lines;
    for (const ProjectAttachments::Item& item : package.items)
        if (const auto line = advised.advice.constFind(item.id); line != advised.advice.constEnd())
            lines << CleanupAdvisor::toString(line->advice) + QStringLiteral(": ") + item.title + QStringLiteral(" — ")
                    + line->why;
    QString sent = advised.sent;
    sent.replace(u'\n', QStringLiteral(" / "));
    return lines.join(QStringLiteral(" | ")) + QStringLiteral(" || sent: ") + sent;
}

} // namespace LeftoversBridge

const BridgeFeature leftoversBridge{.actions = LeftoversBridge::all};

} // namespace tavrin
