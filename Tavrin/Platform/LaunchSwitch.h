#pragma once

#include <QString>

namespace tavrin::LaunchSwitch {

// Environment switches compare exact text: only "1" switches on ("true", " 1", "" do not).
bool isOn(const QString& value);
// The switch in this process's environment.
bool isOn(const char* variable);

} // namespace tavrin::LaunchSwitch
