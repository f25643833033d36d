#pragma once

// One token of a server response: an atom, a string (quoted or literal), a parenthesised list
// or NIL. Equality is structural.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::mail {

struct ImapValue {
    enum class Kind { Atom, String, List, None };

    Kind kind = Kind::None;
    QString atom; // Kind::Atom
    QByteArray bytes; // Kind::String: the raw bytes, escapes removed
    std::vector<ImapValue> list; // Kind::List

    static ImapValue makeAtom(QString text);
    static ImapValue makeString(QByteArray bytes);
    static ImapValue makeList(std::vector<ImapValue> values);
    static ImapValue makeNone() { return {}; }

    bool isList() const { return kind == Kind::List; }
    bool isNone() const { return kind == Kind::None; }

    // An atom's UTF-8 bytes or a string's bytes; nothing for a list or NIL.
    std::optional<QByteArray> data() const;
    // An atom's text or a string's bytes as text (UTF-8, else Latin-1); nothing for a list or NIL.
    std::optional<QString> text() const;

    bool operator==(const ImapValue& other) const = default;
};

} // namespace tavrin::mail
