/*
 * Builds a form of five pages over a draft: type, severity, details, steps and a review. The
 * header and footer are made once, while the page between them is replaced. Input flows one way: a
 * field or button writes to the draft, the draft's changed signal reaches onDraftChanged, and
 * structureKey decides there whether the page is rebuilt or just its error labels are refreshed.
 * What must outlive a rebuild therefore sits in the draft or in a member such as m_newStep.
 */
#include "QuillonKit/Views/QVNBugReportWizard.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Reports/QVNBugOptions.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/QVNImage.h"
#include "common/EnumText.h"
#include "common/StatusText.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

using kitLook::TextStyle;

QString tr2(const char16_t* english, const char16_t* german)
{
    return QVNL10n::text(english, german);
}

QLabel* text(QWidget* parent, TextStyle style, const QString& content, const char* name = nullptr)
{
    QLabel* label = kitLook::label(style, parent);
    label->setText(content);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

QLabel* secondary(QWidget* parent, TextStyle style, const QString& content, const char* name = nullptr)
{
    QLabel* label = text(parent, style, content, name);
    kitLook::setSecondary(label);
    return label;
}

QLabel* failure(QWidget* parent, const QString& content, const char* name)
{
    QLabel* label = text(parent, TextStyle::caption, content, name);
    kitLook::setFailure(label);
    return label;
}

QPushButton* button(QWidget* parent, const QString& label, const char* name)
{
    auto* made = new QPushButton(label, parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

} // namespace

// The header and footer must exist before rebuildPage runs, since it ends by writing to their
// labels, capsules and buttons. It is called directly because no change has been signalled yet; a
// draft already at step 3 opens on the steps page.
QVNBugReportWizard::QVNBugReportWizard(QVNBugDraft* draft, Actions actions, QWidget* parent)
    : QWidget(parent), m_draft(draft), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("qvn_bug_wizard"));
    setMinimumSize(380, 480);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(headerView());
    auto* top = new QFrame(this);
    top->setFrameShape(QFrame::HLine);
    column->addWidget(top);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);
    auto* bottom = new QFrame(this);
    bottom->setFrameShape(QFrame::HLine);
    column->addWidget(bottom);
    column->addWidget(footerView());
    // Return sends from the review; on the other steps it belongs to their fields.
    auto* submitKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    // The key works while the focus is in the wizard or one of its children, so other widgets of
    // the same window keep their own Return.
    submitKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(submitKey, &QShortcut::activated, this, [this] {
        // Going through the button keeps one path for sending: updateFooter disables it during
        // sending and once there is an outcome, so a repeated Return does nothing then.
        if (m_draft && m_draft->step() >= QVNBugDraft::reviewStep && m_main->isEnabled())
            m_main->click();
    });
    connect(m_draft, &QVNBugDraft::changed, this, &QVNBugReportWizard::onDraftChanged);
    // The calls may come without an access model. With one, a handle that changes while the form
    // is open reaches the header at once.
    if (m_actions.calls.access)
        connect(m_actions.calls.access, &QVNAccessModel::handleChanged, this, &QVNBugReportWizard::updateHeader);
    rebuildPage();
}

