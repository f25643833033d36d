#pragma once

// A strict reading of JSON text (no comments, no trailing commas, valid UTF-8, an optional
// byte-order mark) that keeps where each value lies in the bytes, so that a file can be changed
// by editing one part of its text and every other byte stays as its author wrote it.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace tavrin {

class JsonLayout {
public:
    enum class Kind { object, array, string, number, literal };

    struct Member {
        QString key;
        qsizetype keyBegin = 0; // the key's opening quote
        qsizetype keyEnd = 0; // one past its closing quote
        int value = 0; // index of the member's value in nodes()
    };

    struct Node {
        Kind kind = Kind::literal;
        qsizetype begin = 0; // first byte of the value
        qsizetype end = 0; // one past its last byte
        QString text; // a string's value, escapes decoded
        std::vector<Member> members; // an object's, in the order written, duplicates kept
        std::vector<int> items; // an array's, as indexes into nodes()
    };

    // Values nested deeper than this are refused: the reading recurses.
    static constexpr int deepest = 256;

    // The layout of `bytes`; none, with where and why in `problem`, when they are not one JSON value.
    static std::optional<JsonLayout> read(QByteArrayView bytes, QString* problem = nullptr);

    const Node& root() const { return m_nodes.front(); }
    const Node& node(int index) const { return m_nodes.at(std::size_t(index)); }
    // The member named `key`, the last one when it is written twice, as JSON readers take it.
    const Node* member(const Node& object, QStringView key) const;

private:
    std::vector<Node> m_nodes; // the root first
};

} // namespace tavrin
