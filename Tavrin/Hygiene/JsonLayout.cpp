/*
 * Reads JSON by recursive descent into one flat vector of nodes that refer to each other by index.
 * read() settles the encoding first, then value() takes a node for each value and body() picks the
 * reader by its first byte; members() and items() call value() again one level deeper. They all
 * share one Cursor, whose position tells each reader where the one before it stopped. A fault
 * travels up as false or -1, and its text stays in the cursor until read() hands it out.
 */
#include "Tavrin/Hygiene/JsonLayout.h"

#include <QStringDecoder>

#include <charconv>

namespace tavrin {

namespace {

using Node = JsonLayout::Node;
using Kind = JsonLayout::Kind;

// Where the reading stands; `problem` is set at the first fault and ends the reading.
struct Cursor {
    QByteArrayView bytes;
    qsizetype at = 0;
    std::vector<Node>& nodes;
    QString problem;

    bool failed() const { return !problem.isEmpty(); }
    bool atEnd() const { return at >= bytes.size(); }
    // Gives '\0' at the end, so callers can compare without asking atEnd() first. A zero byte in
    // the text looks the same, so code that must tell the two apart asks atEnd().
    char peek() const { return atEnd() ? '\0' : bytes[at]; }
    // Records the first fault; a comment is named as such, being what people most often add.
    bool fail(const QString& what)
    {
        if (problem.isEmpty()) {
            const bool comment = peek() == '/' && at + 1 < bytes.size()
                && (bytes[at + 1] == '/' || bytes[at + 1] == '*');
            // Positions in messages count from one and include a byte-order mark: the first byte
            // after a mark is byte 4.
            problem = (comment ? QStringLiteral("a comment, which JSON does not allow,") : what)
                + QStringLiteral(" at byte %1").arg(at + 1);
        }
        // The result is false in every case, so that a reader can record its fault and return in
        // one statement.
        return false;
    }
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

void skipSpace(Cursor& c)
{
    while (!c.atEnd() && (c.peek() == ' ' || c.peek() == '\t' || c.peek() == '\n' || c.peek() == '\r'))
        ++c.at;
}

bool expect(Cursor& c, char wanted)
{
    skipSpace(c);
    if (c.peek() != wanted)
        return c.fail(c.atEnd() ? QStringLiteral("the text ends") : QStringLiteral("“%1” expected").arg(QChar(wanted)));
    ++c.at;
    return true;
}

// The four hex digits after "\u"; -1 when they are not there.
int unicodeEscape(Cursor& c)
{
    if (c.at + 4 > c.bytes.size())
        return -1;
    const char* first = c.bytes.data() + c.at;
    unsigned value = 0;
    // from_chars stops at the first character that is no hex digit, so the end pointer is compared
    // too: "12G4" reads two digits and is refused.
    const std::from_chars_result read = std::from_chars(first, first + 4, value, 16);
    if (read.ec != std::errc() || read.ptr != first + 4)
        return -1;
    c.at += 4;
    return int(value);
}

bool escape(Cursor& c, QString& text)
{
    const char kind = c.peek();
    // At the end of the text this steps one past it; the default case steps back, so the position
    // stays in range and the fault is named where the escape's letter belongs.
    ++c.at;
    switch (kind) {
    case '"':
    case '\\':
    case '/':
        text.append(QChar(kind));
        return true;
    case 'b':
        text.append(u'\b');
        return true;
    case 'f':
        text.append(u'\f');
        return true;
    case 'n':
        text.append(u'\n');
        return true;
    case 'r':
        text.append(u'\r');
        return true;
    case 't':
        text.append(u'\t');
        return true;
    case 'u': {
        const int unit = unicodeEscape(c);
        if (unit < 0)
            return c.fail(QStringLiteral("a \\u escape without four hex digits"));
        // Each escape adds one UTF-16 unit. A character beyond U+FFFF is written as two escapes,
        // and its surrogates join in the text as the second is appended.
        text.append(QChar(char16_t(unit)));
        return true;
    }
    default:
        --c.at;
        return c.fail(QStringLiteral("an unknown escape"));
    }
}

// A run of a string's bytes as text: a U+FEFF at its start is a character of the string, which
// QString::fromUtf8 would drop as a byte-order mark.
QString textOf(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// A string from its opening quote; its value in `text`. The whole text is valid UTF-8 already.
bool string(Cursor& c, QString& text)
{
    if (!expect(c, '"'))
        return false;
    // Plain bytes are gathered and decoded run by run. In "ab\ncd" the run "ab" is appended, then
    // the line feed, and a new run starts at "c". Runs end only at a quote or a backslash, which
    // are ASCII, so no multi-byte character is cut in two.
    qsizetype run = c.at;
    while (true) {
        if (c.atEnd())
            return c.fail(QStringLiteral("a string is not closed"));
        // Where char is signed, bytes from 0x80 up would be negative and be taken for control
        // characters below.
        const auto byte = static_cast<unsigned char>(c.peek());
        if (byte == '"' || byte == '\\') {
            text.append(textOf(c.bytes.sliced(run, c.at - run)));
            ++c.at;
            if (byte == '"')
                return true;
            if (!escape(c, text))
                return false;
            run = c.at;
        } else if (byte < 0x20) {
            return c.fail(QStringLiteral("a control character inside a string"));
        } else {
            ++c.at;
        }
    }
}

void digits(Cursor& c)
{
    while (isDigit(c.peek()))
        ++c.at;
}

bool number(Cursor& c)
{
    if (c.peek() == '-')
        ++c.at;
    // A leading zero stands alone: of "01" only the "0" is read, and the caller then faults on the
    // "1".
    if (c.peek() == '0')
        ++c.at;
    else if (isDigit(c.peek()))
        digits(c);
    else
        return c.fail(QStringLiteral("a number without digits"));
    if (c.peek() == '.') {
        ++c.at;
        if (!isDigit(c.peek()))
            return c.fail(QStringLiteral("a number without digits after its point"));
        digits(c);
    }
    if (c.peek() == 'e' || c.peek() == 'E') {
        ++c.at;
        if (c.peek() == '+' || c.peek() == '-')
            ++c.at;
        if (!isDigit(c.peek()))
            return c.fail(QStringLiteral("a number without digits in its exponent"));
        digits(c);
    }
    return true;
}

bool literal(Cursor& c)
{
    for (const char* word : {"true", "false", "null"}) {
        // Only the beginning is compared; letters following the word are left for the caller,
        // which finds no comma, bracket or end there.
        if (c.bytes.sliced(c.at).startsWith(QByteArrayView(word))) {
            c.at += qsizetype(qstrlen(word));
            return true;
        }
    }
    return c.fail(QStringLiteral("no JSON value (a comment or a stray character?)"));
}

int value(Cursor& c, int depth);

// The members of an object after its "{", up to and with its "}".
bool members(Cursor& c, int index, int depth)
{
    skipSpace(c);
    if (c.peek() == '}') {
        ++c.at;
        return true;
    }
    while (true) {
        // The space must be skipped before keyBegin is taken. string() would skip it as well, but
        // keyBegin would then point at the blank and not at the quote.
        skipSpace(c);
        // An empty object has returned above, so a brace here follows a comma: {"a":1,} fails at
        // byte 8.
        if (c.peek() == '}' && !c.nodes[std::size_t(index)].members.empty())
            return c.fail(QStringLiteral("a comma before “}”"));
        JsonLayout::Member member;
        member.keyBegin = c.at;
        if (!string(c, member.key))
            return false;
        member.keyEnd = c.at;
        if (!expect(c, ':'))
            return false;
        member.value = value(c, depth + 1);
        if (member.value < 0)
            return false;
        // The object is looked up by index again, because value() may have grown the vector and
        // moved its nodes; a reference kept across that call would dangle.
        c.nodes[std::size_t(index)].members.push_back(std::move(member));
        skipSpace(c);
        if (c.peek() == '}') {
            ++c.at;
            return true;
        }
        if (!expect(c, ','))
            return false;
    }
}

// The items of an array after its "[", up to and with its "]".
bool items(Cursor& c, int index, int depth)
{
    skipSpace(c);
    if (c.peek() == ']') {
        ++c.at;
        return true;
    }
    while (true) {
        skipSpace(c);
        if (c.peek() == ']' && !c.nodes[std::size_t(index)].items.empty())
            return c.fail(QStringLiteral("a comma before “]”"));
        const int item = value(c, depth + 1);
        if (item < 0)
            return false;
        c.nodes[std::size_t(index)].items.push_back(item);
        skipSpace(c);
        if (c.peek() == ']') {
            ++c.at;
            return true;
        }
        if (!expect(c, ','))
            return false;
    }
}

bool body(Cursor& c, int index, int depth)
{
    switch (c.peek()) {
    case '{':
        ++c.at;
        c.nodes[std::size_t(index)].kind = Kind::object;
        return members(c, index, depth);
    case '[':
        ++c.at;
        c.nodes[std::size_t(index)].kind = Kind::array;
        return items(c, index, depth);
    case '"': {
        c.nodes[std::size_t(index)].kind = Kind::string;
        QString text;
        const bool read = string(c, text);
        c.nodes[std::size_t(index)].text = std::move(text);
        return read;
    }
    default:
        if (c.peek() == '-' || isDigit(c.peek())) {
            c.nodes[std::size_t(index)].kind = Kind::number;
            return number(c);
        }
        return literal(c);
    }
}

// One value after any white space; its index in the nodes, or -1.
int value(Cursor& c, int depth)
{
    // The root has depth 0, so 257 arrays inside one another are read and the 258th is refused.
    if (depth > JsonLayout::deepest) {
        c.fail(QStringLiteral("values nested too deep"));
        return -1;
    }
    skipSpace(c);
    if (c.atEnd()) {
        c.fail(QStringLiteral("the text ends"));
        return -1;
    }
    // The node is appended before its children are read, which puts the root at index 0 and
    // parents ahead of their contents: in [1,{"a":2}] the array is 0, the 1 is 1, the object 2 and
    // the 2 is 3.
    const int index = int(c.nodes.size());
    c.nodes.push_back({});
    c.nodes.back().begin = c.at;
    if (!body(c, index, depth))
        return -1;
    c.nodes[std::size_t(index)].end = c.at;
    return index;
}

} // namespace

std::optional<JsonLayout> JsonLayout::read(QByteArrayView bytes, QString* problem)
{
    JsonLayout layout;
    Cursor c{bytes, 0, layout.m_nodes, {}};
    // Checked before anything is read, since the string decoding relies on it. This fault concerns
    // the whole text and carries no position.
    if (!bytes.isValidUtf8())
        c.problem = QStringLiteral("not UTF-8 text");
    else if (bytes.startsWith("\xEF\xBB\xBF"))
        c.at = 3;
    // Success means at least one node exists, which root() needs; empty text fails in value().
    if (!c.failed() && value(c, 0) >= 0) {
        skipSpace(c);
        if (!c.atEnd())
            c.fail(QStringLiteral("more after the value"));
    }
    if (c.failed()) {
        if (problem)
            *problem = c.problem;
        return std::nullopt;
    }
    // Nodes hold offsets and decoded copies, no pointers into the bytes, so the layout may outlive
    // them.
    return layout;
}

const JsonLayout::Node* JsonLayout::member(const Node& object, QStringView key) const
{
    for (auto it = object.members.rbegin(); it != object.members.rend(); ++it) {
        if (it->key == key)
            return &node(it->value);
    }
    return nullptr;
}

} // namespace tavrin