QWidget* QVNBugReportWizard::headerView()
{
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(20, 14, 20, 12);
    column->setSpacing(10);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(text(header, TextStyle::headline, tr2(u"Report a Bug", u"Bug melden")), 1);
    if (m_actions.voiceSheet) {
        QPushButton* voice = button(header, QStringLiteral("🎤"), "qvn_bug_voice");
        voice->setFlat(true);
        voice->setAccessibleName(tr2(u"Speak the bug", u"Bug einsprechen"));
        connect(voice, &QPushButton::clicked, this, &QVNBugReportWizard::showVoice);
        titleRow->addWidget(voice);
    }
    QPushButton* close = button(header, QStringLiteral("✕"), "qvn_bug_close");
    close->setFlat(true);
    close->setAccessibleName(tr2(u"Close", u"Schließen"));
    connect(close, &QPushButton::clicked, this, &QVNBugReportWizard::closeRequested);
    titleRow->addWidget(close);
    column->addLayout(titleRow);
    auto* capsules = new QHBoxLayout;
    capsules->setSpacing(4);
    for (int index = 0; index < QVNBugOptions::stepTitles().size(); ++index) {
        auto* capsule = new QFrame(header);
        capsule->setObjectName(QStringLiteral("qvn_bug_progress_%1").arg(index));
        capsule->setFixedHeight(4);
        // Without the fill, the palette's Window colour that updateHeader sets to show progress
        // would not be painted.
        capsule->setAutoFillBackground(true);
        capsules->addWidget(capsule, 1);
        m_capsules << capsule;
    }
    column->addLayout(capsules);
    m_progress = secondary(header, TextStyle::caption, QString(), "qvn_bug_progress_text");
    column->addWidget(m_progress);
    m_reportingAs = secondary(header, TextStyle::caption, QString(), "qvn_reporting_as");
    column->addWidget(m_reportingAs);
    return header;
}

QWidget* QVNBugReportWizard::footerView()
{
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(20, 10, 20, 12);
    row->setSpacing(10);
    m_outcomeLine = text(footer, TextStyle::caption, QString(), "qvn_bug_outcome");
    row->addWidget(m_outcomeLine, 1);
    m_back = button(footer, QString(), "qvn_bug_back");
    m_main = button(footer, QString(), "qvn_bug_next");
    m_main->setDefault(true);
    m_main->setLayoutDirection(Qt::RightToLeft); // the arrow or plane after the word
    kitLook::setProminent(m_main);
    m_main->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(m_back);
    row->addWidget(m_main);
    // On the first page this button cancels, on later ones it goes back by one. Just the draft's
    // step is set here; page, labels and capsules follow from its changed signal.
    connect(m_back, &QPushButton::clicked, this, [this] {
        if (m_draft->step() == 0)
            Q_EMIT closeRequested();
        else
            m_draft->setStep(m_draft->step() - 1);
    });
    connect(m_main, &QPushButton::clicked, this, [this] {
        if (m_draft->step() >= QVNBugDraft::reviewStep)
            requestSubmit();
        else
            m_draft->setStep(m_draft->step() + 1);
    });
    return footer;
}

void QVNBugReportWizard::updateHeader()
{
    if (!m_draft)
        return;
    const QStringList titles = QVNBugOptions::stepTitles();
    // Clamped so that titles[step] stays in range when the draft's step runs past the last title.
    // With five titles, step 1 reads "2/5" and step 7 reads "5/5".
    const int step = std::clamp(m_draft->step(), 0, int(titles.size()) - 1);
    for (int index = 0; index < m_capsules.size(); ++index) {
        QPalette palette = m_capsules[index]->palette();
        QColor colour = palette.color(QPalette::Highlight);
        // The current step and those before it keep the highlight colour: at step 1, capsules 0
        // and 1 are lit and the rest are faint.
        if (index > m_draft->step()) {
            colour = palette.color(QPalette::PlaceholderText);
            colour.setAlphaF(0.25);
        }
        palette.setColor(QPalette::Window, colour);
        m_capsules[index]->setPalette(palette);
    }
    m_progress->setText(QStringLiteral("%1/%2 · %3").arg(step + 1).arg(titles.size()).arg(titles[step]));
    const std::optional<QString> handle = QVNAccessModel::handleOf(m_actions.calls.access);
    m_reportingAs->setVisible(handle.has_value());
    if (handle)
        m_reportingAs->setText(tr2(u"Reporting as ", u"Du meldest als ") + *handle);
}

