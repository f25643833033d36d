#pragma once

// The status line at the end of a fast pass. Failures are named rather than counted alone, so
// that the user sees what to mend: failures "1 error: atlas: …", "3 errors, the first: atlas: …",
// after some ratings the partly failed "✅ 2/3 rated, 1 gem ✨ · ⚠️ 1 error: atlas: …", and the
// success "2/3 rated, 1 gem ✨".

#include "common/StatusEntry.h"

#include <QString>
#include <QStringList>

namespace tavrin {

// `problems` holds one phrase per failed project, in the order they failed.
StatusEntry fastPassSummary(qint64 rated, qint64 total, qint64 gems, const QStringList& problems);

} // namespace tavrin
