/*
 * Rethrows the held exception to learn its type, since an exception_ptr cannot be inspected in
 * place.
 */
#include "QuillonKit/ErrorText.h"

namespace tavrin::quillon {

QString errorText(const std::exception_ptr& error)
{
    // `error` must hold an exception: rethrowing a null pointer is undefined.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& thrown) {
        return QString::fromUtf8(thrown.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace tavrin::quillon
