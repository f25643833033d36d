#pragma once

// A text read as a spoken order: its verb and the project words after it.

#include "Tavrin/Phone/RemoteOrderVerb.h"

#include <QString>

namespace tavrin {

struct ParsedOrder {
    RemoteOrderVerb verb = RemoteOrderVerb::weiter;
    QString rest; // the project words, joined by single blanks; empty when there are none

    bool operator==(const ParsedOrder&) const = default;
};

} // namespace tavrin
