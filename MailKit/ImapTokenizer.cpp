/*
 * Reads a line from left to right with one shared position and builds nested lists by recursion.
 * values() looks at the next character and hands over to quoted(), literal() or atom(), which
 * start on the token's first character and leave the position just past its last. The line is held
 * by reference and has to outlive the tokenizer.
 */
#include "MailKit/ImapTokenizer.h"

#include "MailKit/ImapAssembler.h"
#include "MailKit/ImapError.h"

namespace tavrin::mail {

namespace {

constexpr int kMaxDepth = 63;
constexpr int kMaxLiteralDigits = ImapAssembler::kMaxLiteralDigits;

bool endsAtom(char c)
{
    return c == ' ' || c == '\r' || c == '\n' || c == '(' || c == ')';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

ImapTokenizer::ImapTokenizer(const QByteArray& line, qsizetype start) : m_line(line), m_position(start)
{
}

// Ends at the closing parenthesis inside a list and at the end of the line outside one; the
// opposite case in each is malformed.
std::vector<ImapValue> ImapTokenizer::values(bool inList, int depth)
{
    if (depth > kMaxDepth)
        throw ImapError::malformed();
    std::vector<ImapValue> collected;
    const qsizetype size = m_line.size();
    while (true) {
        while (m_position < size
               && (m_line[m_position] == ' ' || m_line[m_position] == '\r' || m_line[m_position] == '\n'))
            ++m_position;
        if (m_position >= size) {
            if (inList)
                throw ImapError::malformed();
            return collected;
        }
        const char c = m_line[m_position];
        if (c == '"') {
            collected.push_back(quoted());
        } else if (c == '(') {
            ++m_position;
            collected.push_back(ImapValue::makeList(values(true, depth + 1)));
        } else if (c == ')') {
            if (!inList)
                throw ImapError::malformed();
            ++m_position;
            return collected;
        } else if (c == '{') {
            collected.push_back(literal());
        } else {
            collected.push_back(atom());
        }
    }
}

ImapValue ImapTokenizer::quoted()
{
    // Copied a run at a time: only a backslash interrupts a run.
    QByteArray bytes;
    const char* data = m_line.constData();
    const qsizetype size = m_line.size();
    qsizetype runStart = m_position + 1; // after the opening quote
    for (qsizetype at = runStart; at < size; ++at) {
        if (data[at] == '"') {
            if (bytes.isNull())
                bytes = QByteArray(data + runStart, at - runStart); // no escape: one copy
            else
                bytes.append(data + runStart, at - runStart);
            m_position = at + 1;
            return ImapValue::makeString(bytes);
        }
        if (data[at] == '\\') {
            if (at + 1 >= size)
                break;
            bytes.append(data + runStart, at - runStart);
            // The loop's own step then passes the escaped character without testing it, so in
            // "a\"b" the inner quote does not end the string.
            runStart = ++at; // the escaped character starts the next run
        }
    }
    throw ImapError::malformed();
}

ImapValue ImapTokenizer::literal()
{
    const qsizetype size = m_line.size();
    qsizetype at = m_position + 1; // after "{"
    qint64 count = 0;
    int digits = 0;
    while (at < size && isDigit(m_line[at]) && digits < kMaxLiteralDigits + 1) {
        count = count * 10 + (m_line[at] - '0');
        ++digits;
        ++at;
    }
    if (digits < 1 || digits > kMaxLiteralDigits)
        throw ImapError::malformed();
    if (at + 2 >= size || m_line[at] != '}' || m_line[at + 1] != '\r' || m_line[at + 2] != '\n')
        throw ImapError::malformed();
    const qsizetype begin = at + 3;
    // Compared by subtraction, so a huge count cannot overflow a sum; after the check above, begin
    // is at most size.
    if (count > size - begin)
        throw ImapError::malformed();
    // The count alone decides where a literal ends, so quotes and parentheses in it stay data.
    // "{5}\r\nhello" read from position 0 has begin 5 and leaves the position at 10.
    m_position = begin + static_cast<qsizetype>(count);
    return ImapValue::makeString(m_line.mid(begin, static_cast<qsizetype>(count)));
}

ImapValue ImapTokenizer::atom()
{
    const qsizetype size = m_line.size();
    const qsizetype begin = m_position;
    while (m_position < size) {
        const char c = m_line[m_position];
        if (c == '[') {
            // A bracket section: spaces and parentheses inside it belong to the atom.
            const qsizetype close = m_line.indexOf(']', m_position + 1);
            // Keeps "BODY[HEADER.FIELDS (FROM TO)]" in one piece; without a closing bracket the
            // atom takes the rest of the line.
            m_position = close < 0 ? size : close + 1;
            continue;
        }
        if (endsAtom(c))
            break;
        ++m_position;
    }
    const QByteArrayView bytes(m_line.constData() + begin, m_position - begin);
    // Only the unquoted word is NIL; a quoted "NIL" goes through quoted() and stays a string.
    if (bytes.compare("NIL", Qt::CaseInsensitive) == 0)
        return ImapValue::makeNone();
    return ImapValue::makeAtom(QString::fromUtf8(bytes));
}

} // namespace tavrin::mail
