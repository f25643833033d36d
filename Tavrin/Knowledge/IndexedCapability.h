#pragma once

// One entry of the capability index: a capability of a project with the vector of its text.

#include "Tavrin/Records/Report/Capability.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace tavrin {

struct IndexedCapability {
    QUuid id; // new at every rebuild: it names the entry in lists, not the capability
    QString projectName;
    QString projectPath;
    Capability capability;
    std::vector<float> embedding;
    float length = 0; // of the embedding, kept so that a search need not measure it again
};

} // namespace tavrin
