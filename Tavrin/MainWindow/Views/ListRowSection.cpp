/*
 * Defines the section's destructor, defaulted because the class declares no data members.
 */
#include "Tavrin/MainWindow/Views/ListRowSection.h"

namespace tavrin {

ListRowSection::~ListRowSection() = default;

} // namespace tavrin