// Derives the whole footer from the draft's step, m_sending and m_outcome. The last two are not
// part of structureKey, so a change to them needs this call but no new page.
void QVNBugReportWizard::updateFooter()
{
    const bool first = m_draft && m_draft->step() == 0;
    const bool review = m_draft && m_draft->step() >= QVNBugDraft::reviewStep;
    m_back->setText(first ? tr2(u"Cancel", u"Abbrechen") : tr2(u"Back", u"Zurück"));
    m_back->setEnabled(!m_sending);
    if (review) {
        // One button carries two object names in turn: a lookup finds it as qvn_bug_submit on the
        // review and as qvn_bug_next before it.
        m_main->setObjectName(QStringLiteral("qvn_bug_submit"));
        m_main->setText(m_sending ? tr2(u"Sending…", u"Sende …") : tr2(u"Submit", u"Senden"));
        m_main->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
        // An outcome keeps the button disabled after the sending has ended, so the same report is
        // not sent again from here while that outcome stands.
        m_main->setEnabled(!m_sending && !m_outcome);
    } else {
        m_main->setObjectName(QStringLiteral("qvn_bug_next"));
        m_main->setText(tr2(u"Continue", u"Weiter"));
        m_main->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
        m_main->setEnabled(true);
    }
    m_outcomeLine->setVisible(m_outcome.has_value());
    if (!m_outcome)
        return;
    m_outcomeLine->setText(m_outcome->text(QVNAccessModel::handleOf(m_actions.calls.access)));
    QPalette palette = m_outcomeLine->palette();
    using Kind = QVNBugReportOutcome::Kind;
    // Kinds other than sent and queued fall through to red, and a new kind would too unless it
    // gets a case here.
    const QColor colour = m_outcome->kind == Kind::sent ? QColor(0x1E, 0x8E, 0x3E)
        : m_outcome->kind == Kind::queued               ? QColor(0xD9, 0x73, 0x06)
                                                        : QColor(0xD7, 0x2C, 0x2C);
    palette.setColor(QPalette::WindowText, colour);
    m_outcomeLine->setPalette(palette);
}

// Sums up what the current page was built from, so that comparing two keys tells whether its
// widgets are out of date. A value that changes which widgets a page has, or a text it shows in a
// label, must be in here. The screenshot counts by its hash and the recording by its size, with -1
// for none so that it differs from an empty one. The separator keeps neighbouring parts apart:
// "ab" and "c" do not join to the same key as "a" and "bc".
QString QVNBugReportWizard::structureKey() const
{
    if (!m_draft)
        return {};
    QStringList parts{QString::number(m_draft->step()),
                      QString::number(int(m_draft->type())),
                      QString::number(int(m_draft->severity())),
                      QString::number(m_draft->screenshotPNG() ? qHash(*m_draft->screenshotPNG()) : 0),
                      QString::number(m_draft->recordingMP4() ? m_draft->recordingMP4()->size() : -1),
                      m_draft->recordingError().value_or(QString()),
                      m_draft->steps().join(u'\n'),
                      QString::number(m_showErrors)};
    // The review shows the texts themselves; the details step edits them in place.
    if (m_draft->step() >= QVNBugDraft::reviewStep)
        parts << m_draft->title() << m_draft->details() << m_draft->expected() << m_draft->actual()
              << m_draft->frequency() << m_draft->transcript().value_or(QString());
    return parts.join(u'\x1f');
}

// Typing a title passes through here on its way back from the draft. The title is not in the key
// before the review, so the page stays and the field keeps its focus and cursor; picking another
// type changes the key and rebuilds the page.
void QVNBugReportWizard::onDraftChanged()
{
    if (structureKey() != m_builtKey)
        rebuildPage();
    else
        updateErrors();
    updateHeader();
    updateFooter();
}

