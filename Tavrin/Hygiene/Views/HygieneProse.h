#pragma once

// One paragraph of explanation on the hygiene pages: small, grey, wrapped onto every line it needs.

#include <QString>

namespace tavrin {

class KitLabel;

KitLabel* hygieneProse(const QString& text);

} // namespace tavrin
