#pragma once

// The keypad package's failure. what() is the text the helper's error line carries: the kind's
// name, and for a kind with a detail the detail in parentheses ("HidError(...)").

#include <QString>

#include <stdexcept>

namespace tavrin::keypad {

class TastrelError : public std::runtime_error {
public:
    enum class Kind { InvalidDevice, Hid, Image };

    static TastrelError invalidDevice() { return TastrelError(Kind::InvalidDevice, {}); }
    static TastrelError hid(const QString& detail) { return TastrelError(Kind::Hid, detail); }
    static TastrelError image(const QString& detail) { return TastrelError(Kind::Image, detail); }

    Kind kind() const { return m_kind; }

private:
    TastrelError(Kind kind, const QString& detail) : std::runtime_error(text(kind, detail)), m_kind(kind) {}
    static std::string text(Kind kind, const QString& detail)
    {
        switch (kind) {
        case Kind::InvalidDevice:
            return "InvalidDeviceError";
        case Kind::Hid:
            return "HidError(" + detail.toStdString() + ")";
        case Kind::Image:
            return "ImageError(" + detail.toStdString() + ")";
        }
        return {};
    }

    Kind m_kind;
};

} // namespace tavrin::keypad
