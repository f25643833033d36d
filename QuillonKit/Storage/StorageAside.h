#pragma once

// A record that cannot be read is kept aside in the same store before anything replaces it:
// its bytes go under the key + ".unreadable-" + the UTC time (yyyyMMdd-HHmmss), with "-2", "-3" …
// when that key is taken. Returns the key used; absent when the store refused (logged).

#include "QuillonKit/Storage/QVNStorage.h"

#include <QDateTime>

namespace tavrin::quillon {

std::optional<QString> keepAside(QVNStorage& storage, const QString& key, const QByteArray& bytes, const QDateTime& at);

} // namespace tavrin::quillon
