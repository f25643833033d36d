// The wizard's last step and its way out: the review, the privacy check, the submission and the
// sheets it opens over itself (voice input, marking the screenshot).

#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Reports/QVNBugOptions.h"
#include "QuillonKit/Views/KitLook.h"
#include "QuillonKit/Views/QVNBugReportWizard.h"
#include "QuillonKit/Views/QVNImage.h"
#include "QuillonKit/Views/QVNPrivacyCheck.h"
#include "QuillonKit/Views/QVNScreenshotAnnotationEditor.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin::quillon {

namespace {

using kitLook::TextStyle;

QString inLanguage(const char16_t* english, const char16_t* german)
{
    return QVNL10n::text(english, german);
}

// A review value on as many lines as it has, each cut to the row's width with "…" where it is
// longer, the whole value in its tool tip then.
class ElidedLines final : public QLabel {
public:
    ElidedLines(const QString& full, QWidget* parent) : QLabel(parent), m_full(full)
    {
        setMinimumWidth(1);
        setText(full);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        QStringList lines = m_full.split(u'\n');
        for (QString& line : lines)
            line = fontMetrics().elidedText(line, Qt::ElideRight, contentsRect().width());
        const QString shown = lines.join(u'\n');
        setToolTip(shown == m_full ? QString() : m_full);
        if (shown != text())
            setText(shown);
    }
    QSize minimumSizeHint() const override { return {1, QLabel::minimumSizeHint().height()}; }

private:
    QString m_full;
};

QLabel* captionLabel(QWidget* parent, const QString& content, const char* name)
{
    QLabel* label = kitLook::label(TextStyle::caption, parent);
    label->setText(content);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

QString QVNBugReportWizard::megabytes(qint64 bytes)
{
    return QLocale().toString(double(bytes) / 1e6, 'f', 1) + u" MB"_qs;
}

QPushButton* QVNBugReportWizard::reviewRow(QWidget* parent, const QString& key, const QString& label,
                                           const QString& value, int step)
{
    auto* row = new QPushButton(parent);
    row->setObjectName(u"qvn_review_"_qs + key);
    row->setFlat(true);
    row->setAccessibleName(label);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(2);
    QLabel* title = kitLook::label(TextStyle::caption, row);
    title->setText(label);
    kitLook::setSecondary(title);
    // In body size, the label's own font.
    QLabel* shown = new ElidedLines(value.isEmpty() ? QStringLiteral("—") : value, row);
    shown->setTextFormat(Qt::PlainText);
    shown->setObjectName(u"qvn_review_value_"_qs + key);
    column->addWidget(title);
    column->addWidget(shown);
    for (QLabel* child : row->findChildren<QLabel*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    shown->setWordWrap(false);
    row->setMinimumHeight(column->sizeHint().height());
    connect(row, &QPushButton::clicked, this, [this, step] { m_draft->setStep(step); });
    return row;
}

QWidget* QVNBugReportWizard::reviewStep()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(10);
    QLabel* heading = kitLook::label(TextStyle::subheadline, page);
    heading->setText(inLanguage(u"Review your bug report:", u"Prüfe deinen Bericht:"));
    column->addWidget(heading);
    if (m_draft->transcript()) {
        QLabel* note = captionLabel(
            page,
            inLanguage(u"Filled in from your voice note — check and correct anything that's off.",
                       u"Aus deiner Sprachnotiz ausgefüllt — prüfe und korrigiere, was nicht stimmt."),
            "qvn_review_voice_note");
        kitLook::setSecondary(note);
        column->addWidget(note);
    }
    QString type;
    for (const auto& option : QVNBugOptions::types())
        if (option.value == m_draft->type())
            type = option.label;
    QString severity;
    for (const auto& option : QVNBugOptions::severities())
        if (option.value == m_draft->severity())
            severity = option.label;
    QString frequency = m_draft->frequency();
    for (const QVNBugOptions::Frequency& option : QVNBugOptions::frequencies())
        if (option.wire == m_draft->frequency()) {
            frequency = option.label;
            break;
        }
    column->addWidget(reviewRow(page, u"type"_qs, inLanguage(u"Type", u"Art"), type, 0));
    column->addWidget(reviewRow(page, u"severity"_qs, inLanguage(u"Severity", u"Schwere"), severity, 1));
    column->addWidget(reviewRow(page, u"title"_qs, inLanguage(u"Title", u"Titel"), m_draft->title(), 2));
    column->addWidget(
        reviewRow(page, u"description"_qs, inLanguage(u"Description", u"Beschreibung"), m_draft->details(), 2));
    if (!m_draft->expected().isEmpty())
        column->addWidget(
            reviewRow(page, u"expected"_qs, inLanguage(u"Expected", u"Erwartet"), m_draft->expected(), 2));
    if (!m_draft->actual().isEmpty())
        column->addWidget(reviewRow(page, u"actual"_qs, inLanguage(u"Actual", u"Tatsächlich"), m_draft->actual(), 2));
    column->addWidget(reviewRow(page, u"frequency"_qs, inLanguage(u"Frequency", u"Häufigkeit"), frequency, 2));
    if (!m_draft->steps().isEmpty()) {
        QStringList lines;
        for (int index = 0; index < m_draft->steps().size(); ++index)
            lines << QStringLiteral("%1. %2").arg(index + 1).arg(m_draft->steps()[index]);
        column->addWidget(
            reviewRow(page, u"steps"_qs, inLanguage(u"Reproduction Steps", u"Schritte"), lines.join(u'\n'), 3));
    }
    column->addWidget(reviewAttachments(page));
    if (m_showErrors && !m_draft->isComplete()) {
        QLabel* missing = captionLabel(
            page, inLanguage(u"Title and description are required.", u"Titel und Beschreibung fehlen noch."),
            "qvn_review_missing");
        kitLook::setFailure(missing);
        column->addWidget(missing);
    }
    QLabel* included = captionLabel(
        page,
        inLanguage(u"Device info, app version, and recent actions will be automatically included.",
                   u"Geräteinfos, App-Version und die letzten Aktionen werden automatisch mitgeschickt."),
        "qvn_review_included");
    kitLook::setSecondary(included);
    column->addWidget(included);
    column->addStretch(1);
    return page;
}

QWidget* QVNBugReportWizard::reviewAttachments(QWidget* parent)
{
    auto* section = new QWidget(parent);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    if (const std::optional<QByteArray>& png = m_draft->screenshotPNG()) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        auto* thumbnail = new QVNImage(*png, section);
        thumbnail->setObjectName(QStringLiteral("qvn_review_thumbnail"));
        thumbnail->setFixedSize(48, 80);
        row->addWidget(thumbnail);
        row->addWidget(captionLabel(section,
                                    inLanguage(u"Screenshot will be included", u"Screenshot wird mitgeschickt"),
                                    "qvn_review_screenshot"),
                       1);
        column->addLayout(row);
    } else if (m_actions.requestScreenshot) {
        auto* capture = new QPushButton(inLanguage(u"Capture Screenshot", u"Screenshot aufnehmen"), section);
        capture->setObjectName(QStringLiteral("qvn_bug_capture"));
        connect(capture, &QPushButton::clicked, this, [this] { m_actions.requestScreenshot(); });
        column->addWidget(capture, 0, Qt::AlignLeft);
    }
    if (const std::optional<QByteArray>& mp4 = m_draft->recordingMP4())
        column->addWidget(
            captionLabel(section,
                         inLanguage(u"Screen recording will be included (", u"Bildschirmaufnahme wird mitgeschickt (")
                             + megabytes(mp4->size()) + u')',
                         "qvn_review_recording"));
    return section;
}

void QVNBugReportWizard::requestSubmit()
{
    if (m_sending || m_outcome)
        return;
    if (!m_draft->isComplete()) {
        m_showErrors = true;
        m_draft->setStep(2);
        rebuildPage();
        return;
    }
    if (!m_draft->screenshotPNG() && !m_draft->recordingMP4()) {
        submit();
        return;
    }
    showPrivacyCheck();
}

void QVNBugReportWizard::showPrivacyCheck()
{
    privacyCheck::ask(this, [wizard = QPointer<QVNBugReportWizard>(this)] {
        if (wizard)
            wizard->submit();
    });
}

void QVNBugReportWizard::showAnnotation()
{
    if (!m_draft->screenshotPNG())
        return;
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("qvn_annotation_sheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    auto* editor = new QVNScreenshotAnnotationEditor(*m_draft->screenshotPNG(), sheet);
    column->addWidget(editor);
    connect(editor, &QVNScreenshotAnnotationEditor::done, this, [this, sheet](const QByteArray& png) {
        m_draft->setScreenshotPNG(png);
        sheet->close();
    });
    connect(editor, &QVNScreenshotAnnotationEditor::cancelled, sheet, &QDialog::close);
    sheet->resize(720, 560);
    m_sheet = sheet;
    sheet->open();
}

void QVNBugReportWizard::showVoice()
{
    auto* sheet = new QDialog(this);
    sheet->setObjectName(QStringLiteral("qvn_voice_sheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    QPointer<QDialog> guard(sheet);
    const auto close = [guard] {
        if (guard)
            guard->close();
    };
    column->addWidget(m_actions.voiceSheet(
        sheet,
        [this, close](std::optional<VoiceBugExtractResponse> fields, std::optional<QString> language) {
            close();
            applyVoiceResult(fields, language);
        },
        close));
    m_sheet = sheet;
    sheet->open();
}

void QVNBugReportWizard::applyVoiceResult(const std::optional<VoiceBugExtractResponse>& fields,
                                          const std::optional<QString>& language)
{
    if (!fields)
        return;
    m_draft->apply(*fields, language);
    m_draft->setStep(2);
}

void QVNBugReportWizard::submit()
{
    if (m_sending || m_outcome || !m_draft)
        return;
    m_sending = true;
    updateFooter();
    runSubmission(this, m_draft, m_actions, m_draft->screenshotPNG(), m_draft->recordingMP4());
}

void QVNBugReportWizard::finishSubmission(QVNBugReportOutcome outcome)
{
    m_outcome = outcome;
    m_sending = false;
    updateFooter();
}

QCoro::Task<QVNBugReportOutcome> QVNBugReportWizard::deliver(QPointer<QVNBugDraft> draft, Actions actions,
                                                             std::optional<QByteArray> screenshot,
                                                             std::optional<QByteArray> recording)
{
    if (!actions.calls.hasKit())
        co_return QVNBugReportOutcome{};
    auto asking = actions.calls.currentScreenName();
    const std::optional<QString> screen = co_await asking;
    if (!draft)
        co_return QVNBugReportOutcome{};
    BugReportInput input = draft->input(screen.value_or(QStringLiteral("Unknown")));
    std::vector<AttachmentInput> attachments;
    if (screenshot)
        attachments.push_back({u"screenshot.png"_qs, AttachmentFileType::screenshot, u"image/png"_qs, *screenshot});
    if (recording)
        attachments.push_back(
            {u"screen_recording.mp4"_qs, AttachmentFileType::screenRecording, u"video/mp4"_qs, *recording});
    auto reading = actions.calls.networkLog();
    const std::optional<QByteArray> log = co_await reading;
    if (log)
        attachments.push_back({u"network_log.json"_qs, AttachmentFileType::image, u"application/json"_qs, *log});
    auto sending = actions.calls.queueAndSend(std::move(input), std::move(attachments));
    co_return co_await sending;
}

QCoro::Task<> QVNBugReportWizard::runSubmission(QPointer<QVNBugReportWizard> wizard, QPointer<QVNBugDraft> draft,
                                                Actions actions, std::optional<QByteArray> screenshot,
                                                std::optional<QByteArray> recording)
{
    using Kind = QVNBugReportOutcome::Kind;
    const bool kit = actions.calls.hasKit();
    QVNBugReportOutcome outcome;
    try {
        auto delivering = deliver(draft, actions, std::move(screenshot), std::move(recording));
        outcome = co_await delivering;
    } catch (const std::exception& error) {
        qWarning("the bug report did not reach the kit: %s", error.what());
    }
    if (wizard)
        wizard->finishSubmission(outcome);
    // Without a kit nothing was kept: the wizard stays open over the draft as it was.
    if (!kit)
        co_return;
    if (actions.thank && (outcome.kind == Kind::sent || outcome.kind == Kind::queued))
        actions.thank(outcome.kind == Kind::queued);
    auto reading = actions.pacing.pause(outcome.kind == Kind::refused ? std::chrono::milliseconds(4400)
                                                                      : std::chrono::milliseconds(1400));
    co_await reading;
    if (draft)
        draft->reset();
    if (wizard) {
        Q_EMIT wizard->submissionFinished();
        Q_EMIT wizard->closeRequested();
    }
}

} // namespace tavrin::quillon
