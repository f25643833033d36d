/*
 * Shows and edits the endpoint's address, model and API key, and runs a connection test against
 * it. Address and model go into the host's configuration at each keystroke, while the key is read
 * from the keychain on first show and written back after a pause in typing. Return, a picked model
 * and the test all have the host set up its provider. Results and failed saves share one line,
 * m_test, which refresh() draws together with the Pick menu. The two coroutines check after each
 * wait that the widget still exists before they touch a member.
 */
#include "Tavrin/AI/Views/OpenAIEndpointSettings.h"

#include "Tavrin/AI/EndpointModels.h"
#include "Tavrin/AI/EndpointSettingsHost.h"
#include "Tavrin/AI/EndpointTestResult.h"
#include "Tavrin/AI/OpenAIKeyWrites.h"
#include "Tavrin/AI/OpenAIKeychain.h"
#include "Tavrin/DesignKit/LiveReachArea.h"
#include "Tavrin/DesignKit/ScaleFollower.h"
#include "Tavrin/DesignKit/Typography.h"
#include "common/PendingOperation.h"
#include "common/PlatformText.h"
#include "common/StatusText.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Limits the model listing only; the provider setup that runTest() waits for first is not covered
// by it.
constexpr int testTimeoutSeconds = 15;
// Key edits reach the keychain once typing pauses, never from the GUI thread.
constexpr int keyWriteDelayMs = 300;

// The field grows and shrinks with the row between 120 pixels and `width`, so a 300 pixel field in
// a narrow pane may end at 120 but no lower.
QLineEdit* field(const QString& placeholder, int width, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setPlaceholderText(placeholder);
    // As wide as `width` where there is room, narrower in a small window.
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    edit->setMinimumWidth(120);
    edit->setMaximumWidth(width);
    return edit;
}

} // namespace

