#pragma once

// What the mail views' tests share.

#include "Tavrin/Config/MailSettings.h"
#include "Tavrin/DesignKit/KitLabel.h"

#include <QWidget>

#include <algorithm>
#include <functional>

namespace tavrin::test {

inline MailSettings::Account accountOf(const QString& konto, const QString& address)
{
    MailSettings::Account account;
    account.konto = konto;
    account.address = address;
    return account;
}

// Whether one of the widget's labels passes `matches`.
inline bool showsLabel(QWidget& widget, const std::function<bool(KitLabel*)>& matches)
{
    const QList<KitLabel*> labels = widget.findChildren<KitLabel*>();
    return std::any_of(labels.begin(), labels.end(), matches);
}

} // namespace tavrin::test
