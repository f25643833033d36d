/*
 * Connects the help's host to the automation bridge in both directions: a search action and the
 * snapshot keys read from the host, while route parameters are written into it as start tab and
 * question. The functions declared in the header take the host as an argument; the two entries
 * handed over through helpBridge supply PelorHost::shared().
 */
#include "Tavrin/Help/HelpBridge.h"

#include "PelorKit/PelorHelpText.h"
#include "Tavrin/Help/PelorHost.h"
#include "Tavrin/MainWindow/ActionParameters.h"

namespace tavrin::HelpBridge {

ActionResult search(const PelorHost& host, const QString& question)
{
    // The host keeps no library when its register did not decode, so this test has to come before
    // the dereference below.
    if (!host.library())
        return ActionResult::failed(QStringLiteral("register not readable"));
    QStringList ids;
    for (const auto& feature : host.library()->search(question, PelorHelpText::resultLimit))
        ids << feature.id;
    return ActionResult::ok(ids.isEmpty() ? QStringLiteral("no match") : ids.join(QLatin1Char(',')));
}

void writeKeys(QMap<QString, QString>& snapshot, const PelorHost& host, const WibbeltStore& store)
{
    // Without a library the count is written as 0, so the key is present either way.
    snapshot[QStringLiteral("pelor.features")] = QString::number(host.library() ? host.library()->features().size()
                                                                                : 0);
    snapshot[QStringLiteral("pelor.discovered")] = QString::number(host.progress().discovered().size());
    const auto hint = host.currentHint(store);
    snapshot[QStringLiteral("pelor.hint")] = hint ? hint->text : QStringLiteral("-");
}

void applyMainRoute(PelorHost& host, const QMap<QString, QString>& parameters)
{
    host.setStartTab(pelorHelpTabs::loosely(parameters.value(QStringLiteral("pelor"))));
    // A route without "q" yields an empty string, which replaces a question left by an earlier
    // route.
    host.setStartQuery(parameters.value(QStringLiteral("q")));
}

namespace {

std::map<QString, BridgeAction> all(WibbeltStore&)
{
    return {
        {QStringLiteral("pelorSearch"),
         BridgeAction::now(ActionClass::reads,
                           [](const BridgeAction::Parameters& p) {
                               return search(PelorHost::shared(),
                                             ActionParameters::text(p, QStringLiteral("q")).value_or(QString()));
                           })},
    };
}

void keys(QMap<QString, QString>& snapshot, const WibbeltStore& store, const QDateTime&)
{
    writeKeys(snapshot, PelorHost::shared(), store);
}

} // namespace

} // namespace tavrin::HelpBridge

namespace tavrin {

const BridgeFeature helpBridge{&HelpBridge::all, &HelpBridge::keys};

} // namespace tavrin
