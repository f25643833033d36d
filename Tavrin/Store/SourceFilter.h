#pragma once

// Which projects the project table lists; the raw text is the label of its segment.

#include "common/EnumText.h"

namespace tavrin {

enum class SourceFilter { Local, Github, All };

template <>
struct EnumText<SourceFilter> {
    static constexpr std::pair<SourceFilter, const char*> values[] = {
        {SourceFilter::Local, "Local"},
        {SourceFilter::Github, "GitHub Only"},
        {SourceFilter::All, "All"},
    };
};

} // namespace tavrin