OpenAIEndpointSettings::OpenAIEndpointSettings(EndpointSettingsHost& host, QWidget* parent)
    : QWidget(parent),
      m_host(host),
      m_address(field(QStringLiteral("http://localhost:11434/v1"), 300, this)),
      m_model(field(QStringLiteral("qwen3:8b"), 220, this)),
      m_pick(new QToolButton(this)),
      m_keyField(field(QStringLiteral("Optional — not needed for Ollama or LM Studio"), 300, this)),
      m_testButton(new QPushButton(QStringLiteral("Test Connection"), this)),
      m_result(new QLabel(this)),
      m_note(
          new QLabel(PlatformText::shown(QStringLiteral(
                         "Tavrin sends the project context — README, manifest, file tree and a git-log summary — "
                         "to this address and nowhere else. The key is kept in your keyring and travels only "
                         "over https or to this computer. The endpoint can’t read the repo itself, so reports rest on "
                         "that context; missions and work runs still need Claude Code.")),
                     this)),
      m_keyWriteDelay(new QTimer(this))
{
    // The address, the model and Test Connection decide where the key and the projects' context
    // go; the key field holds the secret.
    liveReachArea::address(this);
    m_keyField->setEchoMode(QLineEdit::Password);
    liveReachArea::secret(m_keyField);
    m_address->setAccessibleName(QStringLiteral("Endpoint address"));
    m_model->setAccessibleName(QStringLiteral("Endpoint model"));
    m_keyField->setAccessibleName(QStringLiteral("API key"));
    m_pick->setText(QStringLiteral("Pick"));
    // A click opens the menu directly. refresh() fills this menu without a null check, so it has
    // to be set before the first refresh().
    m_pick->setPopupMode(QToolButton::InstantPopup);
    m_pick->setMenu(new QMenu(m_pick));
    m_result->setObjectName(QStringLiteral("testResult"));
    m_result->setForegroundRole(QPalette::PlaceholderText);
    m_result->setWordWrap(true);
    m_result->setMaximumWidth(360);
    m_note->setWordWrap(true);
    m_note->setForegroundRole(QPalette::PlaceholderText);
    // Each start() restarts the single shot, so a burst of typing ends in one write: keystrokes at
    // 0, 100 and 200 ms lead to a single submit at about 500 ms.
    m_keyWriteDelay->setSingleShot(true);
    m_keyWriteDelay->setInterval(keyWriteDelayMs);

    auto* testRow = new QWidget(this);
    auto* testLayout = new QHBoxLayout(testRow);
    testLayout->setContentsMargins(0, 0, 0, 0);
    testLayout->setSpacing(10);
    testLayout->addWidget(m_testButton);
    testLayout->addWidget(m_result, 1);
    testLayout->addStretch(); // the button keeps its own width while no result shows

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0); // lines up with the rows of the pane around it
    layout->setSpacing(10);
    layout->addWidget(row(QStringLiteral("Address:"), m_address));
    layout->addWidget(row(QStringLiteral("Model:"), m_model, m_pick));
    layout->addWidget(row(QStringLiteral("API key:"), m_keyField));
    layout->addWidget(testRow);
    layout->addWidget(m_note);
    layout->addStretch();

    // setText() does not emit textEdited, so filling the fields from the configuration does not
    // save it straight back.
    m_address->setText(m_host.config().openAIEndpoint);
    m_model->setText(m_host.config().openAIModel);
    // The lambdas may hold `text` by reference because updateConfig() runs the edit before it
    // returns. Typing only saves; the provider is set up later, by commit() or the test.
    connect(m_address, &QLineEdit::textEdited, this,
            [this](const QString& text) { updateConfig([&text](WibbeltConfig& c) { c.openAIEndpoint = text; }); });
    connect(m_model, &QLineEdit::textEdited, this,
            [this](const QString& text) { updateConfig([&text](WibbeltConfig& c) { c.openAIModel = text; }); });
    // Until the stored key has been read, typing is only kept in m_key. loadKey() starts the delay
    // for it once the read is over, or the destructor submits it.
    connect(m_keyField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_key = text;
        if (m_loaded)
            m_keyWriteDelay->start();
    });
    // m_key is read when the timer fires, not when it was started, so the latest text is what gets
    // written.
    connect(m_keyWriteDelay, &QTimer::timeout, this, [this] { OpenAIKeyWrites::submit(m_key); });
    for (QLineEdit* edit : {m_address, m_model, m_keyField})
        connect(edit, &QLineEdit::returnPressed, this, &OpenAIEndpointSettings::commit);
    connect(m_testButton, &QPushButton::clicked, this, [this] { runTest(); });
    // Runs after the rows exist, since row() collects the labels that applyFonts() goes through.
    applyFonts();
    refresh();
    ScaleFollower::follow(this, [this] { applyFonts(); });
}

OpenAIEndpointSettings::~OpenAIEndpointSettings()
{
    // Typed before the stored key was read counts as well: typing wins over the stored key.
    if (m_keyWriteDelay->isActive() || (!m_loaded && !m_key.isEmpty()))
        OpenAIKeyWrites::submit(m_key);
}

// Every title is 100 pixels wide, so the fields of all rows start at the same x. The title is also
// remembered in m_rowLabels, which is how applyFonts() reaches it later.
QWidget* OpenAIEndpointSettings::row(const QString& label, QWidget* content, QWidget* extra)
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(label, line);
    title->setFixedWidth(100);
    m_rowLabels << title;
    layout->addWidget(title);
    layout->addWidget(content, 1);
    if (extra)
        layout->addWidget(extra);
    layout->addStretch();
    return line;
}

void OpenAIEndpointSettings::updateConfig(const std::function<void(WibbeltConfig&)>& edit)
{
    // Edits a copy and hands the whole configuration back, so the other settings keep their
    // values. The new value is set before the save, and a failed save does not roll it back here;
    // it only puts a message on the result line.
    WibbeltConfig config = m_host.config();
    edit(config);
    m_host.setConfig(config);
    if (const Result<void> saved = m_host.config().save(); !saved) {
        m_test = statusText::notSaved(QStringLiteral("Settings"), saved.error());
        refresh();
    }
}

