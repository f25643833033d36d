#pragma once

// The pieces the mail pages' forms share: a titled section, a small secondary note, the red
// line of a failure, and the row of a form's main button with its "Cancel" link.

#include "MailKit/MailVolltext.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <variant>

class QPushButton;
class QVBoxLayout;
class QWidget;

namespace tavrin {

class DetailPage;
class KitLabel;
class LinkButton;
class MailStore;
class PartSlot;
class WibbeltStore;

namespace mailForm {

QWidget* section(const QString& heading, QWidget* body);
KitLabel* caption(const QString& text);
// A text exactly as it would go, monospaced and selectable on a faint rounded panel.
QWidget* exactText(const QString& text);
// A failure's caption in red.
KitLabel* redLine(const QString& text);
// Hidden until it has a text to show.
KitLabel* problemLine();

struct Buttons {
    QPushButton* main = nullptr;
    LinkButton* cancel = nullptr;
};
// Adds the row to `column`: the default button `label`, then "Cancel".
Buttons addButtons(QVBoxLayout& column, const QString& label);

// The page's frame over a content slot that fills `page`; `onConfig` runs whenever the
// configuration changes, since the pages follow the account's switches at once.
struct Frame {
    DetailPage* page = nullptr;
    PartSlot* content = nullptr;
};
Frame frame(QWidget& page, WibbeltStore& store, const QString& when, const QString& title, const QString& meta,
            std::function<void()> onConfig);

// The failure's own description, else `otherwise`; a failed connection in the user's words.
QString failureText(const std::exception& error, const QString& otherwise);
// The AI switch of the first account with this key; false without one.
bool aiAllowed(const MailStore& mail, const QString& konto);

// The mail's whole conversation joined into one text, or why it could not be read.
QCoro::Task<std::variant<mail::MailVolltext, QString>> joinedConversation(MailStore& mail, QString konto, qint64 uid);

} // namespace mailForm
} // namespace tavrin
