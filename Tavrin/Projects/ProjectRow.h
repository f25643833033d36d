#pragma once

// The store's cached row of one project, looked up by its id.

#include "Tavrin/Store/WibbeltStore.h"

#include <QUuid>

namespace tavrin {

// nullptr when no cached row has the id (the project is gone or not read yet).
const FolderCache* projectRow(const WibbeltStore& store, const QUuid& id);

} // namespace tavrin
