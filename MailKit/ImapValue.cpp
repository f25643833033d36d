/*
 * Builds values with a kind and the one member that belongs to it, and reads them back as bytes or
 * text. A string's bytes are stored undecoded; decoding happens in text().
 */
#include "MailKit/ImapValue.h"

#include "MailKit/MailTextDecoding.h"

namespace tavrin::mail {

ImapValue ImapValue::makeAtom(QString text)
{
    ImapValue value;
    value.kind = Kind::Atom;
    value.atom = std::move(text);
    return value;
}

ImapValue ImapValue::makeString(QByteArray bytes)
{
    ImapValue value;
    value.kind = Kind::String;
    value.bytes = std::move(bytes);
    return value;
}

ImapValue ImapValue::makeList(std::vector<ImapValue> values)
{
    ImapValue value;
    value.kind = Kind::List;
    value.list = std::move(values);
    return value;
}

std::optional<QByteArray> ImapValue::data() const
{
    switch (kind) {
    case Kind::Atom:
        return atom.toUtf8();
    case Kind::String:
        return bytes;
    case Kind::List:
    case Kind::None:
        break;
    }
    // Lists and NIL end up here, so a caller can tell them from an empty string, which does return
    // a value.
    return std::nullopt;
}

std::optional<QString> ImapValue::text() const
{
    switch (kind) {
    case Kind::Atom:
        return atom;
    case Kind::String:
        return decodeBytes(bytes);
    case Kind::List:
    case Kind::None:
        break;
    }
    return std::nullopt;
}

} // namespace tavrin::mail
