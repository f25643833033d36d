#pragma once

// The tabs of a project's detail page, in their order; the raw text is the tab's label.

#include "common/EnumText.h"

#include <QMetaType>

namespace tavrin {

enum class ProjectTab { Overview, Bericht, Readme, Launch, Mission };

template <>
struct EnumText<ProjectTab> {
    static constexpr std::pair<ProjectTab, const char*> values[] = {
        {ProjectTab::Overview, "Overview"}, {ProjectTab::Bericht, "Report"},  {ProjectTab::Readme, "README"},
        {ProjectTab::Launch, "Launch"},     {ProjectTab::Mission, "Mission"},
    };
};

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::ProjectTab)
