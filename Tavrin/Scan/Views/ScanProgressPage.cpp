/*
 * Shows how the store's scan stands, next to the end of the application log. The build methods
 * create the widgets once and keep pointers to those that change; refresh() then copies the
 * store's state into them whenever the scan or status aspect changes. The log takes a separate
 * path: a timer tick calls refreshLog(), which starts the coroutine readLog() unless one is
 * running, and showLog() rebuilds the rows from the lines it brought back. The buttons act on the
 * store, which in turn drives the page.
 */
#include "Tavrin/Scan/Views/ScanProgressPage.h"

#include "Tavrin/DesignKit/BusyMark.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/WidgetSwap.h"
#include "Tavrin/MainWindow/Views/PaneParts.h"
#include "Tavrin/Scan/LogTail.h"
#include "Tavrin/Scan/ScanProgress.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Cancelled.h"
#include "common/PendingOperation.h"
#include "common/PlatformText.h"
#include "common/WibbeltLogger.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Less the margins of 20 on both sides, this leaves 420 for the sections.
constexpr int columnWidth = 460;

// A rounded patch in the quaternary fill at `opacity`, behind its content.
QWidget* patch(const QString& name, int radius, double opacity)
{
    // The object name doubles as the style sheet's selector, which keeps the fill and the rounded
    // corners off the child widgets. The colour is worked out once, from the palette at creation.
    auto* widget = new QWidget;
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground);
    widget->setStyleSheet(
        QStringLiteral("#%1 { background: %2; border-radius: %3px; }")
            .arg(name, Color::css(Color::withOpacity(Color::quaternaryFill(widget->palette()), opacity)))
            .arg(radius));
    return widget;
}

// A plain line leaves the switch and takes the secondary text colour, the one tone that depends on
// the palette passed in.
QColor toneColor(scanProgress::LineTone tone, const QPalette& palette)
{
    switch (tone) {
    case scanProgress::LineTone::failure:
        return Color::systemRed();
    case scanProgress::LineTone::success:
        return Color::systemGreen();
    case scanProgress::LineTone::plain:
        break;
    }
    return Color::secondary(palette);
}

} // namespace

ScanProgressPage::ScanProgressPage(WibbeltStore& store, QWidget* parent)
    : ScanProgressPage(store, WibbeltLogger::logFilePath(), LogTail::read, parent)
{
}

ScanProgressPage::ScanProgressPage(WibbeltStore& store, QString logPath, LogReader reader, QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_logPath(std::move(logPath)),
      m_reader(std::move(reader)),
      m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("scanProgressPage"));
    auto* column = new QWidget;
    column->setFixedWidth(columnWidth);
    auto* sections = new QVBoxLayout(column);
    sections->setContentsMargins(20, 20, 20, 20);
    sections->setSpacing(16);
    // The build methods set the widget pointers that refresh() and showLog() use without a null
    // check, so they all have to run before the first of those calls below.
    sections->addWidget(buildHeader());
    sections->addWidget(buildProgress());
    sections->addWidget(buildCurrentProject());
    sections->addWidget(buildLog());
    sections->addWidget(buildButtons());

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 24);
    page->addWidget(column, 0, Qt::AlignHCenter);
    page->addStretch(1);

    connect(&m_store, &WibbeltStore::changed, this, [this](StoreAspects aspects) {
        // One of the two aspects is enough, as the status line can change without the scan's
        // counts.
        if (aspects & (StoreAspect::Scan | StoreAspect::Status))
            refresh();
    });
    m_timer->setInterval(refreshMs);
    // The timer runs for as long as the page exists and the tick itself checks for a scan. A scan
    // that starts while the page is open is thus followed without restarting anything.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (m_store.state().isScanning)
            refreshLog();
    });
    m_timer->start();
    refresh();
    // With no lines read yet, this hides the log section until the first read brings some. That
    // read is started next, whether or not a scan is running.
    showLog();
    refreshLog();
}

