#pragma once

// The start-up read of one saved file that falls back to an empty value: a file that exists
// but cannot be read or decoded is copied aside first (NAME.unreadable-…), so that the
// empty value written over it later loses nothing for good.

#include "common/AtomicFile.h"

#include <QString>

#include <exception>
#include <functional>

namespace tavrin::startupLoad {

// Copies the file aside and logs why; the log says so too when no copy could be made.
void setAside(const QString& path, const QString& why);

// `decode` throws (any std::exception) when the bytes do not hold the value.
template <typename T>
T fileOrEmpty(const QString& path, const std::function<T(const QByteArray&)>& decode, T empty)
{
    // A link, a dangling one too, is a file the reader refuses, set aside like one it cannot decode.
    if (!files::standsThere(path))
        return empty;
    const auto bytes = files::readAll(path, files::cap::record, files::Links::refuse);
    if (!bytes) {
        setAside(path, QStringLiteral("cannot be read"));
        return empty;
    }
    try {
        return decode(*bytes);
    } catch (const std::exception& error) {
        setAside(path, QString::fromUtf8(error.what()));
        return empty;
    }
}

} // namespace tavrin::startupLoad
