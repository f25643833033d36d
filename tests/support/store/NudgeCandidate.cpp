/*
 * Fills only the name, the path and the comeback fields; everything else keeps its default, and no
 * folder is created.
 */
#include "tests/support/store/NudgeCandidate.h"

namespace tavrin::test {

PriorityProject nudgeCandidate(const QString& name)
{
    PriorityProject project;
    project.name = name;
    project.path = QStringLiteral("/p/") + name;
    project.comebackEligible = true;
    project.comebackReason = QStringLiteral("Untouched for a while");
    return project;
}

} // namespace tavrin::test
