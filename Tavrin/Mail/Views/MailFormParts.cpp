/*
 * Builds the widgets that the mail pages put together and turns failures into text for them. Most
 * builders return a widget without a parent, which the caller has to place in a layout that takes
 * it over, while addButtons and frame fit their parts into what the caller hands in. A failed
 * conversation read passes through failureText and reaches the caller as a string instead of an
 * exception.
 */
#include "Tavrin/Mail/Views/MailFormParts.h"

#include "MailKit/ImapConnectionError.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/DetailPage.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/PageHeading.h"
#include "Tavrin/DesignKit/PartSlot.h"
#include "Tavrin/Mail/MailProblemText.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin::mailForm {

QWidget* section(const QString& heading, QWidget* body)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new PageHeading(heading));
    column->addWidget(body);
    return holder;
}

KitLabel* caption(const QString& text)
{
    auto* label = new KitLabel(text);
    label->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    return label;
}

QWidget* exactText(const QString& text)
{
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("mailExactText"));
    // The selector names the panel's object, so the rounded background does not spread to the
    // label inside it.
    panel->setStyleSheet(QStringLiteral("#mailExactText { border-radius: 8px; background: %1; }")
                             .arg(Color::css(Color::withOpacity(Color::quaternaryFill(panel->palette()), 0.5))));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(10, 10, 10, 10);
    auto* label = new KitLabel(text);
    label->points(12, QFont::Normal, FontDesign::monospaced).tone(KitLabel::Tone::primary, 0.85).wrapping();
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(label);
    return panel;
}

KitLabel* redLine(const QString& text)
{
    auto* label = new KitLabel(text);
    label->style(TextStyle::caption).color(Color::systemRed()).wrapping();
    return label;
}

KitLabel* problemLine()
{
    KitLabel* label = redLine(QString());
    // An empty caption would still take up its line in the layout; a hidden one takes no room.
    label->hide();
    return label;
}

Buttons addButtons(QVBoxLayout& column, const QString& label)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    Buttons buttons{new QPushButton(label), new LinkButton(QStringLiteral("Cancel"))};
    buttons.main->setDefault(true);
    row->addWidget(buttons.main);
    row->addWidget(buttons.cancel);
    row->addStretch();
    column.addLayout(row);
    return buttons;
}

Frame frame(QWidget& page, WibbeltStore& store, const QString& when, const QString& title, const QString& meta,
            std::function<void()> onConfig)
{
    Frame parts{nullptr, new PartSlot};
    parts.page = new DetailPage(when, title, meta, parts.content, &page);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(parts.page);
    // With the page as context the connection ends when the page goes, so the callback cannot run
    // for a deleted page.
    QObject::connect(&store, &WibbeltStore::changed, &page, [onConfig = std::move(onConfig)](StoreAspects aspects) {
        if (aspects.testFlag(StoreAspect::Config))
            onConfig();
    });
    return parts;
}

// Tries the type before the text, so a lost connection gets the fixed wording even when its what()
// is filled. An empty what() gives the fallback, which is "Could not read this mail." when
// joinedConversation calls.
QString failureText(const std::exception& error, const QString& otherwise)
{
    // The socket's own words ("Connection refused") mean nothing to the user.
    if (dynamic_cast<const mail::ImapConnectionError*>(&error))
        return MailProblemText::unreachable();
    const QString text = QString::fromUtf8(error.what());
    return text.isEmpty() ? otherwise : text;
}

bool aiAllowed(const MailStore& mail, const QString& konto)
{
    for (const MailSettings::Account& account : mail.settings().accounts)
        if (account.konto == konto)
            return account.aiAllowed;
    return false;
}

// The account key comes by value because the coroutine can outlive the caller's string; the store
// is only referenced and has to last until the task ends.
QCoro::Task<std::variant<mail::MailVolltext, QString>> joinedConversation(MailStore& mail, QString konto, qint64 uid)
{
    // A failed read surfaces at the co_await, so that has to stand inside the try.
    try {
        QCoro::Task<mail::MailVolltext> reading = mail.conversations().conversationText(konto, uid);
        co_return co_await reading;
    } catch (const std::exception& error) {
        co_return failureText(error, QStringLiteral("Could not read this mail."));
    }
}

} // namespace tavrin::mailForm
