/*
 * Turns exceptions into a type name and a message, by way of the C++ ABI's demangler.
 */
#include "HarniskRunApp/ReportedError.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tavrin::runapp {

QString demangled(const char* mangledName)
{
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free, not delete.
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && readable ? readable.get() : mangledName);
}

QString withoutNamespaces(const QString& typeName)
{
    // The search for "::" stops at the first "<", so "std::vector<a::B>" becomes "vector<a::B>"
    // rather than "B>".
    const qsizetype templateStart = typeName.indexOf(QLatin1Char('<'));
    const QString head = templateStart < 0 ? typeName : typeName.left(templateStart);
    const qsizetype lastQualifier = head.lastIndexOf(QStringLiteral("::"));
    return lastQualifier < 0 ? typeName : typeName.mid(lastQualifier + 2);
}

ReportedError ReportedError::from(const std::exception& error)
{
    return {withoutNamespaces(demangled(typeid(error).name())), QString::fromUtf8(error.what())};
}

ReportedError ReportedError::fromCurrentException()
{
    try {
        // Rethrows to sort the exception by type; outside a catch block this would terminate the
        // program. For example, throw 42 ends in the last handler as type "int".
        throw;
    } catch (const std::exception& error) {
        return from(error);
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        return {type ? withoutNamespaces(demangled(type->name())) : QStringLiteral("UnknownException"),
                QStringLiteral("Unknown error")};
    }
}

} // namespace tavrin::runapp
