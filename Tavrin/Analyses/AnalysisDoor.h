#pragma once

// Where the features that start analyses (the project table, bar and page) find their requests:
// the analyses' slice opens it on itself when it starts and closes it when it goes; a test opens
// it on requests of its own. Asked while it is not attached or not open, it hands out nothing.

#include "Tavrin/Store/RequestsDoor.h"

namespace tavrin {

class AnalysisRequests;

class AnalysisDoor final : public RequestsDoor<AnalysisDoor, AnalysisRequests> {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnalysisDoor)

public:
    using RequestsDoor::RequestsDoor;
};

} // namespace tavrin
