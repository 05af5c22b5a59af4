#pragma once

#include "data/settings_files/local_settings.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace quilla::printing {

class PortError : public std::runtime_error {
public:
    explicit PortError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Where a port ("LPT1", "LPT3", "USB001") leads on this workstation: a device file
// (/dev/usb/lp0), a plain file (appended to, as paper would be), or a raw CUPS queue
// ("cups:QUEUE"). Kept in VSS/Ports.mmc, one "PORT=TARGET" line each.
struct PortTarget {
    enum class Kind { Device, File, Cups };
    Kind kind = Kind::File;
    QString where;
    QString describe() const;
};

PortTarget PortTargetFor(const data::LocalSettings& settings, const QString& port, const QString& dataFolder);
void SetPortTarget(const data::LocalSettings& settings, const QString& port, const QString& target);

// Sends the bytes, unchanged and whole, to the port's target; throws PortError naming
// the port and its target when it cannot be opened or written.
void WriteToPort(const QString& port, const PortTarget& target, const QByteArray& bytes);

} // namespace quilla::printing
