#pragma once

// The main window as a window under test sees it: a session, options, a progress bar,
// and a record of the windows it was asked to show and the invoices to print.

#include "platform/window_host.h"

#include <QProgressBar>
#include <QStringList>
#include <QWidget>

namespace quilla::test {

class FakeHost : public platform::WindowHost {
public:
    platform::Session session_;
    platform::OptionModel options_;
    QProgressBar bar;
    QStringList shown;  // titles of the windows shown (then closed)
    QList<int> printed; // invoices PrintInvoice was asked for with "INV"
    QList<std::pair<QString, QByteArray>> ports; // what went to printer ports

    platform::Session& session() override { return session_; }
    platform::OptionModel& options() override { return options_; }
    QProgressBar* progressBar() const override { return const_cast<QProgressBar*>(&bar); }
    void showProgress(bool) override {}
    void showChild(QWidget* w) override {
        shown << w->windowTitle();
        delete w;
    }
    QWidget* openChild(const QString&, int = -1) override { return nullptr; }
    void writeToPort(const QString& port, const QByteArray& bytes) override { ports.append({port, bytes}); }
    QString printInvoice(const QString& kind, int n, bool) override {
        if (kind == QLatin1String("INV"))
            printed << n;
        return {};
    }
};

} // namespace quilla::test
