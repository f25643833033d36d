/*
 * Tests the cases in order of priority, so an entry the desktop skips hides an error of the last
 * change, and an error shows even where the choice does not apply.
 */
#include "Tavrin/Settings/LoginItemLine.h"

namespace tavrin::loginItemLine {

Line of(bool applies, LoginItem::Status status, bool wanted, const std::optional<QString>& error)
{
    if (applies && wanted && status == LoginItem::Status::switchedOff)
        return {Kind::switchedOff, QStringLiteral("Your desktop’s startup settings skip Tavrin at login.")};
    if (error)
        return {Kind::failed, QStringLiteral("Didn’t work: ") + *error};
    if (!applies)
        return {Kind::notThisBuild,
                QStringLiteral("Applies only to the installed app, not to development or test builds.")};
    return {};
}

} // namespace tavrin::loginItemLine
