#pragma once

// The permission and security values that the data tables of several test files of the area hold,
// declared once: two declarations of one type in a unity batch do not compile.

#include "Tavrin/Hygiene/FreigabenApp.h"
#include "Tavrin/Hygiene/SecurityStatus.h"

#include <QMetaType>

Q_DECLARE_METATYPE(tavrin::Freigaben::App)
Q_DECLARE_METATYPE(tavrin::Freigaben::Status)
