/*
 * Reads one line in a single forward pass, with no JSON tree in between. PeekRecord::read() drives
 * a Skim over the line; for each key its callback either takes the value or skips it, and
 * contentOf(), blockOf() and textMembers() do the same further in. Skipping checks the syntax just
 * as reading does, which is why the detail asked for does not change which lines are accepted. An
 * error sets a flag that is never reset, and read() looks at it at the end, so values gathered
 * before it are dropped with the record.
 */
#include "Tavrin/Usage/PeekRecord.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrin {

namespace {

// The words that fill most type members, shared rather than allocated for every line.
const QString* knownWord(QByteArrayView word)
{
    // Both lists must keep the same order: the index found in the bytes picks the string.
    static const QString words[] = {QStringLiteral("user"), QStringLiteral("assistant"), QStringLiteral("text"),
                                    QStringLiteral("tool_use"), QStringLiteral("tool_result")};
    static const QByteArray utf8[] = {"user", "assistant", "text", "tool_use", "tool_result"};
    for (std::size_t i = 0; i < std::size(words); ++i) {
        if (word == utf8[i])
            return &words[i];
    }
    return nullptr;
}

// The value of a hex digit, or -1.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A validating reader over one line that materialises only the strings it is asked for.
class Skim final {
public:
    // Holds only pointers, so the bytes must outlive the reader and the key views it hands out.
    explicit Skim(QByteArrayView line) : m_at(line.data()), m_end(line.data() + line.size()) {}

    bool failed() const { return m_failed; }
    bool atEnd()
    {
        space();
        return m_at == m_end;
    }

    // Calls `member(key)` for each member, the key as UTF-8; `member` must consume the value.
    template <typename Member>
    void object(Member member)
    {
        if (!take('{'))
            return fail();
        if (take('}'))
            return;
        // A comma demands another member: for {"a":1,} the next key is missing and the line fails.
        do {
            // Lives for one round only, and a key with an escape points into it, so `member` must
            // not keep the view.
            QByteArray decoded;
            const std::optional<QByteArrayView> key = keyOf(decoded);
            if (!key || !take(':'))
                return fail();
            member(*key);
            if (m_failed)
                return;
        } while (take(','));
        if (!take('}'))
            fail();
    }

    // Calls `element()` for each element; `element` must consume the value.
    template <typename Element>
    void array(Element element)
    {
        if (!take('['))
            return fail();
        if (take(']'))
            return;
        do {
            element();
            if (m_failed)
                return;
        } while (take(','));
        if (!take(']'))
            fail();
    }

    // Skips blanks first, so m_at then stands on the character returned; word(), number() and
    // skipString() rely on that. The end reads as '\0', which starts no value.
    char peek()
    {
        space();
        return m_at == m_end ? '\0' : *m_at;
    }

    // A key as it stands in the line, which needs no copy unless it holds an escape.
    std::optional<QByteArrayView> keyOf(QByteArray& decoded)
    {
        if (peek() != '"') {
            fail();
            return std::nullopt;
        }
        const char* start = m_at + 1;
        const char* stop = nextSpecial(start, m_end);
        if (stop != m_end && *stop == '"') {
            m_at = stop + 1;
            return QByteArrayView(start, stop - start);
        }
        const std::optional<QString> text = string();
        if (!text)
            return std::nullopt;
        decoded = text->toUtf8();
        return QByteArrayView(decoded);
    }

    std::optional<QString> string()
    {
        if (!take('"')) {
            fail();
            return std::nullopt;
        }
        const char* stop = nextSpecial(m_at, m_end);
        // A quote as the first special character means no escapes, so the raw bytes can be
        // compared. Without a match m_at has not moved, and stringBody() reads from the same
        // place.
        if (stop != m_end && *stop == '"') {
            if (const QString* known = knownWord(QByteArrayView(m_at, stop - m_at))) {
                m_at = stop + 1;
                return *known;
            }
        }
        QString text;
        if (!stringBody(&text))
            return std::nullopt;
        return text;
    }

    // A string's value, or absent (and the value skipped) when the value is of another kind.
    std::optional<QString> stringOrSkip()
    {
        if (peek() == '"')
            return string();
        skip();
        return std::nullopt;
    }

    // Moves past one value of any kind, checking it on the way; containers come back here for what
    // they hold.
    void skip()
    {
        switch (peek()) {
        case '{':
            return object([this](QByteArrayView) { skip(); });
        case '[':
            return array([this] { skip(); });
        case '"':
            return skipString();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        // Also gets the end of the line and stray characters, which fail there for want of a
        // digit.
        default:
            return number();
        }
    }

    bool literalTrue()
    {
        if (peek() != 't') {
            skip();
            return false;
        }
        word("true");
        return !m_failed;
    }

private:
    void fail() { m_failed = true; }

