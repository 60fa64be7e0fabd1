// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/PrintSetupDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "platform/ui/DialogParts.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/PrinterService.h"
#include "printing/CalibrationPage.h"
#include "printing/OrientationPictures.h"
#include "printing/PrintDialog.h"
#include "settings/ProgramSettings.h"
#include "settings/PrintSettings.h"
#include "printing/ResolutionText.h"

namespace veltrona {

namespace {

// Lets the user set the printer, the resolutions, the orientation, the print mode and the etching
// options. The constructor builds the controls at fixed places, connects their signals and calls
// showCurrentValues to fill them from the settings and the printer service. Choices stay in the
// controls until accept copies them to the settings, saves changed artwork options and selects the
// highlighted printer. printCalibrationPage also reads the controls, and switches to the
// highlighted printer just for its own job.
constexpr QRect kPrinterGroup{8, 8, 257, 105};
// Counted from the corner of the printer group, as the list is a child of that box. The same goes
// for the controls placed in the quality, etching and mode groups.
constexpr QRect kPrinterList{8, 16, 241, 81};
constexpr QRect kQualityGroup{8, 120, 522, 89};
constexpr QRect kScaleLabel{240, 32, 270, 17};
constexpr QRect kEtchingGroup{273, 216, 257, 137};
constexpr QRect kMirrorCheck{16, 20, 230, 17};
constexpr QRect kNegativeCheck{16, 40, 230, 17};
constexpr QRect kScaleXLabel{16, 68, 110, 17};
constexpr QRect kScaleXSpin{130, 64, 89, 24};
constexpr QRect kScaleYLabel{16, 100, 110, 17};
constexpr QRect kScaleYSpin{130, 96, 89, 24};
constexpr QRect kCalibrationButton{281, 360, 140, 33};
constexpr QPoint kBoardResolutionLabel{16, 32};
constexpr QRect kBoardResolutionBox{72, 24, 89, 24};
constexpr QPoint kPixelsPerInchLabel{168, 32};
constexpr QPoint kPrinterResolutionLabel{16, 56};
constexpr QRect kPrinterResolutionBox{72, 56, 89, 24};
constexpr QPoint kDotsPerInchLabel{168, 56};
constexpr QRect kOrientationGroup{8, 216, 209, 65};
// Counted from the window's corner, because both orientation buttons are children of the dialog.
// They lie over orientationGroup, which covers y from 216 up to 281.
constexpr QRect kPortraitRadio{16, 240, 113, 17};
constexpr QRect kLandScapeRadio{16, 256, 113, 17};
constexpr QRect kOrientationBevel{224, 224, 41, 57};
constexpr QRect kOrientationImage{232, 232, 25, 35};
// This place and the next lie left of the window's edge: x from -100 to -75 and from -60 to -35.
// The two labels would be out of sight even if they were not hidden.
constexpr QRect kWideImage{-100, 0, 25, 35};
constexpr QRect kStandingImage{-60, 0, 25, 35};
constexpr QRect kModeGroup{8, 288, 257, 65};
constexpr QRect kVectorRadio{8, 24, 113, 17};
constexpr QRect kImageRadio{8, 40, 113, 17};
constexpr QRect kOkButtonPlace{16, 360, 89, 33};
constexpr QRect kCancelButtonPlace{168, 360, 89, 33};
constexpr int kListItemHeight = 16;

/// Alphabetical order as a sorted list box keeps it: case is ignored first, and names that
/// differ only in case keep a fixed order among themselves.
bool alphabeticallyBefore(const QString& a, const QString& b) {
    // For "hp" and "HP" the first comparison gives 0, and the second puts "HP" first because
    // capitals have the lower character codes.
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    if (folded != 0) return folded < 0;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

// Returns the widget with its own type, so that a control can be created, named, placed and stored
// in one expression.
template <typename Widget>
Widget* named(Widget* widget, const char* name, const QRect& place) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

// Takes a point rather than a rectangle, since adjustSize fits the label to its caption.
QLabel* label(QWidget* parent, const char* name, const char* caption, QPoint place) {
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->adjustSize();
    l->move(place);
    return l;
}

QComboBox* resolutionBox(QWidget* parent, const char* name, const QRect& place,
                         const QStringList& items) {
    auto* box = named(new QComboBox(parent), name, place);
    // The listed numbers are only suggestions and other text can be typed, so whoever reads the
    // box must parse its text. NoInsert keeps typed values from being added to the list.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    return box;
}

}  // namespace

// The settings and artwork options are held by reference and written in accept, so both must
// outlive the dialog. The two board pictures are made in the initialiser list because the body
// turns them into pixmaps.
PrintSetupDialog::PrintSetupDialog(PrintSettings& settings, ArtworkOptions& artwork,
                                   QString settingsPath, PrinterService& printer,
                                   DialogService& dialogs, QWidget* parent)
    : QDialog(parent, FixedDialogFlags()),
      settings_(settings),
      artwork_(artwork),
      settingsPath_(std::move(settingsPath)),
      printer_(printer),
      dialogs_(dialogs),
      wide_(WideBoardPicture()),
      standing_(StandingBoardPicture()) {
    SetUpFixedDialog(*this, QStringLiteral("PrnSetupWin"), QStringLiteral("Print setup"),
                     {kClientWidth, kClientHeight});

    printerGroup =
        named(new QGroupBox(QStringLiteral("Printer"), this), "printerGroup", kPrinterGroup);
    printerList = named(new QListWidget(printerGroup), "printerList", kPrinterList);
    // At most one entry can be selected, so accept and printCalibrationPage need to look only at
    // the front of the selection.
    printerList->setSelectionMode(QAbstractItemView::SingleSelection);
    printerList->setUniformItemSizes(true);

    qualityGroup =
        named(new QGroupBox(QStringLiteral("Print quality"), this), "qualityGroup", kQualityGroup);
    boardResolutionLabel =
        label(qualityGroup, "boardResolutionLabel", "Board", kBoardResolutionLabel);
    boardResolutionBox = resolutionBox(qualityGroup, "boardResolutionBox", kBoardResolutionBox,
                                       {"96", "97", "98", "99", "100"});
    pixelsPerInchLabel =
        label(qualityGroup, "pixelsPerInchLabel", "Pixels/Inch", kPixelsPerInchLabel);
    printerResolutionLabel =
        label(qualityGroup, "printerResolutionLabel", "Printer", kPrinterResolutionLabel);
    printerResolutionBox = resolutionBox(qualityGroup, "printerResolutionBox",
                                         kPrinterResolutionBox, {"96", "120", "180", "300"});
    dotsPerInchLabel = label(qualityGroup, "dotsPerInchLabel", "Dots/Inch", kDotsPerInchLabel);

    // Created before the two orientation buttons, so that they, as later siblings, are stacked
    // above the box and can be clicked.
    orientationGroup =
        named(new QGroupBox(QStringLiteral("Board orientation"), this), "orientationGroup",
              kOrientationGroup);
    portraitRadio = MakeControl<QRadioButton>(this, QStringLiteral("portraitRadio"),
                                              QStringLiteral("Portrait"), kPortraitRadio);
    landscapeRadio = MakeControl<QRadioButton>(this, QStringLiteral("landscapeRadio"),
                                               QStringLiteral("Landscape"), kLandScapeRadio);
    orientationBevel = MakeBevel(this, QStringLiteral("orientationBevel"), kOrientationBevel);
    orientationImage = named(new QLabel(this), "orientationImage", kOrientationImage);
    wideImage = named(new QLabel(this), "wideImage", kWideImage);
    wideImage->setPixmap(QPixmap::fromImage(wide_));
    wideImage->hide();
    standingImage = named(new QLabel(this), "standingImage", kStandingImage);
    standingImage->setPixmap(QPixmap::fromImage(standing_));
    standingImage->hide();

    modeGroup = named(new QGroupBox(QStringLiteral("Print mode"), this), "modeGroup", kModeGroup);
    // Qt makes radio buttons with the same parent exclude each other. With modeGroup as parent,
    // this pair stays independent of Portrait and Landscape, which belong to the dialog.
    vectorRadio = MakeControl<QRadioButton>(modeGroup, QStringLiteral("vectorRadio"),
                                            QStringLiteral("Vector mode"), kVectorRadio);
    imageRadio = MakeControl<QRadioButton>(modeGroup, QStringLiteral("imageRadio"),
                                           QStringLiteral("Image mode"), kImageRadio);
    // Vector mode is the checked mode whenever the window opens, whatever was chosen last.
    vectorRadio->setChecked(true);

    scaleLabel = named(new QLabel(qualityGroup), "scaleLabel", kScaleLabel);

    etchingGroup = named(new QGroupBox(QStringLiteral("Etching"), this), "etchingGroup",
                         kEtchingGroup);
    mirrorCheck = MakeControl<QCheckBox>(etchingGroup, QStringLiteral("mirrorCheck"),
                                         QStringLiteral("Mirror (left-right)"), kMirrorCheck);
    negativeCheck = MakeControl<QCheckBox>(etchingGroup, QStringLiteral("negativeCheck"),
                                           QStringLiteral("Negative"), kNegativeCheck);
    // Uses etchingGroup as parent, so the group must exist before the first call.
    const auto percentSpin = [this](const char* name, const QRect& place) {
        auto* spin = named(new QDoubleSpinBox(etchingGroup), name, place);
        spin->setRange(kMinCalibrationPercent, kMaxCalibrationPercent);
        // The spin box rounds what it is given: a stored 99.987 turns into 99.99, and that is the
        // value accept reads back.
        spin->setDecimals(2);
        spin->setSingleStep(0.05);
        spin->setSuffix(QStringLiteral(" %"));
        return spin;
    };
    scaleXLabel = MakeControl<QLabel>(etchingGroup, QStringLiteral("scaleXLabel"),
                                      QStringLiteral("X calibration"), kScaleXLabel);
    scaleXSpin = percentSpin("scaleXSpin", kScaleXSpin);
    scaleYLabel = MakeControl<QLabel>(etchingGroup, QStringLiteral("scaleYLabel"),
                                      QStringLiteral("Y calibration"), kScaleYLabel);
    scaleYSpin = percentSpin("scaleYSpin", kScaleYSpin);
    calibrationButton = MakeButton(this, QStringLiteral("calibrationButton"),
                                   QStringLiteral("Calibration page"), kCalibrationButton);
    calibrationButton->setToolTip(QStringLiteral(
        "Prints a 100 mm frame and a row of 2.54 mm pads; measure them and type the two "
        "percentages"));

    okButton = MakeOkButton(this, kOkButtonPlace);
    cancelButton = MakeCancelButton(this, kCancelButtonPlace);

    // A switch makes one button signal off and the other on; acting only on the latter refreshes
    // the picture once.
    connect(portraitRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) choosePortrait();
    });
    connect(landscapeRadio, &QRadioButton::toggled, this, [this](bool on) {
        if (on) chooseLandscape();
    });
    // Follows typing as well as picking from the list, so the scale text keeps up with each edit.
    connect(boardResolutionBox, &QComboBox::currentTextChanged, this,
            [this] { showTrueSizeScale(); });
    connect(calibrationButton, &QPushButton::clicked, this, [this] { printCalibrationPage(); });
    connect(okButton, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { reject(); });

