#pragma once

// What the voice view offers: the spoken language (automatic detection first) and the kind of
// report sent along as a pre-classification, and the language the tester picked last time,
// remembered in the application's defaults.

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::quillon {

struct QVNVoiceLanguages {
    struct Language {
        std::optional<QString> code; // absent: automatic detection
        QString flag;
        QString label;
    };
    struct Kind {
        QString wire;
        QString label;
    };

    static constexpr char16_t savedKey[] = u"quillonkit_voice_input_language";

    // Built in the kit language of the moment.
    static std::vector<Language> all();
    static std::vector<Kind> preClassifications();

    static std::optional<QString> saved();
    // Absent removes the remembered choice.
    static void setSaved(const std::optional<QString>& code);
};

} // namespace tavrin::quillon
