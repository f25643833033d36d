#pragma once

// The to-do file's JSON form, written straight from the records: a list of objects whose members
// are texts, two-space indentation, a blank on each side of the colon that parts a key from its
// value, every "/" inside a text written as "\/", and the rest escaped as Qt's JSON writer escapes
// it (UTF-8 as it is, control characters and unpaired surrogates as \u escapes), so the bytes are
// those the files already hold. No document is built on the way: the file is saved on every change.
// The caller hands each object's members in the order of their keys.

#include <QByteArray>
#include <QStringView>

#include <string_view>

namespace tavrin::json {

class SpacedJsonWriter final {
public:
    // `objects`: about how many the list will hold, to size the buffer once.
    explicit SpacedJsonWriter(qsizetype objects = 0);

    void beginObject();
    // `key` is ASCII that needs no escape.
    void member(std::string_view key, QStringView text);
    void endObject();
    // The whole list, closed; the writer is spent.
    QByteArray finish();

private:
    // Room for `bytes` more at the write position.
    char* reserve(qsizetype bytes);
    void writeText(QStringView text);

    QByteArray m_out;
    qsizetype m_used = 0;
    bool m_firstObject = true;
    bool m_firstMember = true;
};

} // namespace tavrin::json
