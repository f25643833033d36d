#pragma once

// How a field shows that what it holds did not reach its file: a red frame and a tooltip with
// the reason, until the next edit or save.

class QLineEdit;
class QString;

namespace tavrin::UnsavedField {

void mark(QLineEdit& field, bool unsaved, const QString& why);

} // namespace tavrin::UnsavedField
