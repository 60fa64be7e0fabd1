// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace veltrona {

class DialogService;
class PrinterService;
struct ArtworkOptions;
struct PrintSettings;

/// The "Print setup" window: the current printer, the two resolutions (with the scale they
/// give next to "Pixels/Inch"), the page orientation (with its picture), the print mode and
/// the etching options (mirror, negative, X and Y calibration) with the calibration page.
/// OK stores them step by step, stopping at a box whose text is not a resolution (the steps
/// before keep their new values) and closing after the message; changed etching options are
/// written to the program's settings file. Cancel (or the close box) changes nothing.
class PrintSetupDialog final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 538;
    static constexpr int kClientHeight = 403;

    PrintSetupDialog(PrintSettings& settings, ArtworkOptions& artwork, QString settingsPath,
                     PrinterService& printer, DialogService& dialogs, QWidget* parent);
    ~PrintSetupDialog() override;

    // What the controls do.
    void showCurrentValues();
    void choosePortrait();
    void chooseLandscape();
    void accept() override;
    /// Prints the calibration page at the Dots/Inch in the box, without the calibration, on the
    /// highlighted printer (the current one is kept).
    void printCalibrationPage();
    /// Shows next to "Pixels/Inch" the scale the board resolution in its box gives.
    void showTrueSizeScale();

    /// The picture orientationImage shows now.
    const QImage& orientationPicture() const noexcept { return shown_; }

    QGroupBox* printerGroup = nullptr;
    QListWidget* printerList = nullptr;
    QGroupBox* qualityGroup = nullptr;
    QLabel* boardResolutionLabel = nullptr;
    QComboBox* boardResolutionBox = nullptr;
    QLabel* pixelsPerInchLabel = nullptr;
    QLabel* printerResolutionLabel = nullptr;
    QComboBox* printerResolutionBox = nullptr;
    QLabel* dotsPerInchLabel = nullptr;
    QGroupBox* orientationGroup = nullptr;
    QRadioButton* portraitRadio = nullptr;
    QRadioButton* landscapeRadio = nullptr;
    QFrame* orientationBevel = nullptr;
    QLabel* orientationImage = nullptr;
    QLabel* wideImage = nullptr;
    QLabel* standingImage = nullptr;
    QGroupBox* modeGroup = nullptr;
    QRadioButton* vectorRadio = nullptr;
    QRadioButton* imageRadio = nullptr;
    QLabel* scaleLabel = nullptr;
    QGroupBox* etchingGroup = nullptr;
    QCheckBox* mirrorCheck = nullptr;
    QCheckBox* negativeCheck = nullptr;
    QLabel* scaleXLabel = nullptr;
    QDoubleSpinBox* scaleXSpin = nullptr;
    QLabel* scaleYLabel = nullptr;
    QDoubleSpinBox* scaleYSpin = nullptr;
    QPushButton* calibrationButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    /// Shows in orientationImage the picture of wideImage while Portrait is checked, else that
    /// of standingImage.
    void showOrientationPicture();
    /// Reads one resolution box for OK; shows the refusal and closes the window when its
    /// text is not a resolution.
    bool readResolution(QComboBox* box, uint16_t& target);

    PrintSettings& settings_;
    ArtworkOptions& artwork_;
    QString settingsPath_;
    PrinterService& printer_;
    DialogService& dialogs_;
    QImage wide_;
    QImage standing_;
    QImage shown_;
};

}  // namespace veltrona
