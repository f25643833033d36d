#pragma once

// Failures of the prompt library. what() is the text the prompt page shows as it stands.

#include <QString>

#include <stdexcept>

namespace tavrin {

class PromptLibraryError final : public std::runtime_error {
public:
    enum class Kind {
        taken, // another prompt already has the name
        badName, // the name breaks the name rule
        notInLibrary, // a name handed in as an existing prompt that cannot name a folder of the library
        fileSystem, // a folder, move, write or removal failed; the system's own description
    };

    static PromptLibraryError taken(const QString& name)
    {
        return PromptLibraryError(Kind::taken,
                                  QStringLiteral("Not saved: a prompt “") + name + QStringLiteral("” already exists."));
    }
    static PromptLibraryError badName()
    {
        return PromptLibraryError(
            Kind::badName,
            QStringLiteral(
                "Not saved: the name may only have lowercase letters, digits and hyphens (e.g. waterfall)."));
    }
    // A name such as "../x" or "a/b" would reach outside the library folder.
    static PromptLibraryError notInLibrary(const QString& name)
    {
        return PromptLibraryError(Kind::notInLibrary,
                                  QStringLiteral("“") + name + QStringLiteral("” is not a prompt of the library."));
    }
    static PromptLibraryError fileSystem(const QString& description)
    {
        return PromptLibraryError(Kind::fileSystem, description);
    }

    Kind kind() const { return m_kind; }

private:
    PromptLibraryError(Kind kind, const QString& description)
        : std::runtime_error(description.toStdString()), m_kind(kind)
    {
    }

    Kind m_kind;
};

} // namespace tavrin
