#pragma once

// What the status line says when a step on one project threw. A record that could not be
// written names its file, since that is what the user has to mend ("…/atlas/.wibbelt not saved
// (the file is read-only)"), and so does one that could not be read ("…/.wibbelt is not read: it
// is a link to …"); any other failure is the project's name and the first words of the error.

#include <QString>

#include <exception>

namespace tavrin::failureStatus {

// Without the leading mark, which the store's failure report adds (or statusText::failure for a
// part of a longer line).
QString phrase(const QString& projectName, const std::exception& error);

} // namespace tavrin::failureStatus
