/*
 * Builds a small form with one text field and hands its outcome to the callback given at
 * construction. Cancel, Send and Enter in the field all end in finish(), which calls that callback
 * at most once and then drops it. An absent value means the note was cancelled, while an empty
 * string is a note sent without text, so the receiver has to tell the two apart.
 */
#include "QuillonKit/Views/Overlay/QVNLiveNoteSheet.h"

#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Views/KitLook.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

QString QVNLiveNoteSheet::title()
{
    return QVNL10n::text(u"Send to Claude", u"An Claude senden");
}

QVNLiveNoteSheet::QVNLiveNoteSheet(std::function<void(std::optional<QString>)> onDone, QWidget* parent)
    : QWidget(parent), m_onDone(std::move(onDone)), m_text(new QLineEdit(this))
{
    setObjectName(QStringLiteral("qvn_live_note"));
    setWindowTitle(title());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);

    QLabel* heading = kitLook::label(kitLook::TextStyle::headline, this);
    heading->setText(title());
    column->addWidget(heading);

    m_text->setObjectName(QStringLiteral("qvn_live_note_text"));
    m_text->setPlaceholderText(
        QVNL10n::text(u"What do you notice on this screen?", u"Was fällt dir auf diesem Screen auf?"));
    column->addWidget(m_text);

    QLabel* footer = kitLook::label(kitLook::TextStyle::caption, this);
    footer->setText(
        QVNL10n::text(u"Screenshot and screen contents are attached.", u"Screenshot und Bildschirminhalt gehen mit."));
    kitLook::setSecondary(footer);
    column->addWidget(footer);
    column->addStretch(1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* cancel = buttons->addButton(QVNL10n::text(u"Cancel", u"Abbrechen"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("qvn_live_note_cancel"));
    QPushButton* send = buttons->addButton(QVNL10n::text(u"Send", u"Senden"), QDialogButtonBox::AcceptRole);
    send->setObjectName(QStringLiteral("qvn_live_note_send"));
    send->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, [this] { finish(std::nullopt); });
    connect(send, &QPushButton::clicked, this, [this] { finish(m_text->text()); });
    // A default button gets its Enter key from QDialog, and this is a plain QWidget, so Enter is
    // wired by hand. It clicks Send rather than calling finish(), which keeps one path for
    // sending.
    connect(m_text, &QLineEdit::returnPressed, send, &QPushButton::click);
    column->addWidget(buttons);
    m_text->setFocus();
}

void QVNLiveNoteSheet::finish(std::optional<QString> result)
{
    // Once: the sheet closes with its first answer.
    if (!m_onDone)
        return;
    // Moved to a local and cleared before the call, so a nested finish() finds nothing to call,
    // and no member of the sheet is touched once the callback runs.
    auto done = std::move(m_onDone);
    m_onDone = nullptr;
    done(std::move(result));
}

} // namespace tavrin::quillon