    // Runs after all controls exist and are connected, as setting the values already fires the
    // handlers above.
    showCurrentValues();
}

PrintSetupDialog::~PrintSetupDialog() = default;

void PrintSetupDialog::showCurrentValues() {
    (settings_.portrait ? portraitRadio : landscapeRadio)->setChecked(true);
    printerResolutionBox->setEditText(QString::number(settings_.printerDpi));
    boardResolutionBox->setEditText(QString::number(settings_.boardPpi));
    // The two calls are needed although the signals lead to them as well. A box that already shows
    // "96" reports no change when it is set to 96, and the label would stay empty.
    showTrueSizeScale();
    showOrientationPicture();
    mirrorCheck->setChecked(artwork_.mirror);
    negativeCheck->setChecked(artwork_.negative);
    scaleXSpin->setValue(artwork_.scaleX);
    scaleYSpin->setValue(artwork_.scaleY);

    QStringList names = printer_.printers();
    const int current = printer_.printerIndex();
    // The index counts in the service's own order, so the name is fetched before sorting. With
    // "Zeta", "Alpha" and index 0, the current printer is "Zeta", which ends up in row 1. An index
    // outside the list gives an empty name and no highlight.
    const QString currentName = current >= 0 && current < names.size() ? names[current] : QString();
    std::stable_sort(names.begin(), names.end(), alphabeticallyBefore);
    printerList->clear();
    QListWidgetItem* currentItem = nullptr;
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(name, printerList);
        item->setSizeHint(QSize(0, kListItemHeight));
        if (!currentName.isEmpty() && name == currentName) currentItem = item;
    }
    // The highlight is the current printer and nothing else: with none current, no entry
    // looks chosen (not even the list's focus row).
    if (currentItem != nullptr) {
        printerList->setCurrentItem(currentItem);
    } else {
        printerList->setCurrentRow(-1);
        printerList->clearSelection();
    }
}

