/*
 * Builds the actions of a row and turns them back into captions or spoken text. The tooltip field
 * serves three ends: a hint, the reason an action is unavailable, or the label of a symbol.
 */
#include "Tavrin/DesignKit/RowAction.h"

namespace tavrin {

RowAction RowAction::offered(QString caption, QString tooltip)
{
    // The values follow the order of the struct's fields: caption, enabled, tooltip, symbol.
    return RowAction{std::move(caption), true, std::move(tooltip), {}};
}

RowAction RowAction::unavailable(QString caption, QString reason)
{
    return RowAction{std::move(caption), false, std::move(reason), {}};
}

RowAction RowAction::trailingSymbol(QString caption, QString symbol, QString label)
{
    return RowAction{std::move(caption), true, std::move(label), std::move(symbol)};
}

QList<RowAction> RowAction::offered(const QStringList& captions)
{
    QList<RowAction> actions;
    actions.reserve(captions.size());
    for (const QString& caption : captions)
        actions << offered(caption);
    return actions;
}

QStringList RowAction::captions(const QList<RowAction>& actions)
{
    QStringList captions;
    captions.reserve(actions.size());
    for (const RowAction& action : actions)
        captions << action.caption;
    return captions;
}

QString RowAction::accessibleText() const
{
    if (enabled)
        return symbol.isEmpty() || tooltip.isEmpty() ? caption : tooltip; // a symbol's label
    // "Open" with the reason "no folder" reads "Open, unavailable: no folder"; without a reason it
    // ends after "unavailable".
    const QString said = caption + QStringLiteral(", unavailable");
    return tooltip.isEmpty() ? said : said + QStringLiteral(": ") + tooltip;
}

} // namespace tavrin
