#pragma once

// The README tab of a project's report: a waiting line while the README is read on the I/O
// pool, the README panel once it is there, or a line saying the project has none.

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QStackedLayout;

namespace tavrin {

class DesktopOpener;
class KitLabel;
class ReadmePanel;

class ReadmeTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReadmeTab)
public:
    // The README's links open in `desktop`.
    explicit ReadmeTab(DesktopOpener& desktop, QWidget* parent = nullptr);

    // Reads the folder's README off the GUI thread; a later call wins over an earlier one.
    void showFolder(const QString& folder);
    // What the tab shows once read (or at once, for a text already at hand).
    void showText(const std::optional<QString>& text);

    ReadmePanel* panel() const { return m_panel; }
    bool waiting() const;
    bool showsMissing() const;

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<> read(QString folder, quint64 request);

    QStackedLayout* m_pages;
    KitLabel* m_waiting;
    KitLabel* m_missing;
    ReadmePanel* m_panel;
    quint64 m_request = 0;
};

} // namespace tavrin
