#pragma once

// Destructive and seeding automation actions run only in the test bundle: a build whose bundle
// identifier ends with ".rovivotest".

#include <QString>

namespace tavrin::TestBundle {

inline const QString suffix = QStringLiteral(".rovivotest");

bool isTestBundle();
// The refusal most guarded actions answer with.
QString refusal(const QString& action);

} // namespace tavrin::TestBundle
