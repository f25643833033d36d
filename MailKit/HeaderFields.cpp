#include "MailKit/HeaderFields.h"

#include "MailKit/MailTextDecoding.h"

namespace tavrin::mail {

HeaderFields::HeaderFields(const QString& headers) : m_unfolded(unfoldHeaders(headers))
{
    // A field is a line with its name right before the first colon; only a line feed ends a
    // line, a carriage return before it is trimmed off with the value.
    const QStringView text(m_unfolded);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QStringView line = text.sliced(start, end - start);
        if (const qsizetype colon = line.indexOf(u':'); colon >= 0)
            m_fields.emplace_back(line.first(colon), line.sliced(colon + 1));
        start = end + 1;
    }
}

QString HeaderFields::value(QStringView name) const
{
    for (const auto& [field, value] : m_fields)
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value.trimmed().toString();
    return {};
}

} // namespace tavrin::mail
