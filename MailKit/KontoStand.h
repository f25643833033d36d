#pragma once

#include "MailKit/MailKopf.h"

#include <QList>
#include <QString>

namespace tavrin::mail {

// What reading one account gave: the Inbox counts, one header record per fetched Inbox mail
// (in the order of the answers) and how many answer lines could not be read.
struct KontoStand {
    QString konto;
    qint64 eingang = 0;
    qint64 ungelesen = 0;
    QList<MailKopf> koepfe;
    qint64 unlesbar = 0;
};

} // namespace tavrin::mail
