#pragma once

// The exchange's values as Qt Test table columns, declared once for every test of the folder.

#include "Tavrin/Phone/RemoteOrderCard.h"

#include <QMetaType>

Q_DECLARE_METATYPE(tavrin::RemoteOrderCard)
