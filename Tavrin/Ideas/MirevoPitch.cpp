/*
 * One table ties each pitch text to its JSON key, label and limit, and the lookup, reading and
 * writing all walk it. A new text therefore needs a member, a row and a larger array size.
 */
#include "Tavrin/Ideas/MirevoPitch.h"

namespace tavrin {

const std::array<MirevoPitch::Field, 11>& MirevoPitch::fields()
{
    // The row order is also the order in which MirevoDraft::issues reports pitch problems. The
    // limits are applied there; reading here does not shorten anything.
    static const std::array<Field, 11> table{{
        {&MirevoPitch::headline, "headline", "Headline", 60},
        {&MirevoPitch::hook, "hook", "Hook", 80},
        {&MirevoPitch::pain, "pain", "Who Has It", 220},
        {&MirevoPitch::today, "today", "Today", 240},
        {&MirevoPitch::better, "better", "With It", 240},
        {&MirevoPitch::steps, "steps", "Steps", 320},
        {&MirevoPitch::proof, "proof", "What Exists", 320},
        {&MirevoPitch::open, "open", "Still Open", 180},
        {&MirevoPitch::future, "future", "Better World", 120},
        {&MirevoPitch::ask, "ask", "Ask", 120},
        {&MirevoPitch::askButton, "ask_button", "Ask Button", 28},
    }};
    return table;
}

// The key must match exactly, case included; null for an unknown one. The pointer leads into the
// static table and stays valid.
const MirevoPitch::Field* MirevoPitch::field(const QString& key)
{
    for (const Field& entry : fields())
        if (key == QLatin1String(entry.key))
            return &entry;
    return nullptr;
}

// Empty texts are left out, and the map sorts by key, not by table order.
std::map<QString, QString> MirevoPitch::asDictionary() const
{
    std::map<QString, QString> dictionary;
    for (const Field& entry : fields())
        if (!(this->*entry.member).isEmpty())
            dictionary.emplace(QString::fromLatin1(entry.key), this->*entry.member);
    return dictionary;
}

QJsonObject MirevoPitch::toJson() const
{
    QJsonObject object;
    for (const auto& [key, value] : asDictionary())
        object.insert(key, value);
    return object;
}

MirevoPitch MirevoPitch::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return {};
    const QJsonObject object = value.toObject();
    // One value that is no string empties the whole pitch, even under an unknown key: {"hook":
    // "Hi", "extra": 3} gives no hook. A missing key only leaves its own text empty.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!it.value().isString())
            return {};
    MirevoPitch pitch;
    for (const Field& entry : fields())
        pitch.*entry.member = object.value(QLatin1String(entry.key)).toString().trimmed();
    return pitch;
}

} // namespace tavrin
