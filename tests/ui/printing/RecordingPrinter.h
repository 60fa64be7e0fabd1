// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/ui/PrinterService.h"

namespace veltrona::testing {

/// A printing service that records what the print job does: the operations in order and
/// every pixel set. Its printers and default are given; `failWith` makes setOrientation and
/// beginDocument fail as the system's service does without a valid printer.
class RecordingPrinter final : public PrinterService {
public:
    struct Dot {
        int x, y;
        QRgb color;
        friend bool operator==(const Dot&, const Dot&) = default;
    };

    QStringList installed;  ///< In the service's order.
    int defaultIndex = -1;
    int chosen = -2;  ///< -2: none chosen, the default is current.
    std::optional<QString> failWith;

    QStringList operations;
    QString title;
    std::optional<PageOrientation> orientation;
    int resolution = 0;
    std::vector<Dot> dots;
    int setupDialogs = 0;

    QStringList printers() const override { return installed; }
    int printerIndex() const override {
        return chosen == -2 || chosen == -1 ? defaultIndex : chosen;
    }
    void setPrinterIndex(int index) override {
        operations << QStringLiteral("setPrinterIndex %1").arg(index);
        chosen = index;
    }
    void runSetupDialog(QWidget*) override { ++setupDialogs; }
    void setTitle(const QString& t) override {
        operations << QStringLiteral("title");
        title = t;
    }
    void setOrientation(PageOrientation o) override {
        operations << QStringLiteral("orientation");
        if (failWith) throw PrinterError(*failWith);
        orientation = o;
    }
    void setResolution(int dpi) override {
        operations << QStringLiteral("resolution");
        resolution = dpi;
    }
    void beginDocument() override {
        operations << QStringLiteral("begin");
        if (failWith) throw PrinterError(*failWith);
    }
    void setPixel(int x, int y, QRgb color) override {
        if (operations.isEmpty() || operations.back() != QStringLiteral("pixels")) {
            operations << QStringLiteral("pixels");
        }
        dots.push_back({x, y, color});
    }
    void endDocument() override { operations << QStringLiteral("end"); }
};

}  // namespace veltrona::testing