void QVNBugReportWizard::rebuildPage()
{
    if (!m_draft)
        return;
    m_builtKey = structureKey();
    QWidget* page = nullptr;
    switch (m_draft->step()) {
    case 0:
        page = choicesStep(false);
        break;
    case 1:
        page = choicesStep(true);
        break;
    case 2:
        page = detailsStep();
        break;
    case 3:
        page = stepsStep();
        break;
    default:
        page = reviewStep();
        break;
    }
    // Steps from 4 up show the review, and the name is capped to match: step 6 still gives
    // qvn_bug_step_4.
    page->setObjectName(QStringLiteral("qvn_bug_step_%1").arg(std::min(m_draft->step(), 4)));
    // The page shown before may be the one whose button or field is still handling the event
    // that changed the draft: it goes once that event is over.
    if (QWidget* previous = m_scroll->takeWidget()) {
        // takeWidget hands the old page over to this code. Left in the scroll area, it would be
        // deleted at once by setWidget, while one of its own buttons could still be in its click
        // handler.
        previous->hide();
        previous->setParent(nullptr);
        previous->deleteLater();
    }
    m_scroll->setWidget(page);
    updateErrors();
    updateHeader();
    updateFooter();
}

// A push button with labels laid out inside it instead of a text of its own, which is why the
// accessible name is set by hand. The mark is a character chosen when the row is built, so it
// changes with a rebuild of the page and not with the button's checked state.
QPushButton* QVNBugReportWizard::choiceRow(QWidget* parent, const QString& label, const QString& subtitle,
                                           bool selected)
{
    auto* row = new QPushButton(parent);
    row->setFlat(true);
    row->setCheckable(true);
    row->setChecked(selected);
    row->setAccessibleName(label);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 6, 6, 6);
    QLabel* radio = text(row, TextStyle::body, selected ? QStringLiteral("◉") : QStringLiteral("○"));
    if (!selected)
        kitLook::setSecondary(radio);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    words->addWidget(text(row, TextStyle::body, label));
    words->addWidget(secondary(row, TextStyle::caption, subtitle));
    layout->addWidget(radio, 0, Qt::AlignTop);
    layout->addLayout(words, 1);
    for (QLabel* child : row->findChildren<QLabel*>()) {
        // Without wrapping, the height does not depend on the width, so one minimum height can be
        // fixed below. The labels let mouse events through; otherwise a click on the words would
        // not reach the button.
        child->setWordWrap(false);
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A button does not ask its layout for its height.
    row->setMinimumHeight(layout->sizeHint().height());
    return row;
}

QWidget* QVNBugReportWizard::choicesStep(bool severities)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(14);
    if (!severities) {
        column->addWidget(text(page, TextStyle::subheadline,
                               tr2(u"What type of issue are you reporting?", u"Was für ein Problem meldest du?")));
        for (const auto& option : QVNBugOptions::types()) {
            QPushButton* row = choiceRow(page, option.label, option.subtitle, option.value == m_draft->type());
            row->setObjectName(u"qvn_type_"_qs + tavrin::enumToString(option.value));
            connect(row, &QPushButton::clicked, this, [this, row, value = option.value] {
                row->setChecked(true); // choosing the chosen row again keeps it chosen
                // The type is part of structureKey, so a new choice rebuilds the page, and that is
                // how the row chosen before loses its mark. The rows are in no button group.
                // Severities work the same way.
                m_draft->setType(value);
            });
            column->addWidget(row);
        }
    } else {
        column->addWidget(
            text(page, TextStyle::subheadline, tr2(u"How severe is this issue?", u"Wie schwer wiegt das Problem?")));
        for (const auto& option : QVNBugOptions::severities()) {
            QPushButton* row = choiceRow(page, option.label, option.subtitle, option.value == m_draft->severity());
            row->setObjectName(u"qvn_severity_"_qs + tavrin::enumToString(option.value));
            connect(row, &QPushButton::clicked, this, [this, row, value = option.value] {
                row->setChecked(true);
                m_draft->setSeverity(value);
            });
            column->addWidget(row);
        }
    }
    column->addStretch(1);
    return page;
}

