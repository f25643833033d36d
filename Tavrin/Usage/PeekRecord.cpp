#include "Tavrin/Usage/PeekRecord.h"

#include <cstring>

namespace tavrin {

namespace {

// A validating reader over one line that materialises only the strings it is asked for.
class Skim final {
public:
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
        do {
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
        QString text;
        const char* run = m_at;
        while (m_at != m_end) {
            const char c = *m_at;
            if (c == '"') {
                text += QString::fromUtf8(run, m_at - run);
                ++m_at;
                return text;
            }
            if (static_cast<unsigned char>(c) < 0x20)
                break;
            if (c != '\\') {
                ++m_at;
                continue;
            }
            text += QString::fromUtf8(run, m_at - run);
            if (!escape(text))
                break;
            run = m_at;
        }
        fail();
        return std::nullopt;
    }

    // A string's value, or absent (and the value skipped) when the value is of another kind.
    std::optional<QString> stringOrSkip()
    {
        if (peek() == '"')
            return string();
        skip();
        return std::nullopt;
    }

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
        if (std::size_t(m_end - m_at) < length || std::memcmp(m_at, literal, length) != 0)
            return fail();
        m_at += length;
    }

    void skipString()
    {
        ++m_at; // the opening quote
        QString ignored;
        while (m_at != m_end) {
            m_at = nextSpecial(m_at, m_end);
            if (m_at == m_end || static_cast<unsigned char>(*m_at) < 0x20)
                break;
            if (*m_at == '"') {
                ++m_at;
                return;
            }
            if (!escape(ignored))
                break;
            ignored.clear();
        }
        fail();
    }

    // The first quote, backslash or control character from `at` on, or `end`. Eight bytes at a
    // time: the text of a tool result is most of a transcript, and it is passed over here.
    static const char* nextSpecial(const char* at, const char* end)
    {
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 highs = 0x8080808080808080ULL;
        const auto hasZero = [](quint64 word) { return (word - ones) & ~word & highs; };
        while (end - at >= 8) {
            quint64 word;
            std::memcpy(&word, at, 8);
            const quint64 control = (word - ones * 0x20) & ~word & highs; // a byte below 0x20
            if (control | hasZero(word ^ (ones * '"')) | hasZero(word ^ (ones * '\\')))
                break;
            at += 8;
        }
        while (at != end && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20)
            ++at;
        return at;
    }

    // At a backslash: appends the escaped character and moves past the escape.
    bool escape(QString& text)
    {
        ++m_at;
        if (m_at == m_end)
            return false;
        const char c = *m_at++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            text += QChar(c);
            return true;
        case 'b':
            text += QChar(u'\b');
            return true;
        case 'f':
            text += QChar(u'\f');
            return true;
        case 'n':
            text += QChar(u'\n');
            return true;
        case 'r':
            text += QChar(u'\r');
            return true;
        case 't':
            text += QChar(u'\t');
            return true;
        case 'u':
            return unicode(text);
        default:
            return false;
        }
    }

    bool unicode(QString& text)
    {
        if (m_end - m_at < 4)
            return false;
        bool ok = false;
        const ushort unit = QByteArrayView(m_at, 4).toUShort(&ok, 16);
        if (!ok)
            return false;
        m_at += 4;
        text += QChar(unit);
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

QJsonObject textMembers(Skim& skim)
{
    QJsonObject members;
    skim.object([&](QByteArrayView key) {
        if (std::optional<QString> value = skim.stringOrSkip())
            members.insert(QString::fromUtf8(key), *value);
    });
    return members;
}

PeekRecord::Block blockOf(Skim& skim)
{
    PeekRecord::Block block;
    skim.object([&](QByteArrayView key) {
        if (key == QByteArrayView("type"))
            block.type = skim.stringOrSkip();
        else if (key == QByteArrayView("text"))
            block.text = skim.stringOrSkip();
        else if (key == QByteArrayView("name"))
            block.name = skim.stringOrSkip();
        else if (key == QByteArrayView("id"))
            block.id = skim.stringOrSkip();
        else if (key == QByteArrayView("tool_use_id"))
            block.toolUseId = skim.stringOrSkip();
        else if (key == QByteArrayView("input") && skim.peek() == '{')
            block.input = textMembers(skim);
        else
            skim.skip();
    });
    return block;
}

void contentOf(Skim& skim, PeekRecord& record)
{
    const char first = skim.peek();
    record.blocks.clear();
    if (first == '"') {
        record.content = PeekRecord::Content::Text;
        record.text = skim.string().value_or(QString());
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
            record.blocks.push_back(blockOf(skim));
        } else {
            objectsOnly = false;
            skim.skip();
        }
    });
    record.content = objectsOnly ? PeekRecord::Content::Blocks : PeekRecord::Content::Other;
    if (!objectsOnly)
        record.blocks.clear();
}

} // namespace

std::optional<PeekRecord> PeekRecord::read(QByteArrayView line)
{
    Skim skim(line);
    if (skim.peek() != '{')
        return std::nullopt;
    PeekRecord record;
    skim.object([&](QByteArrayView key) {
        if (key == QByteArrayView("type")) {
            record.type = skim.stringOrSkip();
        } else if (key == QByteArrayView("timestamp")) {
            record.timestamp = skim.stringOrSkip();
        } else if (key == QByteArrayView("isSidechain")) {
            record.sidechain = skim.literalTrue();
        } else if (key == QByteArrayView("message") && skim.peek() == '{') {
            record.message = true;
            record.content = Content::Missing;
            record.blocks.clear();
            skim.object([&](QByteArrayView inner) {
                if (inner == QByteArrayView("content"))
                    contentOf(skim, record);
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
    if (skim.failed() || !skim.atEnd())
        return std::nullopt;
    return record;
}

} // namespace tavrin
