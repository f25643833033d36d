#pragma once

// The standard types that the data tables of many test files hold, declared once for every test
// file (through TestRegistry.h): a file of a unity batch that used one undeclared before another
// declared it would not compile.

#include <QByteArray>
#include <QMetaType>
#include <QString>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<bool>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)
