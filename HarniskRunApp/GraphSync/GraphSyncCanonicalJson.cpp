/*
 * Walks a JSON value recursively and appends its text to one string that all the helpers share.
 * Objects and arrays call back into append() for their contents, while texts and numbers go to
 * their own writers. Since digests are taken over these bytes, a change to an escape, a separator
 * or a number form changes the digest of data that is otherwise the same.
 */
#include "HarniskRunApp/GraphSync/GraphSyncCanonicalJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tavrin::runapp {

QByteArray GraphSyncCanonicalJson::stringify(const GraphSyncJsonValue& value)
{
    std::string out;
    append(out, value);
    return QByteArray(out.data(), qsizetype(out.size()));
}

QByteArray GraphSyncCanonicalJson::stringify(const QVariant& tree)
{
    return stringify(GraphSyncJsonValue::fromVariant(tree));
}

void GraphSyncCanonicalJson::append(std::string& out, const GraphSyncJsonValue& value)
{
    using Kind = GraphSyncJsonValue::Kind;
    switch (value.kind()) {
    case Kind::object: {
        out += '{';
        bool first = true;
        // Members are written in the order the value holds them; nothing is sorted here.
        for (const GraphSyncJsonValue::Member& member : value.members()) {
            if (!first)
                out += ',';
            first = false;
            appendStringLiteral(out, member.keyUtf8);
            out += ':';
            append(out, member.value);
        }
        out += '}';
        return;
    }
    case Kind::array: {
        out += '[';
        bool first = true;
        for (const GraphSyncJsonValue& element : value.elements()) {
            if (!first)
                out += ',';
            first = false;
            append(out, element);
        }
        out += ']';
        return;
    }
    case Kind::string:
        appendStringLiteral(out, value.utf8());
        return;
    case Kind::number:
        appendNumber(out, value.toDouble());
        return;
    case Kind::boolean:
        out += value.toBool() ? "true" : "false";
        return;
    case Kind::null:
        out += "null";
        return;
    }
}

void GraphSyncCanonicalJson::appendStringLiteral(std::string& out, const QByteArray& utf8)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    out += '"';
    const char* data = utf8.constData();
    const qsizetype size = utf8.size();
    qsizetype run = 0; // start of the bytes still to copy unchanged
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        const char* escape = nullptr;
        char unicode[7] = {'\\', 'u', '0', '0', 0, 0, 0};
        if (byte < 0x20) {
            switch (byte) {
            case 0x08:
                escape = "\\b";
                break;
            case 0x09:
                escape = "\\t";
                break;
            case 0x0A:
                escape = "\\n";
                break;
            case 0x0C:
                escape = "\\f";
                break;
            case 0x0D:
                escape = "\\r";
                break;
            default:
                unicode[4] = hex[byte >> 4];
                unicode[5] = hex[byte & 0xF];
                escape = unicode;
            }
        } else if (byte == '"') {
            escape = "\\\"";
        } else if (byte == '\\') {
            escape = "\\\\";
        } else if (byte == 0xE2 && i + 2 < size && static_cast<unsigned char>(data[i + 1]) == 0x80
                   && (static_cast<unsigned char>(data[i + 2]) & 0xFE) == 0xA8) {
            // U+2028 and U+2029 end a line in ECMAScript source.
            escape = static_cast<unsigned char>(data[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
            // The two characters are the bytes E2 80 A8 and E2 80 A9, so the third byte picks the
            // escape. What came before is copied first, then the index steps over the two
            // remaining bytes so that none of the three is copied as well.
            out.append(data + run, size_t(i - run));
            out += escape;
            i += 2;
            run = i + 1;
            continue;
        }
        // Bytes without an escape, those of other multi-byte characters included, stay in the run
        // and are copied in one piece later.
        if (escape) {
            out.append(data + run, size_t(i - run));
            out += escape;
            run = i + 1;
        }
    }
    // Copies what follows the last escape, or the whole text if there was none.
    out.append(data + run, size_t(size - run));
    out += '"';
}

void GraphSyncCanonicalJson::appendNumber(std::string& out, double value)
{
    // JSON has no text for NaN or the infinities.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    if (value == 0) { // -0 as well
        out += '0';
        return;
    }
    // The sign is written here and to_chars gets the absolute value, so the digits gathered below
    // hold no minus.
    if (value < 0)
        out += '-';
    // The shortest digits that read back as this double, nearest to it, ties to even.
    char buffer[32];
    // 1234.5 comes out as "1.2345e+03". A double needs at most 17 digits, so both this buffer and
    // the digit array have room.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const char* end = written.ptr;
    const char* e = buffer;
    while (e < end && *e != 'e')
        ++e;
    char digits[20] = {};
    int d = 0;
    for (const char* p = buffer; p < e; ++p)
        if (*p != '.')
            digits[d++] = *p;
    const char* exponent = e + 1;
    // from_chars accepts a minus but not a plus.
    if (exponent < end && *exponent == '+')
        ++exponent;
    int power = 0;
    std::from_chars(exponent, end, power);
    // For 1234.5 the digits are "12345", so d is 5; the power is 3, so n is 4.
    const int n = power + 1; // the decimal point after n digits
    // Whole numbers are filled up with zeros to at most 21 digits: 1e20 has d = 1 and n = 21 and
    // gets 20 zeros, while 1e21 has n = 22 and goes to the exponent form.
    if (d <= n && n <= 21) {
        out.append(digits, size_t(d));
        out.append(size_t(n - d), '0');
    } else if (0 < n && n <= 21) {
        // With n = 4, "12345" becomes "1234.5".
        out.append(digits, size_t(n));
        out += '.';
        out.append(digits + n, size_t(d - n));
    } else if (-6 < n && n <= 0) {
        // 0.000001 has n = -5 and gets five zeros after the point; 1e-7 has n = -6 and is written
        // with an exponent.
        out += "0.";
        out.append(size_t(-n), '0');
        out.append(digits, size_t(d));
    } else {
        out += digits[0];
        if (d > 1) {
            out += '.';
            out.append(digits + 1, size_t(d - 1));
        }
        out += 'e';
        // n - 1 is never zero here, as n is above 21 or at most -6. The plus is written out, so
        // 1e21 gives "1e+21".
        out += n - 1 > 0 ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
}

QByteArray GraphSyncCanonicalJson::numberText(double value)
{
    std::string out;
    appendNumber(out, value);
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace tavrin::runapp