QWidget* ScanProgressPage::buildHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new KitLabel;
    m_title->style(TextStyle::headline);
    m_status = new KitLabel;
    m_status->setObjectName(QStringLiteral("scanStatus"));
    m_status->style(TextStyle::caption).tone(KitLabel::Tone::secondary).maxLines(1);
    texts->addWidget(m_title);
    texts->addWidget(m_status);
    row->addLayout(texts, 1);
    // The spinner and the check mark share the right end of the row; refresh() shows one and hides
    // the other.
    m_spinner = paneParts::spinner(32);
    m_done = new SymbolIcon(QStringLiteral("checkmark.circle.fill"), 20);
    m_done->setColor(Color::systemGreen());
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    row->addWidget(m_done, 0, Qt::AlignVCenter);
    return header;
}

QWidget* ScanProgressPage::buildProgress()
{
    auto* progress = new QWidget;
    auto* stack = new QVBoxLayout(progress);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    m_bar = new QProgressBar;
    m_bar->setObjectName(QStringLiteral("scanBar"));
    // Thousandths rather than percent, so the bar moves in finer steps than the number beside it:
    // 1 of 3 projects sets it to 333 while the label reads 33%.
    m_bar->setRange(0, 1000);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(8);
    stack->addWidget(m_bar);
    auto* row = new QHBoxLayout;
    m_count = new KitLabel;
    m_count->setObjectName(QStringLiteral("scanCount"));
    m_count->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    m_percent = new KitLabel;
    m_percent->setObjectName(QStringLiteral("scanPercent"));
    m_percent->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    row->addWidget(m_count);
    row->addStretch(1);
    row->addWidget(m_percent);
    stack->addLayout(row);
    return progress;
}

QWidget* ScanProgressPage::buildCurrentProject()
{
    m_current = patch(QStringLiteral("currentScanProject"), 8, 0.5);
    auto* row = new QHBoxLayout(m_current);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    auto* icon = new SymbolIcon(QStringLiteral("arrow.triangle.2.circlepath"), 12);
    icon->setColor(Color::systemBlue());
    m_currentName = new KitLabel;
    m_currentName->style(TextStyle::callout, QFont::Medium).maxLines(1);
    row->addWidget(icon);
    row->addWidget(m_currentName, 1);
    return m_current;
}

QWidget* ScanProgressPage::buildLog()
{
    // Holds the heading and the box together, so that showLog() can hide both at once.
    m_log = new QWidget;
    auto* stack = new QVBoxLayout(m_log);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(2);
    auto* heading = new KitLabel(QStringLiteral("Log"));
    heading->style(TextStyle::caption).tone(KitLabel::Tone::secondary);
    stack->addWidget(heading);
    auto* box = new QScrollArea;
    box->setObjectName(QStringLiteral("scanLog"));
    box->setFixedHeight(100);
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QWidget* lines = patch(QStringLiteral("scanLogLines"), 6, 0.3);
    // showLog() clears and refills this layout alone; the scroll area and the patch stay in place.
    m_logRows = new QVBoxLayout(lines);
    m_logRows->setContentsMargins(6, 6, 6, 6);
    m_logRows->setSpacing(1);
    // The layout must be set on `lines` before this call, or the scroll area would not show it.
    // The scroll area then owns the widget.
    box->setWidget(lines);
    stack->addWidget(box);
    return m_log;
}

QWidget* ScanProgressPage::buildButtons()
{
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    m_cancel = new QPushButton(PlatformText::onControl(QStringLiteral("Cancel")));
    m_background = new QPushButton(PlatformText::onControl(QStringLiteral("Run in Background")));
    m_close = new QPushButton(PlatformText::onControl(QStringLiteral("Close")));
    m_close->setDefault(true);
    row->addWidget(m_cancel);
    row->addWidget(m_background);
    row->addWidget(m_close);
    // Only asks the store to cancel. The page stays open and changes its buttons once the store
    // reports that the scan has stopped.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_store.scans().cancelScan(); });
    // Does the same as Close: the page is left and the scan is not touched.
    connect(m_background, &QPushButton::clicked, this, &ScanProgressPage::dismiss);
    connect(m_close, &QPushButton::clicked, this, &ScanProgressPage::dismiss);
    // Keys of the page alone: Return in the window's search field must not close it.
    const auto key = [this](QKeySequence sequence, QPushButton* button) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, button, [button] {
            // click() also works on a hidden button, so without this check Return would close the
            // page during a scan, while Close is hidden.
            if (button->isVisible())
                button->click();
        });
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_Escape), m_cancel);
    key(QKeySequence(Qt::Key_Return), m_close);
    // Qt reports the keypad's Enter as a key of its own, apart from Return.
    key(QKeySequence(Qt::Key_Enter), m_close);
    return buttons;
}