    void space()
    {
        while (m_at != m_end && (*m_at == ' ' || *m_at == '\t' || *m_at == '\n' || *m_at == '\r'))
            ++m_at;
    }

    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_at;
        return true;
    }

    void word(const char* literal)
    {
        const std::size_t length = std::strlen(literal);
        // The length is tested first so the comparison stays inside the line. What follows the
        // word is left to the caller: in truex the x is neither a comma nor a closing bracket.
        if (std::size_t(m_end - m_at) < length || std::memcmp(m_at, literal, length) != 0)
            return fail();
        m_at += length;
    }

    // Checks the string without decoding it: tool results are long and full of escapes.
    void skipString()
    {
        ++m_at; // the opening quote
        stringBody(nullptr);
    }

    // From after a string's opening quote: moves past its closing quote, decoding the string into
    // `text` unless that is null.
    bool stringBody(QString* text)
    {
        // Start of the bytes not yet decoded. For a\nb the run a is added, then the line feed by
        // escape(), and the run starts again at b.
        const char* run = m_at;
        while (m_at != m_end) {
            m_at = nextSpecial(m_at, m_end);
            // The end here means there was no closing quote; JSON allows no bare control character
            // in a string either.
            if (m_at == m_end || static_cast<unsigned char>(*m_at) < 0x20)
                break;
            // A run ends at an ASCII byte, so no multi-byte UTF-8 character is cut in two.
            if (text)
                *text += QString::fromUtf8(run, m_at - run);
            if (*m_at == '"') {
                ++m_at;
                return true;
            }
            if (!escape(text))
                break;
            run = m_at;
        }
        fail();
        return false;
    }

    // The first quote, backslash or control character from `at` on, or `end`. Sixteen or eight
    // bytes at a time: the text of a tool result is most of a transcript, and it is passed over
    // here.
    static const char* nextSpecial(const char* at, const char* end)
    {
#if defined(__SSE2__)
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i backslash = _mm_set1_epi8('\\');
        const __m128i lastControl = _mm_set1_epi8(0x1f);
        while (end - at >= 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            // The smaller of a byte and 0x1f equals the byte only up to 0x1f: a tab (0x09)
            // matches, A (0x41) does not. The minimum is unsigned, so bytes from 0x80 on are not
            // taken for control characters.
            const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes);
            const __m128i special = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)), control);
            // Bit i stands for byte i, so the lowest set bit is the first hit: a mask of 0b1000
            // gives at + 3.
            if (const int found = _mm_movemask_epi8(special))
                return at + __builtin_ctz(unsigned(found));
            at += 16;
        }
#else
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 highs = 0x8080808080808080ULL;
        const auto hasZero = [](quint64 word) { return (word - ones) & ~word & highs; };
        while (end - at >= 8) {
            quint64 word;
            std::memcpy(&word, at, 8);
            // The subtraction sets the high bit of such a byte, and ~word leaves out bytes from
            // 0x80 on. A borrow may also mark the byte above, but only when a real hit lies below
            // it, so the test for the word as a whole holds.
            const quint64 control = (word - ones * 0x20) & ~word & highs; // a byte below 0x20
            // XOR turns a matching byte into zero. This only tells that the word holds a hit; the
            // loop below finds where.
            if (control | hasZero(word ^ (ones * '"')) | hasZero(word ^ (ones * '\\')))
                break;
            at += 8;
        }
