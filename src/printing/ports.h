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
    bool mapped = true; // false: the port is not set up, its printouts go to a file of the data folder
    QString describe() const;
};

// What the user is told after a printout went to a file instead of a printer (where it
// is), or nothing when it went to a printer.
QString PrintedToFileNotice(const QString& port, const PortTarget& target);

PortTarget PortTargetFor(const data::LocalSettings& settings, const QString& port, const QString& dataFolder);
void SetPortTarget(const data::LocalSettings& settings, const QString& port, const QString& target);

// Sends the bytes, unchanged and whole, to the port's target; throws PortError naming
// the port and its target when it cannot be opened or written.
void WriteToPort(const QString& port, const PortTarget& target, const QByteArray& bytes);

} // namespace quilla::printing
