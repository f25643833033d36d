/*
 * Decides whether an environment switch is on; an unset variable reads as off.
 */
#include "Tavrin/Platform/LaunchSwitch.h"

namespace tavrin::LaunchSwitch {

bool isOn(const QString& value)
{
    return value == u"1";
}

bool isOn(const char* variable)
{
    return isOn(qEnvironmentVariable(variable));
}

} // namespace tavrin::LaunchSwitch