#endif
        while (at != end && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20)
            ++at;
        return at;
    }

    // At a backslash: moves past the escape and appends the escaped character to `text` unless
    // that is null (the escape is then only checked).
    bool escape(QString* text)
    {
        ++m_at;
        if (m_at == m_end)
            return false;
        const char c = *m_at++;
        QChar escaped;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            escaped = QChar(c);
            break;
        case 'b':
            escaped = QChar(u'\b');
            break;
        case 'f':
            escaped = QChar(u'\f');
            break;
        case 'n':
            escaped = QChar(u'\n');
            break;
        case 'r':
            escaped = QChar(u'\r');
            break;
        case 't':
            escaped = QChar(u'\t');
            break;
        case 'u':
            // One UTF-16 unit for each escape: a character beyond U+FFFF comes as two escapes,
            // whose units are added in turn.
            if (!unicode(escaped))
                return false;
            break;
        default:
            return false;
        }
        if (text)
            *text += escaped;
        return true;
    }

    bool unicode(QChar& unit)
    {
        if (m_end - m_at < 4)
            return false;
        // Exactly four hex digits: the number parser would also take blanks and a sign.
        ushort value = 0;
        for (const char* digit = m_at; digit != m_at + 4; ++digit) {
            const int nibble = hexValue(*digit);
            if (nibble < 0)
                return false;
            value = ushort(value << 4 | nibble);
        }
        m_at += 4;
        unit = QChar(value);
        return true;
    }

    void number()
    {
        const char* start = m_at;
        if (m_at != m_end && *m_at == '-')
            ++m_at;
        const char* digits = m_at;
        while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
            ++m_at;
        // Needs a digit and allows no leading zero: 0 and -0.5 pass, 01 and a lone minus fail.
        if (m_at == digits || (*digits == '0' && m_at - digits > 1))
            return fail();
        if (m_at != m_end && *m_at == '.') {
            const char* fraction = ++m_at;
            while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
            if (m_at == fraction)
                return fail();
        }
        if (m_at != m_end && (*m_at == 'e' || *m_at == 'E')) {
            ++m_at;
            if (m_at != m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            const char* exponent = m_at;
            while (m_at != m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
            if (m_at == exponent)
                return fail();
        }
        if (m_at == start)
            fail();
    }

    const char* m_at;
    const char* m_end;
    bool m_failed = false;
};

// Keeps the members whose value is a text; a number, list or object is checked and left out. For a
// repeated key the later text replaces the earlier.
QJsonObject textMembers(Skim& skim)
{
    QJsonObject members;
    skim.object([&](QByteArrayView key) {
        if (std::optional<QString> value = skim.stringOrSkip())
            members.insert(QString::fromUtf8(key), *value);
    });
    return members;
}

PeekRecord::Block blockOf(Skim& skim, PeekRecord::Detail detail)
{
    const bool full = detail == PeekRecord::Detail::full;
    PeekRecord::Block block;
    // The order of the tests matters: type, id and tool_use_id are taken with either detail, and
    // what comes after the test of `full` is for full detail only. An input that is no object is
    // just skipped.
    skim.object([&](QByteArrayView key) {
        if (key == QByteArrayView("type"))
            block.type = skim.stringOrSkip();
        else if (key == QByteArrayView("id"))
            block.id = skim.stringOrSkip();
        else if (key == QByteArrayView("tool_use_id"))
            block.toolUseId = skim.stringOrSkip();
        else if (!full)
            skim.skip();
        else if (key == QByteArrayView("text"))
            block.text = skim.stringOrSkip();
        else if (key == QByteArrayView("name"))
            block.name = skim.stringOrSkip();
        else if (key == QByteArrayView("input") && skim.peek() == '{')
            block.input = textMembers(skim);
        else
            skim.skip();
    });
    return block;
}

void contentOf(Skim& skim, PeekRecord& record, PeekRecord::Detail detail)
{
    const char first = skim.peek();
    // A repeated content key must not add to the blocks of the earlier one.
    record.blocks.clear();
    if (first == '"') {
        // With toolIds the kind is recorded, but the text itself is not.
        record.content = PeekRecord::Content::Text;
        if (detail == PeekRecord::Detail::full)
            record.text = skim.string().value_or(QString());
        else
            skim.skip();
        return;
    }
    if (first != '[') {
        record.content = PeekRecord::Content::Other;
        skim.skip();
        return;
    }
    bool objectsOnly = true;
    skim.array([&] {
        if (skim.peek() == '{') {
            record.blocks.push_back(blockOf(skim, detail));
        } else {
            objectsOnly = false;
            skim.skip();
        }
    });
    // An empty array counts as Blocks with none in it; one element that is no object, as in [{},
    // 1], makes the whole content Other without blocks.
    record.content = objectsOnly ? PeekRecord::Content::Blocks : PeekRecord::Content::Other;
    if (!objectsOnly)
        record.blocks.clear();
}

} // namespace

std::optional<PeekRecord> PeekRecord::read(QByteArrayView line, Detail detail)
{
    Skim skim(line);
    if (skim.peek() != '{')
        return std::nullopt;
    PeekRecord record;
    skim.object([&](QByteArrayView key) {
        if (key == QByteArrayView("type")) {
            record.type = skim.stringOrSkip();
        } else if (key == QByteArrayView("timestamp") && detail == Detail::full) {
            record.timestamp = skim.stringOrSkip();
        } else if (key == QByteArrayView("isSidechain")) {
            record.sidechain = skim.literalTrue();
        } else if (key == QByteArrayView("message") && skim.peek() == '{') {
            record.message = true;
            record.content = Content::Missing;
            record.blocks.clear();
            skim.object([&](QByteArrayView inner) {
                if (inner == QByteArrayView("content"))
                    contentOf(skim, record, detail);
                else
                    skim.skip();
            });
        } else if (key == QByteArrayView("message")) {
            record.message = false;
            skim.skip();
        } else {
            skim.skip();
        }
    });
    // Anything but blanks after the closing brace, such as a second object, also rejects the line.
    if (skim.failed() || !skim.atEnd())
        return std::nullopt;
    return record;
}

} // namespace tavrin
