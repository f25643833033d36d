#pragma once

// One argument of an IMAP command, in the form it is to be sent.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::mail {

struct ImapArg {
    enum class Kind {
        Atom, // sent bare; must be a valid atom
        Text, // sent quoted, or as a literal when it holds anything but printable ASCII
        Literal, // sent as a literal with its byte count
        List, // sent in parentheses
        FetchItem, // a FETCH data item, sent bare; printable ASCII
    };

    Kind kind = Kind::Atom;
    QString text; // Atom, Text, FetchItem
    QByteArray bytes; // Literal
    std::vector<ImapArg> list; // List

    static ImapArg atom(QString value) { return {Kind::Atom, std::move(value), {}, {}}; }
    static ImapArg string(QString value) { return {Kind::Text, std::move(value), {}, {}}; }
    static ImapArg literal(QByteArray value) { return {Kind::Literal, {}, std::move(value), {}}; }
    static ImapArg makeList(std::vector<ImapArg> values) { return {Kind::List, {}, {}, std::move(values)}; }
    static ImapArg fetchItem(QString value) { return {Kind::FetchItem, std::move(value), {}, {}}; }

    // An atom, text or fetch item.
    bool isPlain() const { return kind == Kind::Atom || kind == Kind::Text || kind == Kind::FetchItem; }
    // The text of a plain argument.
    std::optional<QString> plainText() const { return isPlain() ? std::optional<QString>(text) : std::nullopt; }

    bool operator==(const ImapArg& other) const = default;
};

} // namespace tavrin::mail
