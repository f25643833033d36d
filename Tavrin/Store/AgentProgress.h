#pragma once

// Progress of one agent task of a running agent pass, as the scan progress window lists it.

#include <QString>

namespace tavrin {

struct AgentProgress {
    QString name;
    bool running = false;
    bool done = false;

    bool operator==(const AgentProgress&) const = default;
};

} // namespace tavrin
