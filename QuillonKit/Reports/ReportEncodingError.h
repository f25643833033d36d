#pragma once

// A report or attachment the kit cannot write as JSON (a number that JSON cannot hold). Such a
// report is refused at once, never sent or queued with the value silently changed.

#include <QString>

#include <stdexcept>

namespace tavrin::quillon {

class ReportEncodingError final : public std::runtime_error {
public:
    explicit ReportEncodingError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

} // namespace tavrin::quillon
