#pragma once

// What the mail views' tests share.

#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Mail/MailSettings.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"

#include <QPushButton>
#include <QTest>

#include <QWidget>

#include <algorithm>
#include <functional>

namespace tavrin::test {

// Named apart from the mail tests' accountOf(konto, agents, address): where both are seen, as in
// one unity batch, a string literal for the address converts to its bool and picks that one.
inline MailSettings::Account addressedAccount(const QString& konto, const QString& address)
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

// The visible button of the page whose text is `text`, or starts with it.
inline QPushButton* visibleButton(QWidget& page, const QString& text, bool whole = true)
{
    for (QPushButton* each : page.findChildren<QPushButton*>())
        if ((whole ? each->text() == text : each->text().startsWith(text)) && each->isVisibleTo(&page))
            return each;
    return nullptr;
}

// Seeds the demo mail and waits until its proposals are drawn, which waits for the dismissal
// file read on the I/O pool; false when that never ended.
inline bool seedMail(WibbeltStore& store)
{
    MailStore& mail = store.slice<MailStore>();
    mail.seed(MailSettings::of(store.state().config).accounts);
    return QTest::qWaitFor([&mail] { return mail.state().dismissed.has_value(); });
}

// Mail on with the demo account "demo" (changed by `adjust`) and its demo mail.
inline void seedDemo(WibbeltStore& store, const std::function<void(WibbeltConfig&)>& adjust = {})
{
    store.changeConfig([&adjust](WibbeltConfig& config) {
        test::mailIn(config)->enabled = true;
        test::mailIn(config)->accounts = {
            addressedAccount(QStringLiteral("demo"), QStringLiteral("owner@example.org"))};
        if (adjust)
            adjust(config);
    });
    if (!seedMail(store))
        qWarning("The demo mail's proposals were never drawn");
}

} // namespace tavrin::test
