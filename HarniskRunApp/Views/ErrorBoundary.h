#pragma once

// Wraps a widget so that, once the kit has recorded an error, the release error screen covers
// it (ErrorOverlay). Without a configured kit the widget shows alone and unchanged; a kit
// configured later is picked up the next time the boundary is shown.
//
//     layout->addWidget(runapp::harniskErrorBoundary(new ProjectPage(store)));

#include <QWidget>

namespace tavrin::runapp {

class ErrorOverlay;

class ErrorBoundary final : public QWidget {
    Q_OBJECT

public:
    explicit ErrorBoundary(QWidget* content, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ErrorBoundary)

    QWidget* content() const { return m_content; }
    // Null while the kit is not configured.
    ErrorOverlay* overlay() const { return m_overlay; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void attachOverlay();

    QWidget* m_content;
    ErrorOverlay* m_overlay = nullptr;
};

// `content` inside a new boundary.
ErrorBoundary* harniskErrorBoundary(QWidget* content, QWidget* parent = nullptr);

} // namespace tavrin::runapp
