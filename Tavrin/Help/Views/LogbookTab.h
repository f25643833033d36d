#pragma once

// The logbook: the shipped releases, newest first, each entry with its kind and, where the
// feature is still there, "Show Me".

#include "PelorKit/PelorLibrary.h"
#include "Tavrin/Help/Views/FeatureRow.h"

#include <QWidget>

namespace tavrin {

class LogbookTab final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LogbookTab)

public:
    LogbookTab(const PelorLibrary& library, FeatureRow::Navigate navigate, QWidget* parent = nullptr);

private:
    QWidget* release(const PelorRelease& release);

    const PelorLibrary& m_library;
    FeatureRow::Navigate m_navigate;
};

} // namespace tavrin
