/*
 * Keeps the description as the exception's text and the code beside it.
 */
#include "Tavrin/Phone/RecordStoreError.h"

namespace tavrin {

RecordStoreError::RecordStoreError(Code code, const QString& description)
    : std::runtime_error(description.toStdString()), m_code(code)
{
}

} // namespace tavrin
