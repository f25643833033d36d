#pragma once

// The text of a caught error: its what(), or "unknown error" for anything not a std::exception.

#include <QString>

#include <exception>

namespace tavrin::quillon {

QString errorText(const std::exception_ptr& error);

} // namespace tavrin::quillon
