#pragma once

// The permission, security and load values that several test files of the area hold, declared
// once and before any use: in a unity batch a second declaration, or one after another file has
// used the type, does not compile.

#include "Tavrin/Hygiene/FreigabenApp.h"
#include "Tavrin/Hygiene/LoadWatch.h"
#include "Tavrin/Hygiene/SecurityStatus.h"

#include <QMetaType>

Q_DECLARE_METATYPE(tavrin::Freigaben::App)
Q_DECLARE_METATYPE(tavrin::Freigaben::Status)
Q_DECLARE_METATYPE(tavrin::LoadWatch::Group)
