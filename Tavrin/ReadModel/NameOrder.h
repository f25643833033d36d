#pragma once

// The order of project and repository names in the lists and reports: the user's
// locale, letter case ignored.

#include <QString>

namespace tavrin::nameOrder {

bool before(const QString& a, const QString& b);

} // namespace tavrin::nameOrder
