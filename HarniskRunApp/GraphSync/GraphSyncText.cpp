#include "HarniskRunApp/GraphSync/GraphSyncText.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace tavrin::runapp::graphsync {

bool plainlyComposed(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x300; });
}

QByteArray orderKey(const QString& text)
{
    return nfc(text).toUtf8();
}

QString nfc(const QString& text)
{
    return plainlyComposed(text) ? text : text.normalized(QString::NormalizationForm_C);
}

int compareScalars(QStringView left, QStringView right)
{
    const qsizetype common = std::min(left.size(), right.size());
    qsizetype i = 0;
    // The equal start four units at a time: sorting many keys that share a prefix spends its
    // time here.
    for (; i + 4 <= common; i += 4) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        std::memcpy(&a, left.utf16() + i, sizeof a);
        std::memcpy(&b, right.utf16() + i, sizeof b);
        if (a != b) {
            const std::uint64_t differ = a ^ b;
            i += (std::endian::native == std::endian::little ? std::countr_zero(differ) : std::countl_zero(differ))
                / 16;
            break;
        }
    }
    for (; i < common; ++i) {
        const char16_t a = left[i].unicode();
        const char16_t b = right[i].unicode();
        if (a == b)
            continue;
        const bool aSurrogate = QChar::isSurrogate(a);
        const bool bSurrogate = QChar::isSurrogate(b);
        // A surrogate starts a scalar above every unit of the Basic Multilingual Plane.
        if (aSurrogate != bSurrogate)
            return aSurrogate ? 1 : -1;
        return a < b ? -1 : 1;
    }
    return left.size() == right.size() ? 0 : (left.size() < right.size() ? -1 : 1);
}

int compareCanonical(const QString& left, const QString& right)
{
    // One shared text (a fingerprint made from the same rows) is equal unread.
    if (left.constData() == right.constData() && left.size() == right.size())
        return 0;
    if (plainlyComposed(left) && plainlyComposed(right))
        return compareScalars(left, right);
    return compareScalars(nfc(left), nfc(right));
}

int compareRows(const QString& leftTable, const QString& leftKey, const QString& rightTable, const QString& rightKey)
{
    const int tables = compareCanonical(leftTable, rightTable);
    return tables != 0 ? tables : compareCanonical(leftKey, rightKey);
}

} // namespace tavrin::runapp::graphsync