void ScanProgressPage::refresh()
{
    const StoreState& state = m_store.state();
    const bool scanning = state.isScanning;
    m_title->setText(scanProgress::title(state.scanMode));
    m_status->setText(PlatformText::shown(state.statusLine()));
    m_spinner->setVisible(scanning);
    m_done->setVisible(!scanning);
    // The product is cut to a whole number: 2 of 3 projects gives 666. With a total of 0 the
    // fraction is 0 and the bar stays empty.
    m_bar->setValue(int(scanProgress::fraction(state.scanCompleted, state.scanTotal) * 1000));
    // A copy is changed and set back, which leaves the bar's other colours as they were.
    QPalette palette = m_bar->palette();
    palette.setColor(QPalette::Highlight,
                     scanProgress::barIsGreen(state.scanCompleted, state.scanTotal) ? Color::systemGreen()
                                                                                    : Color::systemBlue());
    m_bar->setPalette(palette);
    m_count->setText(scanProgress::caption(state.scanCompleted, state.scanTotal));
    m_percent->setText(scanProgress::percent(state.scanCompleted, state.scanTotal));
    // A project name still in the state after the scan has ended is not shown.
    m_current->setVisible(scanning && state.currentScanProject);
    m_currentName->setText(state.currentScanProject.value_or(QString()));
    m_cancel->setVisible(scanning);
    m_background->setVisible(scanning);
    m_close->setVisible(!scanning);
}

void ScanProgressPage::refreshLog()
{
    // Ticks that arrive during a slow read are dropped, so reads do not pile up.
    if (m_reading)
        return; // the next tick reads again
    readLog(); // detached; it writes back only while the page lives
}

// The page may be destroyed while the read is awaited. Until finish() has confirmed that it still
// exists, the code after the await may touch locals but no members.
QCoro::Task<> ScanProgressPage::readLog()
{
    PendingOperation pending(*this, m_reading);
    QStringList lines;
    try {
        // load() takes the path and the reader by value, so the worker does not depend on the
        // page's members.
        QCoro::Task<QStringList> reading = LogTail::load(m_logPath, m_reader);
        lines = co_await reading;
    } catch (const Cancelled&) {
        co_return; // the program is ending
    }
    if (!pending.finish())
        co_return;
    // The lines are replaced before they are shown, and the signal comes last, so a receiver finds
    // logLines() and the rows up to date.
    m_logLines = std::move(lines);
    showLog();
    Q_EMIT logRead();
}

void ScanProgressPage::showLog()
{
    m_log->setVisible(!m_logLines.isEmpty());
    WidgetSwap::clear(*m_logRows);
    // Starts `shownLines` before the end: with 50 lines at index 42, and with 3 lines at 0,
    // because the difference of -5 is raised to 0.
    for (qsizetype i = std::max<qsizetype>(0, m_logLines.size() - shownLines); i < m_logLines.size(); ++i) {
        auto* line = new KitLabel(m_logLines[i]);
        line->points(10, QFont::Normal, FontDesign::monospaced)
            .maxLines(1)
            .color(toneColor(scanProgress::lineTone(m_logLines[i]), palette()));
        m_logRows->addWidget(line);
    }
    // Keeps a short log at the top of the box instead of spreading its rows.
    m_logRows->addStretch(1);
}

// The page does not close itself; it clears the store's main selection. A running scan goes on.
void ScanProgressPage::dismiss()
{
    m_store.setMainSelection(std::nullopt);
}

} // namespace tavrin
