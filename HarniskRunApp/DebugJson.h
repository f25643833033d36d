#pragma once

// The one JSON form of the kit's wire traffic (debug events, bug-report uploads, the queue
// file): compact, the keys of every object sorted, dates as ISO 8601 texts with whole seconds
// (the records write them so), and "/" written as "\/".

#include <QByteArray>
#include <QJsonValue>

namespace tavrin::runapp::DebugJson {

QByteArray encode(const QJsonValue& value);

} // namespace tavrin::runapp::DebugJson
