#pragma once

// The status line at the end of a fast pass. Failures are named rather than counted alone, so
// that the user sees what to mend: "❌ 1 error: atlas: …", "❌ 3 errors, the first: atlas: …"
// and after some ratings "✅ 2/3 rated, 1 gem ✨ · ⚠️ 1 error: atlas: …".

#include <QString>
#include <QStringList>

namespace tavrin {

// `problems` holds one phrase per failed project, in the order they failed.
QString fastPassSummary(qint64 rated, qint64 total, qint64 gems, const QStringList& problems);

} // namespace tavrin
