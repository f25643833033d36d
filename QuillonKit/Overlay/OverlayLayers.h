#pragma once

// What shows over the host window, and the rules that say so: the menu, the button, the checklist,
// the notice, the banner and the action hint, each from the overlay's state and the tester's
// access. The overlay's model (QVNFeedbackOverlayModel) sets the state; its views read the rules.

#include "QuillonKit/Overlay/QVNBugNews.h"

#include <QString>

#include <optional>

namespace tavrin::quillon {

class QVNAccessModel;

struct OverlayBanner {
    QVNBugNews news;
    qint64 more = 0;
};

class OverlayLayers final {
public:
    explicit OverlayLayers(const QVNAccessModel& access) : m_access(access) {}

    bool showsMenu() const;
    bool showsButton() const;
    bool showsChecklist() const;
    bool showsNotice() const;
    bool showsBanner() const;
    bool showsHint() const;

    bool hidesChrome() const { return m_hidesChrome; }
    const std::optional<QString>& actionHint() const { return m_actionHint; }
    const std::optional<QString>& notice() const { return m_notice; }
    const std::optional<OverlayBanner>& banner() const { return m_banner; }
    bool expanded() const { return m_expanded; }
    bool checklistShown() const { return m_showChecklist; }

private:
    friend class QVNFeedbackOverlayModel;

    bool ready() const;

    const QVNAccessModel& m_access;
    bool m_hidesChrome = false;
    bool m_expanded = false;
    bool m_showChecklist = false;
    std::optional<QString> m_notice;
    std::optional<QString> m_actionHint;
    std::optional<OverlayBanner> m_banner;
};

} // namespace tavrin::quillon