void PrintSetupDialog::showTrueSizeScale() {
    const std::optional<uint16_t> ppi = ParseResolution(boardResolutionBox->currentText());
    // Text that is no resolution just clears the label, as a message here would interrupt the user
    // in mid-typing. Zero is caught too, before it is used as a divisor below.
    if (!ppi || *ppi == 0) {
        scaleLabel->clear();
        return;
    }
    if (*ppi == 100) {
        scaleLabel->setText(QStringLiteral("true size"));
        return;
    }
    // A setting of 100 is true size, so the percentage is 100 * 100 / ppi: 96 gives 104.2 and 120
    // gives 83.3.
    scaleLabel->setText(QStringLiteral("prints at %1 % of true size")
                            .arg(10000.0 / *ppi, 0, 'f', 1));
}

// Works from what the controls show now, saved or not, and stores nothing in the settings, so
// calibration can be tried before OK.
void PrintSetupDialog::printCalibrationPage() {
    const std::optional<uint16_t> dpi = ParseResolution(printerResolutionBox->currentText());
    if (!dpi) {
        dialogs_.showMessage(this, NotAnIntegerMessage(printerResolutionBox->currentText()));
        return;
    }
    const QImage page = BuildCalibrationPicture(*dpi);
    // Checked before the printer is touched, so a resolution the page cannot be drawn for starts
    // no job.
    if (page.isNull()) {
        dialogs_.showMessage(
            this, QStringLiteral("The calibration page needs a printer resolution of 10 to "
                                 "2400 dots per inch."));
        return;
    }
    // The page goes to the highlighted printer, the one being set up; the current printer is
    // changed only by OK.
    const int current = printer_.printerIndex();
    const QList<QListWidgetItem*> highlighted = printerList->selectedItems();
    // The list is sorted, so its row is not the printer's index; the name is looked up in the
    // service's order instead. A name no longer found gives -1, and the page then goes to the
    // current printer.
    const int chosen = highlighted.isEmpty()
                           ? current
                           : static_cast<int>(printer_.printers().indexOf(highlighted.front()->text()));
    try {
        // Inside the try block so that a failure to switch printers is reported like a failure to
        // print.
        if (chosen >= 0 && chosen != current) printer_.setPrinterIndex(chosen);
        PrintBoardPicture(printer_, &page, portraitRadio->isChecked(), *dpi);
    } catch (const PrinterError& error) {
        dialogs_.showMessage(this, error.message());
    }
    // Placed after the handler so that the earlier printer is selected again when the job failed
    // as well.
    if (chosen >= 0 && chosen != current) printer_.setPrinterIndex(current);
}

