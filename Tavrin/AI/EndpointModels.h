#pragma once

// The models an OpenAI-compatible endpoint offers, asked with the stored key: the settings'
// connection test. Asked on the I/O pool, since a view never blocks.

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

namespace tavrin::EndpointModels {

// GET address/models within `timeoutSeconds`; throws the bridge's error when that fails.
QCoro::Task<QStringList> list(QString address, int timeoutSeconds);

} // namespace tavrin::EndpointModels
