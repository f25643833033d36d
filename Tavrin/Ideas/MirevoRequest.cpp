/*
 * Maps the request's members to keys, labels and the service's role spellings. One table drives
 * isEmpty() and asDictionary(), and a second one translates roles in both directions, so a new
 * field or spelling is added in one place.
 */
#include "Tavrin/Ideas/MirevoRequest.h"

#include <utility>

namespace tavrin {

namespace {

// The two roles the service spells without their space or dash.
const std::array<std::pair<const char*, const char*>, 2>& serverSpelling()
{
    static const std::array<std::pair<const char*, const char*>, 2> table{{
        {"Pilot Partner", "PilotPartner"},
        {"Co-Founder", "CoFounder"},
    }};
    return table;
}

} // namespace

// Pointers to members let the loops below read a field of whichever request they run on. The array
// size is part of the type, so a new row needs it raised here and in the header.
const std::array<MirevoRequest::Field, 6>& MirevoRequest::fields()
{
    static const std::array<Field, 6> table{{
        {&MirevoRequest::role, "role", "Who You Are Looking For"},
        {&MirevoRequest::task, "task", "What They Should Do"},
        {&MirevoRequest::commitment, "commitment", "Time Needed"},
        {&MirevoRequest::compensation, "compensation", "What They Get"},
        {&MirevoRequest::skills, "skills", "Skills"},
        {&MirevoRequest::location, "location", "Place and Language"},
    }};
    return table;
}

bool MirevoRequest::isEmpty() const
{
    for (const Field& entry : fields())
        if (!(this->*entry.member).trimmed().isEmpty())
            return false;
    return true;
}

std::map<QString, QString> MirevoRequest::asDictionary() const
{
    std::map<QString, QString> dictionary;
    for (const Field& entry : fields()) {
        QString value = (this->*entry.member).trimmed();
        if (value.isEmpty())
            continue;
        // Only the role is translated: "Co-Founder" goes out as "CoFounder". It is trimmed before,
        // since serverRole() matches exact text.
        if (entry.member == &MirevoRequest::role)
            value = serverRole(value);
        dictionary.emplace(QString::fromLatin1(entry.key), value);
    }
    return dictionary;
}

// A role outside the table passes through unchanged, so applying this to an already shown role
// does no harm.
QString MirevoRequest::shownRole(const QString& role)
{
    for (const auto& [shown, server] : serverSpelling())
        if (role == QLatin1String(server))
            return QString::fromLatin1(shown);
    return role;
}

QString MirevoRequest::serverRole(const QString& role)
{
    for (const auto& [shown, server] : serverSpelling())
        if (role == QLatin1String(shown))
            return QString::fromLatin1(server);
    return role;
}

} // namespace tavrin
