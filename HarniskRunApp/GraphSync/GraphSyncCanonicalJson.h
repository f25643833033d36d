#pragma once

// The one text form of a graph sync JSON value that payload and state digests hash byte for
// byte: no whitespace, object keys by the Unicode scalars of their NFC form, texts escaped only
// where JSON needs it (plus U+2028 and U+2029), numbers as ECMAScript's Number-to-String
// writes them, NaN and the infinities as null.

#include "HarniskRunApp/GraphSync/GraphSyncJsonValue.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <string>

namespace tavrin::runapp {

class GraphSyncCanonicalJson final {
public:
    GraphSyncCanonicalJson() = delete;

    static QByteArray stringify(const GraphSyncJsonValue& value);
    // Throws GraphSyncJsonError as GraphSyncJsonValue::fromVariant does.
    static QByteArray stringify(const QVariant& tree);

    // A quoted and escaped string literal of the UTF-8 text `utf8`.
    static void appendStringLiteral(std::string& out, const QByteArray& utf8);
    // The number text of a finite double; "null" for NaN and the infinities.
    static void appendNumber(std::string& out, double value);
    static QByteArray numberText(double value);

private:
    static void append(std::string& out, const GraphSyncJsonValue& value);
};

} // namespace tavrin::runapp
