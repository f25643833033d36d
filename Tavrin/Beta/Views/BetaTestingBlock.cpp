/*
 * Builds the settings block and keeps its line, button and switch in step with the shared access
 * model and the stored settings. The constructor creates the widgets and subscribes to the model;
 * the model's signals, the first check and the preparation of a verification end in refresh(),
 * which works out the display from the current state. The two coroutines hold the block through a
 * QPointer, so they may outlast it, but they hold the service by reference, so the service has to
 * outlive them.
 */
#include "Tavrin/Beta/Views/BetaTestingBlock.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "Tavrin/Beta/BetaSettings.h"
#include "Tavrin/Beta/BetaTexts.h"
#include "Tavrin/Beta/QuillonKitService.h"
#include "Tavrin/Beta/Views/VerificationSheet.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolHeading.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"

#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

using quillon::QVNAccess;
using quillon::QVNAccessModel;

BetaTestingBlock::BetaTestingBlock(QuillonKitService& service, std::function<void()> sendFeedback,
                                   std::function<void(bool)> overlaySwitched, QWidget* parent)
    : QWidget(parent),
      m_service(service),
      m_sendFeedback(std::move(sendFeedback)),
      m_overlaySwitched(std::move(overlaySwitched))
{
    setObjectName(QStringLiteral("beta.block"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* symbol = new SymbolIcon(QStringLiteral("ladybug"), 15);
    symbol->setObjectName(QStringLiteral("beta.block.symbol"));
    layout->addWidget(symbolHeading(symbol, QStringLiteral("Beta Testing")));
    m_line = new KitLabel;
    m_line->setObjectName(QStringLiteral("beta.block.line"));
    m_line->style(TextStyle::caption).tone(KitLabel::Tone::secondary).wrapping();
    layout->addWidget(m_line);
    auto* row = new QHBoxLayout;
    m_button = new QPushButton;
    m_button->setObjectName(QStringLiteral("beta.block.button"));
    row->addWidget(m_button);
    row->addStretch(1);
    layout->addLayout(row);
    m_overlay = new QCheckBox(QString::fromUtf16(betaTexts::overlaySwitch));
    m_overlay->setObjectName(QStringLiteral("beta.block.overlay"));
    m_overlay->setToolTip(QStringLiteral("Turned off, the button goes at the next start."));
    // Set before toggled is connected below, so building the block neither writes the setting back
    // nor calls m_overlaySwitched.
    m_overlay->setChecked(BetaSettings::read(m_service.settings()).testerOverlay);
    layout->addWidget(m_overlay);
    connect(m_button, &QPushButton::clicked, this, [this] { act(); });
    connect(m_overlay, &QCheckBox::toggled, this, [this](bool on) {
        betaSettings::setTesterOverlay(m_service.settings(), on);
        if (m_overlaySwitched)
            m_overlaySwitched(on);
    });
    QVNAccessModel& access = m_service.context().access();
    connect(&access, &QVNAccessModel::accessChanged, this, [this] { refresh(); });
    connect(&access, &QVNAccessModel::handleChanged, this, [this] { refresh(); });
    // Needs the line, the button and the switch to exist already, as it touches them without a
    // check.
    refresh();
}

void BetaTestingBlock::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Without a service there is nobody to ask.
    if (m_checked || m_checking || !setUp())
        return;
    // Holds off a second question while the first is pending; m_checked holds it off afterwards.
    // Hiding and showing the block again therefore does not ask twice.
    m_checking = true;
    // What the coroutine needs comes in as parameters, which are kept in its frame. Captures would
    // live in the temporary lambda and be gone after the first suspension.
    [](QPointer<BetaTestingBlock> self, QuillonKitService& service) -> QCoro::Task<> {
        auto asking = service.access(false);
        co_await asking;
        if (!self)
            co_return;
        self->m_checking = false;
        self->m_checked = true;
        self->refresh();
    }(this, m_service);
}

bool BetaTestingBlock::setUp() const
{
    return BetaSettings::read(m_service.settings()).hasService();
}

void BetaTestingBlock::refresh()
{
    if (!setUp()) {
        m_line->setText(QString::fromUtf16(betaTexts::notSetUp));
        m_button->hide();
        m_overlay->hide();
        return;
    }
    const QVNAccessModel& model = m_service.context().access();
    const bool ready = model.access() == QVNAccess::ready;
    const BetaSettings settings = BetaSettings::read(m_service.settings());
    m_line->setText(betaTexts::blockLine({ready, model.handle(), m_unreachable, settings.betaTester, m_checked}));
    m_button->setText(betaTexts::blockButton(ready, m_busy));
    // Only a user without access is held back by a running preparation. If the access turns ready
    // meanwhile, the button already leads to the feedback and stays usable.
    m_button->setEnabled(ready || !m_busy);
}

void BetaTestingBlock::act()
{
    if (!setUp())
        return;
    // Reads the model at the click rather than trusting the button's last text.
    if (m_service.context().access().access() == QVNAccess::ready) {
        if (m_sendFeedback)
            m_sendFeedback();
        return;
    }
    becomeTester();
}

void BetaTestingBlock::becomeTester()
{
    if (m_busy)
        return;
    m_busy = true;
    refresh();
    [](QPointer<BetaTestingBlock> self, QuillonKitService& service) -> QCoro::Task<> {
        auto preparing = service.prepareVerification();
        const bool ready = co_await preparing;
        if (!self)
            co_return;
        // Kept for the line until the next try, so a later success clears the message again.
        self->m_unreachable = !ready;
        self->m_busy = false;
        self->refresh();
        if (!ready)
            co_return;
        // The callback holds the service and not the block, so a new tester is remembered even
        // when the block has gone by then. The block's own line follows through the model's
        // signals.
        verificationSheet::present(self, service.context(), [&service](QVNAccess access) {
            if (access == QVNAccess::ready)
                service.rememberTester();
        });
    }(this, m_service);
}

} // namespace tavrin
