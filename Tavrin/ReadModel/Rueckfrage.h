#pragma once

// A follow-up question the phone asks about an Inbox callout that fits no project, and one
// project it offers. The callouts feature makes them; the phone reads them through the read model.

#include <QString>
#include <QStringList>
#include <QUuid>

namespace tavrin {

struct RueckfrageOption {
    QString label;
    QString path;

    bool operator==(const RueckfrageOption&) const = default;
};

struct Rueckfrage {
    QUuid id;
    QString title;
    QString question;
    QStringList options; // project labels, then "Brand New", "Later", "Forget It"

    bool operator==(const Rueckfrage&) const = default;
};

} // namespace tavrin