QWidget* QVNBugReportWizard::detailsStep()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    // Adds a caption and a line edit tied straight to one of the draft's setters. textEdited fires
    // for the user's typing and not for text set by code, so filling in the field does not write
    // back to the draft.
    const auto field = [&](const QString& label, const QString& hint, const QString& value, const char* name,
                           void (QVNBugDraft::*set)(const QString&)) {
        column->addWidget(secondary(page, TextStyle::caption, label));
        auto* edit = new QLineEdit(value, page);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(hint);
        connect(edit, &QLineEdit::textEdited, m_draft, set);
        column->addWidget(edit);
    };
    field(tr2(u"Title *", u"Titel *"), tr2(u"Brief summary of the issue", u"Kurze Zusammenfassung"), m_draft->title(),
          "qvn_bug_title", &QVNBugDraft::setTitle);
    // Made with every details page, whether needed or not; updateErrors, which rebuildPage calls
    // after placing the page, decides if it is seen.
    m_titleError = failure(page, tr2(u"Please enter a title", u"Bitte einen Titel eingeben"), "qvn_bug_title_error");
    column->addWidget(m_titleError);

    column->addWidget(secondary(page, TextStyle::caption, tr2(u"Description *", u"Beschreibung *")));
    auto* details = new QPlainTextEdit(m_draft->details(), page);
    details->setObjectName(QStringLiteral("qvn_bug_description"));
    details->setMinimumHeight(96);
    // textChanged carries no text, so it is read from the widget. The signal also fires for text
    // set by code, but the initial text went in through the constructor, before this connection.
    connect(details, &QPlainTextEdit::textChanged, this,
            [this, details] { m_draft->setDetails(details->toPlainText()); });
    column->addWidget(details);
    m_detailsError = failure(page, tr2(u"Please enter a description", u"Bitte eine Beschreibung eingeben"),
                             "qvn_bug_description_error");
    column->addWidget(m_detailsError);

    field(tr2(u"Expected Behavior (Optional)", u"Erwartetes Verhalten (optional)"),
          tr2(u"What should happen?", u"Was sollte passieren?"), m_draft->expected(), "qvn_bug_expected",
          &QVNBugDraft::setExpected);
    field(tr2(u"Actual Behavior (Optional)", u"Tatsächliches Verhalten (optional)"),
          tr2(u"What actually happens?", u"Was passiert stattdessen?"), m_draft->actual(), "qvn_bug_actual",
          &QVNBugDraft::setActual);

    column->addWidget(
        secondary(page, TextStyle::caption, tr2(u"How often does this occur?", u"Wie oft passiert das?")));
    auto* frequency = new QComboBox(page);
    frequency->setObjectName(QStringLiteral("qvn_bug_frequency"));
    for (const QVNBugOptions::Frequency& option : QVNBugOptions::frequencies()) {
        frequency->addItem(option.label, option.wire);
        // The entry just added is the last one, hence count() - 1.
        if (option.wire == m_draft->frequency())
            frequency->setCurrentIndex(frequency->count() - 1);
    }
    // activated comes from the user's choice alone, so the preselection above does not reach the
    // draft. The draft gets the item's wire value, not the translated label.
    connect(frequency, &QComboBox::activated, this,
            [this, frequency](int index) { m_draft->setFrequency(frequency->itemData(index).toString()); });
    column->addWidget(frequency);
    column->addWidget(attachmentsSection(page));
    column->addStretch(1);
    return page;
}

