/*
 * Defines the category object that the header declares for the project code.
 */
#include "Tavrin/Projects/ProjectsLog.h"

namespace tavrin {

Q_LOGGING_CATEGORY(lcProjects, "tavrin.projects")

} // namespace tavrin