// Reading one button is enough: Qt unchecks Portrait before Landscape signals that it is on.
void PrintSetupDialog::showOrientationPicture() {
    // wideImage holds the wide board and goes with Portrait, standingImage the standing one.
    shown_ = portraitRadio->isChecked() ? wide_ : standing_;
    orientationImage->setPixmap(QPixmap::fromImage(shown_));
}

void PrintSetupDialog::choosePortrait() {
    showOrientationPicture();
}

void PrintSetupDialog::chooseLandscape() {
    showOrientationPicture();
}

// On text that is no resolution, this shows a message, closes the window through reject and leaves
// `target` unchanged. The caller must return at once on false, or it would go on to accept a
// window that is already closed.
bool PrintSetupDialog::readResolution(QComboBox* box, uint16_t& target) {
    const QString text = box->currentText();
    const std::optional<uint16_t> value = ParseResolution(text);
    if (!value) {
        dialogs_.showMessage(this, NotAnIntegerMessage(text));
        reject();
        return false;
    }
    target = *value;
    return true;
}

void PrintSetupDialog::accept() {
    if (!readResolution(printerResolutionBox, settings_.printerDpi)) return;
    if (!readResolution(boardResolutionBox, settings_.boardPpi)) return;
    settings_.portrait = portraitRadio->isChecked();
    // The two mode buttons exclude each other and one is checked from the start, so anything but
    // Vector means Image.
    settings_.printMode = vectorRadio->isChecked() ? PrintMode::Vector : PrintMode::Image;
    ArtworkOptions chosen;
    chosen.mirror = mirrorCheck->isChecked();
    chosen.negative = negativeCheck->isChecked();
    chosen.scaleX = scaleXSpin->value();
    chosen.scaleY = scaleYSpin->value();
    // Unchanged options are not saved again, so a plain OK does not write them to the settings
    // path.
    if (!(chosen == artwork_)) {
        artwork_ = chosen;
        const QString problem = ProgramSettings::setArtworkOptions(artwork_, settingsPath_);
        // A failed save is only reported; the chosen options are already in artwork_ and stay in
        // use.
        if (!problem.isEmpty()) dialogs_.showMessage(this, problem);
    }

    const QList<QListWidgetItem*> highlighted = printerList->selectedItems();
    // As in printCalibrationPage, the name is translated back to the service's order. Without a
    // highlight the index is -1, the value showCurrentValues treats as no current printer.
    const int index =
        highlighted.isEmpty()
            ? -1
            : static_cast<int>(printer_.printers().indexOf(highlighted.front()->text()));
    try {
        printer_.setPrinterIndex(index);
    } catch (const PrinterError& error) {
        // If the printer cannot be selected, the message is shown and the window still closes as
        // accepted, with the other choices kept.
        dialogs_.showMessage(this, error.message());
    }
    QDialog::accept();
}

}  // namespace veltrona