// Picture and recording each have three forms: present, with a way to remove it; absent, with a
// button to make one; or absent with no handler, when nothing is shown. Removing one sets the
// draft's value to nullopt, which changes the key and so brings the button back. A recording error
// is shown beneath in any of these cases.
QWidget* QVNBugReportWizard::attachmentsSection(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(8);
    column->addWidget(text(section, TextStyle::subheadline, tr2(u"Attachments (Optional)", u"Anhänge (optional)")));
    if (const std::optional<QByteArray>& png = m_draft->screenshotPNG()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        auto* thumbnail = new QVNImage(*png, section);
        thumbnail->setObjectName(QStringLiteral("qvn_bug_thumbnail"));
        thumbnail->setFixedSize(72, 120);
        row->addWidget(thumbnail);
        auto* actions = new QVBoxLayout;
        actions->setSpacing(8);
        actions->addWidget(text(section, TextStyle::caption,
                                tr2(u"Screenshot Captured ", u"Screenshot aufgenommen ") + statusText::doneMark()));
        QPushButton* mark = button(section, tr2(u"Mark the problem", u"Problem markieren"), "qvn_bug_mark");
        connect(mark, &QPushButton::clicked, this, &QVNBugReportWizard::showAnnotation);
        QPushButton* remove = button(section, tr2(u"Remove", u"Entfernen"), "qvn_bug_remove_screenshot");
        kitLook::setFailure(remove);
        connect(remove, &QPushButton::clicked, this, [this] { m_draft->setScreenshotPNG(std::nullopt); });
        actions->addWidget(mark, 0, Qt::AlignLeft);
        actions->addWidget(remove, 0, Qt::AlignLeft);
        actions->addStretch(1);
        row->addLayout(actions, 1);
        column->addLayout(row);
    } else if (m_actions.requestScreenshot) {
        QPushButton* capture = button(section, tr2(u"Capture Screenshot", u"Screenshot aufnehmen"), "qvn_bug_capture");
        connect(capture, &QPushButton::clicked, this, [this] { m_actions.requestScreenshot(); });
        column->addWidget(capture, 0, Qt::AlignLeft);
    }
    if (const std::optional<QByteArray>& mp4 = m_draft->recordingMP4()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(text(section, TextStyle::caption,
                            tr2(u"Screen recording ", u"Bildschirmaufnahme ") + statusText::doneMark() + u" ("
                                + megabytes(mp4->size()) + u')',
                            "qvn_bug_recording"));
        QPushButton* remove = button(section, tr2(u"Remove", u"Entfernen"), "qvn_bug_remove_recording");
        kitLook::setFailure(remove);
        connect(remove, &QPushButton::clicked, this, [this] { m_draft->setRecordingMP4(std::nullopt); });
        row->addWidget(remove);
        row->addStretch(1);
        column->addLayout(row);
    } else if (m_actions.requestRecording) {
        QPushButton* record = button(section, tr2(u"Record Screen", u"Bildschirm aufnehmen"), "qvn_record_screen");
        connect(record, &QPushButton::clicked, this, [this] { m_actions.requestRecording(); });
        column->addWidget(record, 0, Qt::AlignLeft);
    }
    if (const std::optional<QString>& error = m_draft->recordingError())
        column->addWidget(failure(section, *error, "qvn_bug_recording_error"));
    return section;
}

