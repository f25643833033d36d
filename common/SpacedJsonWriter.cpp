/*
 * Appends a JSON list piece by piece to one byte buffer whose size is its capacity, while m_used
 * marks where the written part ends. Each step reserves its worst case first, then writes through
 * a bare pointer and moves m_used on. Separators go before an object or member, never after, so
 * the two "first" flags decide on the comma. The calls must nest as beginObject, member,
 * endObject, with finish last; nothing here checks that.
 */
#include "common/SpacedJsonWriter.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace tavrin::json {

namespace {

// The most one UTF-16 unit can take written: "\uXXXX".
constexpr qsizetype widestUnit = 6;
// About what one to-do takes in the file.
constexpr qsizetype bytesPerObject = 256;

char hexDigit(unsigned value)
{
    return char(value < 10 ? '0' + value : 'a' + value - 10);
}

// An ASCII character that goes out as it is.
bool plain(char16_t unit)
{
    return unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\' && unit != u'/';
}

char* escapedAscii(char* write, char16_t unit)
{
    *write++ = '\\';
    switch (unit) {
    case u'"':
    case u'\\':
    case u'/':
        *write++ = char(unit);
        break;
    case u'\b':
        *write++ = 'b';
        break;
    case u'\f':
        *write++ = 'f';
        break;
    case u'\n':
        *write++ = 'n';
        break;
    case u'\r':
        *write++ = 'r';
        break;
    case u'\t':
        *write++ = 't';
        break;
    default:
        *write++ = 'u';
        *write++ = '0';
        *write++ = '0';
        *write++ = hexDigit(unit >> 4);
        *write++ = hexDigit(unit & 0xf);
    }
    return write;
}

char* unicodeEscape(char* write, char16_t unit)
{
    *write++ = '\\';
    *write++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *write++ = hexDigit((unit >> shift) & 0xf);
    return write;
}

} // namespace

// The floor of 64 bytes leaves room for the opening bracket even when `objects` is 0.
SpacedJsonWriter::SpacedJsonWriter(qsizetype objects)
    : m_out(std::max<qsizetype>(64, objects * bytesPerObject), Qt::Uninitialized)
{
    std::memcpy(m_out.data(), "[\n", 2);
    m_used = 2;
}

// The pointer holds only until the next call, since growing may move the buffer. Doubling keeps
// regrowth rare, and a larger request wins: with 64 bytes, 2 of them used, asking for 616 gives
// 618.
char* SpacedJsonWriter::reserve(qsizetype bytes)
{
    if (m_out.size() - m_used < bytes)
        m_out.resize(std::max(m_out.size() * 2, m_used + bytes));
    return m_out.data() + m_used;
}

void SpacedJsonWriter::beginObject()
{
    char* write = reserve(6);
    if (!m_firstObject)
        *write++ = ',', *write++ = '\n';
    std::memcpy(write, "  {\n", 4);
    m_used = write + 4 - m_out.constData();
    m_firstObject = false;
    m_firstMember = true;
}

void SpacedJsonWriter::member(std::string_view key, QStringView text)
{
    // The 16 covers the 13 fixed bytes: comma and newline, indent and quote, the four after the
    // key, and the text's two quotes.
    char* write = reserve(qsizetype(key.size()) + text.size() * widestUnit + 16);
    if (!m_firstMember)
        *write++ = ',', *write++ = '\n';
    std::memcpy(write, "    \"", 5);
    write += 5;
    std::memcpy(write, key.data(), key.size());
    write += key.size();
    std::memcpy(write, "\" : ", 4);
    m_used = write + 4 - m_out.constData();
    writeText(text);
    m_firstMember = false;
}

// Checks no bounds: each unit takes at most the widestUnit bytes that member() reserved, and a
// surrogate pair takes four for its two units.
void SpacedJsonWriter::writeText(QStringView text)
{
    // Room was reserved with the member.
    char* write = m_out.data() + m_used;
    *write++ = '"';
    const char16_t* next = text.utf16();
    const char16_t* const end = next + text.size();
    while (next != end) {
        const char16_t unit = *next++;
        if (plain(unit)) {
            *write++ = char(unit);
        } else if (unit < 0x80) {
            write = escapedAscii(write, unit);
        } else if (unit < 0x800) {
            *write++ = char(0xc0 | (unit >> 6));
            *write++ = char(0x80 | (unit & 0x3f));
        } else if (!QChar::isSurrogate(unit)) {
            *write++ = char(0xe0 | (unit >> 12));
            *write++ = char(0x80 | ((unit >> 6) & 0x3f));
            *write++ = char(0x80 | (unit & 0x3f));
        } else if (QChar::isHighSurrogate(unit) && next != end && QChar::isLowSurrogate(*next)) {
            const char32_t point = QChar::surrogateToUcs4(unit, *next++);
            *write++ = char(0xf0 | (point >> 18));
            *write++ = char(0x80 | ((point >> 12) & 0x3f));
            *write++ = char(0x80 | ((point >> 6) & 0x3f));
            *write++ = char(0x80 | (point & 0x3f));
        } else {
            // Half of a pair alone has no UTF-8 form.
            write = unicodeEscape(write, unit);
        }
    }
    *write++ = '"';
    m_used = write - m_out.constData();
}

void SpacedJsonWriter::endObject()
{
    char* write = reserve(4);
    // The last member left its line open, so a newline comes first; an empty object is still on
    // the fresh line after its brace.
    std::memcpy(write, m_firstMember ? "  }" : "\n  }", m_firstMember ? 3 : 4);
    m_used += m_firstMember ? 3 : 4;
}

QByteArray SpacedJsonWriter::finish()
{
    char* write = reserve(3);
    if (!m_firstObject)
        *write++ = '\n';
    *write++ = ']';
    *write++ = '\n';
    // Cuts off the unwritten tail, which holds uninitialized bytes. A list without objects comes
    // out as "[\n]\n".
    m_out.truncate(write - m_out.constData());
    return std::move(m_out);
}

} // namespace tavrin::json
