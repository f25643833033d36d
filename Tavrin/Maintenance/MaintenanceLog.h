#pragma once

// The logging category of the background maintenance service: its lines reach the log as
// "tavrin.maintenance: …".

#include <QLoggingCategory>
#include <QString>

namespace tavrin {

Q_DECLARE_LOGGING_CATEGORY(lcMaintenance)

// A line of the service at info level: "Rovivo Service: " and the text.
void serviceLog(const QString& line);

} // namespace tavrin
