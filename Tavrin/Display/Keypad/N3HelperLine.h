#pragma once

// One line the keypad helper wrote on its standard output, read: "connected", "rendered",
// "error" with its message, or "input" with kind, index and gesture. Anything else (no JSON
// object, no string "type", another type, an input lacking a field or with a field of the
// wrong type) is no line at all and is dropped.

#include <QByteArray>
#include <QString>

#include <optional>

namespace tavrin {

struct N3HelperLine {
    enum class Type { connected, rendered, error, input };
    Type type = Type::connected;
    // "error": what the helper said went wrong (may be empty).
    QString message;
    // "input"
    QString kind;
    int index = 0;
    QString gesture;

    // `line` without its line feed. Bytes that are not UTF-8 fail the JSON parse.
    static std::optional<N3HelperLine> parse(const QByteArray& line);
};

} // namespace tavrin
