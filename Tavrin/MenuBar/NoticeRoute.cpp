/*
 * Turns a notification's click data and the pressed button into one route, testing the data keys
 * in a fixed order and returning at the first that fits.
 */
#include "Tavrin/MenuBar/NoticeRoute.h"

#include "Tavrin/MenuBar/GemNotices.h"
#include "Tavrin/Platform/ReEntryActions.h"

namespace tavrin {

namespace {

std::optional<QString> textAt(const QVariantMap& data, const QString& key)
{
    // The type is checked first because toString() would also turn a number into text.
    const auto found = data.constFind(key);
    if (found == data.cend() || found->typeId() != QMetaType::QString)
        return std::nullopt;
    return found->toString();
}

bool trueAt(const QVariantMap& data, const QString& key)
{
    const auto found = data.constFind(key);
    return found != data.cend() && found->typeId() == QMetaType::Bool && found->toBool();
}

} // namespace

NoticeRoute NoticeRoute::of(const QString& actionKey, const QVariantMap& clickData)
{
    using enum Kind;
    // Only the two named buttons differ here; another key, the plain click included, leads to the
    // cockpit.
    if (const auto path = textAt(clickData, nudgePathKey)) {
        if (actionKey == GemNotices::nudgeStartKey)
            return {startNudge, *path};
        if (actionKey == GemNotices::nudgeSkipKey)
            return {snoozeNudge, *path};
        return {openNudgeCockpit, *path};
    }
    if (trueAt(clickData, openTodosKey))
        return {openTodos, {}};
    if (trueAt(clickData, openAdviceKey))
        return {openAdvice, {}};
    if (trueAt(clickData, openDashboardKey))
        return {openDashboard, {}};
    // A refused link does not end the search: the project rule below still gets its turn.
    if (const auto link = textAt(clickData, openUrlKey); link && ReEntryActions::webAddress(*link))
        return {openLink, *link};
    if (actionKey != GemNotices::openProjectKey && actionKey != clickKey)
        return {};
    if (const auto path = textAt(clickData, projectPathKey))
        return {openProject, *path};
    return {};
}

} // namespace tavrin