void OpenAIEndpointSettings::commit()
{
    m_host.setupProvider();
}

void OpenAIEndpointSettings::pick(const QString& model)
{
    // setText() emits no textEdited, so the configuration has to be written here explicitly, and
    // before commit() so that the provider is set up with the picked model.
    m_model->setText(model);
    updateConfig([&model](WibbeltConfig& c) { c.openAIModel = model; });
    commit();
}

void OpenAIEndpointSettings::showEvent(QShowEvent* event)
{
    // The keychain is first read when the pane is shown, not when it is built. The two flags keep
    // a second show from reading again, both during the read and after it.
    QWidget::showEvent(event);
    if (!m_loaded && !m_loading)
        loadKey();
}

// Reads the stored key once and settles which key counts, the stored one or one typed meanwhile.
// Nothing after the wait may touch a member until finish() has confirmed that the widget is still
// there.
QCoro::Task<> OpenAIEndpointSettings::loadKey()
{
    PendingOperation pending(*this, m_loading);
    QCoro::Task<std::optional<QString>> reading = OpenAIKeychain::load();
    const std::optional<QString> stored = co_await reading;
    if (!pending.finish())
        co_return;
    m_loaded = true;
    // Typing while the key was read wins over the stored key.
    if (m_key.isEmpty()) {
        // A missing stored key becomes an empty string. Showing it emits no textEdited, so the key
        // just read is not written back.
        m_key = stored.value_or(QString());
        m_keyField->setText(m_key);
    } else {
        // Those keystrokes came while m_loaded was false and started no timer, so the write is
        // started here.
        m_keyWriteDelay->start();
    }
}

// Clears the old result, sets up the provider with the current settings, then asks the endpoint
// for its models. The refresh() at the start shows the running state, the one at the end the
// outcome.
QCoro::Task<> OpenAIEndpointSettings::runTest()
{
    PendingOperation pending(*this, m_testing);
    m_test.reset();
    refresh();
    co_await m_host.setupProvider();
    if (!pending.ownerAlive())
        co_return;
    // The outcome stays in locals until finish() has passed, because the widget may be destroyed
    // while the listing runs and the catch block must not write to a member.
    std::optional<QString> failure;
    QStringList models;
    try {
        QCoro::Task<QStringList> asking = EndpointModels::list(m_host.config().openAIEndpoint, testTimeoutSeconds);
        models = co_await asking;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!pending.finish())
        co_return;
    if (failure) {
        m_test = failure;
    } else {
        // Only a successful listing replaces the offered models; after a failed test the Pick menu
        // keeps the earlier ones. The model is read from the configuration now, so a change typed
        // during the test counts.
        m_offered = models;
        m_test = EndpointTestResult::line(models, m_host.config().openAIModel);
    }
    refresh();
}

// Draws everything from m_testing, m_test and m_offered, so whoever changes one of them calls this
// afterwards. The disabled button keeps a click from starting a second test.
void OpenAIEndpointSettings::refresh()
{
    m_testButton->setText(m_testing ? QStringLiteral("Testing…") : QStringLiteral("Test Connection"));
    m_testButton->setEnabled(!m_testing);
    m_result->setText(m_test.value_or(QString()));
    m_result->setVisible(m_test.has_value());
    QMenu* menu = m_pick->menu();
    menu->clear();
    // Only the label goes through literalOnControl(); the action keeps its own copy of the plain
    // model name, which is what pick() stores.
    for (const QString& model : std::as_const(m_offered))
        menu->addAction(PlatformText::literalOnControl(model), this, [this, model] { pick(model); });
    m_pick->setVisible(!m_offered.isEmpty());
}

void OpenAIEndpointSettings::applyFonts()
{
    for (QLabel* label : std::as_const(m_rowLabels))
        label->setFont(bfont(this, TextStyle::body));
    m_result->setFont(bfont(this, TextStyle::caption));
    m_note->setFont(bfont(this, TextStyle::caption));
}

} // namespace tavrin
