#pragma once

// The header record of one Inbox mail, as the reader fills it from one fetch row, the owner's
// sent mail and the sender profile. Every triage and sort rule works on this record alone.

#include "MailKit/Topf.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::mail {

struct MailKopf final {
    QString konto;
    qint64 uid = 0;
    QString von;
    QString name;
    QString betreff;
    QDateTime datum = QDateTime::fromSecsSinceEpoch(0, Qt::UTC);
    bool ungelesen = false;
    bool bulk = false;
    bool autoGesendet = false; // the record's `auto` field: sent by a machine
    QString kategorie = QStringLiteral("primary");
    bool beantwortet = false;
    bool eigene = false;
    bool nurCc = false;
    bool bekannt = false;
    QString thread;
    std::optional<QString> msgid;
    bool imVerlauf = false;
    bool listeEigen = false;
    QString antwortAn;
    bool anhang = false;
    QStringList labels;
    QString harniskArt;
    QString pruefung;
    Topf topf = Topf::antwort;
    bool geld = false;

    // The account, ":" and the UID in decimal.
    QString id() const;

    bool operator==(const MailKopf&) const = default;
};

} // namespace tavrin::mail
