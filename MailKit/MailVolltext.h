#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace tavrin::mail {

// One mail's full text, cleaned and made safe to show or to hand to an AI.
struct MailVolltext {
    QString von; // the From header, at most 200 UTF-16 units
    QString an; // the To header, at most 300
    QString betreff; // at most 200, codes masked
    QString datum; // the Date header as written, at most 60
    std::optional<QString> messageId;
    QString text; // defused, at most 20,000
    std::optional<QString> prompt; // the AI reply prompt; absent when the mail may hold login data
    QStringList anhaenge;

    bool operator==(const MailVolltext& other) const = default;
};

} // namespace tavrin::mail
