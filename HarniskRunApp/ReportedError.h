#pragma once

// An error as the kit sees it: the name of its type and its description. Equal errors give equal
// texts within a run and across runs, which the bucket's hash relies on.

#include <QString>

#include <exception>

namespace tavrin::runapp {

struct ReportedError {
    QString type; // the concrete type's name without its namespaces, "DecodeError"
    QString message;

    // The dynamic type of `error` and its what().
    static ReportedError from(const std::exception& error);
    // The exception being handled, inside a catch block: a std::exception as above, anything
    // else by its type name with the message "Unknown error".
    static ReportedError fromCurrentException();

    bool operator==(const ReportedError& other) const = default;
};

// "tavrin::json::DecodeError" → "DecodeError"; qualifiers inside template arguments stay.
QString withoutNamespaces(const QString& typeName);
// The readable name of a mangled type name; the mangled one when it does not demangle.
QString demangled(const char* mangledName);

} // namespace tavrin::runapp
