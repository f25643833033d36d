#pragma once

// A mail's header block read once for the values of its fields: a header record asks for a
// dozen fields of every mail, and unfolding and searching the block for each was most of the
// record's cost.

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace tavrin::mail {

class HeaderFields final {
public:
    explicit HeaderFields(const QString& headers);

    // The value of the field (unfolded, first occurrence, trimmed); empty when the field is
    // missing or empty. The name matches in any letter case.
    QString value(QStringView name) const;

private:
    QString m_unfolded;
    std::vector<std::pair<QStringView, QStringView>> m_fields; // name and raw value, into m_unfolded
};

} // namespace tavrin::mail
