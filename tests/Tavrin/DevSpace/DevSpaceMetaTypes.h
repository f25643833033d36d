#pragma once

// The developer-space values the tests' data tables carry, declared once for every test file.

#include "Tavrin/DevSpace/DevSpace.h"
#include "Tavrin/DevSpace/DiskOffer.h"

#include <QMetaType>

#include <vector>

Q_DECLARE_METATYPE(tavrin::DevSpace::Kind)
Q_DECLARE_METATYPE(tavrin::DevSpace::Tier)
Q_DECLARE_METATYPE(tavrin::DevSpace::Status)
Q_DECLARE_METATYPE(std::vector<tavrin::DevSpace::Project>)
Q_DECLARE_METATYPE(tavrin::DiskOffer::Kind)
