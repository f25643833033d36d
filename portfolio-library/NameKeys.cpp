#include "portfolio-library/NameKeys.h"

#include <QCollator>

namespace tavrin {

NameKeys::NameKeys(const std::vector<ProjectRecord>& projects)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    m_keys.reserve(projects.size());
    // Lower case first: without ICU, QCollator ignores case by comparing lower-cased texts, and its
    // sort keys do not ignore it by themselves.
    for (const ProjectRecord& project : projects)
        m_keys.push_back(collator.sortKey(project.name.toLower()));
}

} // namespace tavrin
