/*
 * Holds the text being edited and hands it out through a signal, storing nothing itself. Save runs
 * a length check, then emits saveRequested(); the button stays disabled until the host calls
 * finishSaving(), which closes the dialog or shows the warning. One warning label serves both
 * cases, a text that is too long and a write that failed.
 */
#include "Tavrin/Projects/Views/IntentEditor.h"

#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Typography.h"
#include "common/StatusText.h"
#include "portfolio-library/HandedText.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

IntentEditor::IntentEditor(const QString& name, const QString& text, QWidget* parent)
    : QDialog(parent),
      m_field(new QPlainTextEdit(text, this)),
      m_warning(nullptr),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this)),
      m_save(new QPushButton(QStringLiteral("Save"), this))
{
    setObjectName(QStringLiteral("intentEditor"));
    setWindowTitle(QStringLiteral("In Your Words"));
    setFixedWidth(520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto* heading = new KitLabel(QStringLiteral("What is ") + name + QStringLiteral(" about?"), this);
    heading->style(TextStyle::title3, QFont::DemiBold).wrapping();
    // The heading contains the project's name, and a name such as "<b>x</b>" must show as it is,
    // not be read as rich text.
    heading->setTextFormat(Qt::PlainText);
    layout->addWidget(heading);
    auto* explanation = new KitLabel(QStringLiteral("What is it, for whom, which problem does it solve, and why now? "
                                                    "Tavrin treats this as authoritative in every analysis — ahead of "
                                                    "PRD, README and code. Leave it empty to remove it."),
                                     this);
    explanation->style(TextStyle::callout).tone(KitLabel::Tone::secondary).wrapping();
    layout->addWidget(explanation);
    m_field->setMinimumHeight(160);
    m_field->setFont(bfont(this, TextStyle::body));
    layout->addWidget(m_field);
    // Styled through a local of the kit's own type, since the member is a plain QLabel pointer
    // without these calls.
    auto* warning = new KitLabel(QString(), this);
    warning->style(TextStyle::callout).color(Color::systemRed()).wrapping();
    warning->hide();
    m_warning = warning;
    layout->addWidget(m_warning);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    // Enter reaches the default button only while the focus is outside the text field; inside it,
    // Enter starts a new line.
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Past the cap on handed texts the description is refused whole, before the record.
        if (const QString typed = this->text(); !handedText::fits(typed)) {
            m_warning->setText(statusText::failure(QStringLiteral("Not saved — too long (%1). Your description is "
                                                                  "still here.")
                                                       .arg(handedText::tooLong(typed.size()))));
            m_warning->show();
            return;
        }
        // Disabled before the signal goes out: a host may answer within the emit, and
        // finishSaving() must be the last to set the button. Each saveRequested() needs that
        // answer, or the button stays disabled.
        m_save->setEnabled(false);
        m_warning->hide();
        Q_EMIT saveRequested(this->text());
    });
}

QString IntentEditor::text() const
{
    return m_field->toPlainText();
}

// The label keeps its last text while hidden, so the hidden flag decides. isHidden() reads the
// label's own flag and holds even while the dialog is not on screen, where isVisible() would be
// false.
QString IntentEditor::warning() const
{
    return m_warning->isHidden() ? QString() : m_warning->text();
}

void IntentEditor::finishSaving(bool stored)
{
    m_save->setEnabled(true);
    if (stored) {
        accept();
        return;
    }
    m_warning->setText(
        statusText::failure(QStringLiteral("Your description was not saved — it is still here; try again.")));
    m_warning->show();
}

} // namespace tavrin
