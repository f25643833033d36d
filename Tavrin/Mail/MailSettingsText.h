#pragma once

// The mail settings' line in the settings list.

#include "Tavrin/Mail/MailSettings.h"

#include <QString>

namespace tavrin::MailSettingsText {

// "Off", "One account" or the number of accounts.
QString summary(const MailSettings& settings);

} // namespace tavrin::MailSettingsText
