/*
 * Rethrows a stored exception so that the catch clauses can sort it by type, whatever its concrete
 * class.
 */
#include "QuillonKit/Wire/HttpStatusCarrier.h"

namespace tavrin::quillon {

std::optional<HttpAnswer> httpAnswerOf(const std::exception_ptr& error)
{
    // Rethrowing a null pointer is undefined behaviour, so it is answered beforehand.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const HttpStatusCarrier& carrier) {
        return HttpAnswer{carrier.httpStatusCode(), carrier.httpBodyText()};
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace tavrin::quillon