QWidget* QVNBugReportWizard::stepsStep()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    column->addWidget(text(
        page, TextStyle::subheadline,
        tr2(u"Steps to reproduce (optional but helpful):", u"Schritte zum Nachstellen (optional, aber hilfreich):")));
    const QStringList& steps = m_draft->steps();
    column->addWidget(secondary(page, TextStyle::caption,
                                QStringLiteral("%1/%2").arg(steps.size()).arg(stepLimit) + tr2(u" steps", u" Schritte"),
                                "qvn_bug_step_count"));
    for (int index = 0; index < steps.size(); ++index) {
        auto* row = new QHBoxLayout;
        row->addWidget(secondary(page, TextStyle::body, QStringLiteral("%1.").arg(index + 1)), 0, Qt::AlignTop);
        row->addWidget(text(page, TextStyle::body, steps[index], nullptr), 1);
        QPushButton* remove = button(page, QStringLiteral("🗑"), nullptr);
        remove->setObjectName(QStringLiteral("qvn_bug_delete_step_%1").arg(index));
        remove->setFlat(true);
        remove->setAccessibleName(tr2(u"Delete step", u"Schritt löschen"));
        // The index is the one from when the row was built, so it is checked against the list as
        // it is now. Removing index 1 from A, B, C leaves A, C, and the rebuild numbers the rows
        // afresh.
        connect(remove, &QPushButton::clicked, this, [this, index] {
            QStringList kept = m_draft->steps();
            if (index < kept.size())
                kept.removeAt(index);
            m_draft->setSteps(kept);
        });
        row->addWidget(remove, 0, Qt::AlignTop);
        column->addLayout(row);
    }
    // True from stepLimit steps on: with a limit of 20, the input is still there at 19 steps and
    // gives way to the notice at 20. The notice has its number written into both texts, so a new
    // limit means changing them too.
    if (steps.size() > stepLimit - 1) {
        column->addWidget(secondary(page, TextStyle::caption,
                                    tr2(u"Maximum 20 steps reached", u"Höchstens 20 Schritte"), "qvn_bug_step_limit"));
    } else {
        auto* row = new QHBoxLayout;
        // Starts from m_newStep because a rebuild, such as after deleting a step, replaces this
        // field and would lose a half-typed text. Typing here does not touch the draft, so it
        // causes no rebuild itself.
        auto* input = new QLineEdit(m_newStep, page);
        input->setObjectName(QStringLiteral("qvn_bug_new_step"));
        input->setPlaceholderText(tr2(u"Add a step...", u"Schritt hinzufügen …"));
        QPushButton* add = button(page, tr2(u"Add", u"Hinzufügen"), "qvn_bug_add_step");
        add->setEnabled(!QVNBugDraft::trimSpacesAndTabs(m_newStep).isEmpty());
        connect(input, &QLineEdit::textEdited, this, [this, add](const QString& typed) {
            m_newStep = typed;
            add->setEnabled(!QVNBugDraft::trimSpacesAndTabs(typed).isEmpty());
        });
        connect(input, &QLineEdit::returnPressed, this, &QVNBugReportWizard::addStep);
        connect(add, &QPushButton::clicked, this, &QVNBugReportWizard::addStep);
        row->addWidget(input, 1);
        row->addWidget(add);
        column->addLayout(row);
    }
    column->addStretch(1);
    return page;
}

void QVNBugReportWizard::addStep()
{
    // Trimmed first and cut afterwards, so leading blanks do not use up the length. The checks are
    // repeated here because Return in the field arrives without passing the Add button and its
    // enabled state.
    const QString step = QVNBugDraft::trimSpacesAndTabs(m_newStep).left(stepLength);
    if (step.isEmpty() || m_draft->steps().size() > stepLimit - 1)
        return;
    // Cleared before setSteps: the steps are in structureKey, so that call leads to a new page,
    // whose input is filled from m_newStep and would otherwise show the added step again.
    m_newStep.clear();
    m_draft->setSteps(m_draft->steps() + QStringList{step});
    // The field typed in went with the old page, which has left the widget tree, so the name finds
    // its successor and the next step can be typed straight away. After the last allowed step
    // there is no field, and nothing is focused.
    if (auto* input = findChild<QLineEdit*>(QStringLiteral("qvn_bug_new_step")))
        input->setFocus();
}

// Messages wait until m_showErrors is set and then follow the draft as it is edited, so one
// vanishes with the first real character typed. A title of blanks alone counts as empty. The
// labels belong to the details page and may be absent on others, hence the checks.
void QVNBugReportWizard::updateErrors()
{
    if (!m_draft)
        return;
    if (m_titleError)
        m_titleError->setVisible(m_showErrors && m_draft->title().trimmed().isEmpty());
    if (m_detailsError)
        m_detailsError->setVisible(m_showErrors && m_draft->details().trimmed().isEmpty());
}

} // namespace tavrin::quillon
