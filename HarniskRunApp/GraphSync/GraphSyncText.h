#pragma once

// Text equality and order of the graph sync client: two texts are the same when their NFC
// forms are, and one orders before another by the Unicode scalars of its NFC form. The UTF-8
// of the NFC form serves as the key for both (UTF-8 byte order is scalar order).

#include <QByteArray>
#include <QString>

namespace tavrin::runapp::graphsync {

QByteArray orderKey(const QString& text);

} // namespace tavrin::runapp::graphsync
