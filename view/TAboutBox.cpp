/*
 * Lays out the About box: fixed-size, with an icon, three captions and an OK button at set pixel
 * places inside a sunken panel. The constructor does all the work once, and accepting through OK
 * closes the box. The captions are children of the dialog, not of the panel, so their places count
 * from the dialog's corner, and they are made after the panel so that they lie above it.
 */
#include "view/TAboutBox.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#ifndef VELTRONA_VERSION
#error "VELTRONA_VERSION is set by the build from the project's version"
#endif

namespace veltrona {

namespace {

constexpr QRect kPanel{8, 8, 282, 105};
constexpr QRect kProgramIcon{24, 24, 32, 32};
constexpr QRect kProductName{72, 24, 200, 20};
constexpr QRect kVersion{72, 48, 200, 16};
constexpr QRect kCopyright{72, 72, 200, 32};
// Centred under the panel to within half a pixel: 105 + 89 / 2 = 149.5 against 8 + 282 / 2 = 149.
constexpr QRect kOKButton{105, 124, 89, 33};

QFont systemFont13() {
    QFont font(QStringLiteral("System"));
    font.setPixelSize(13);
    return font;
}

}  // namespace

QString TAboutBox::programVersion() {
    // The macro must expand to a quoted string, because QStringLiteral takes only a literal.
    return QStringLiteral(VELTRONA_VERSION);
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About"));
    setFont(systemFont13());
    setFixedSize(kClientWidth, kClientHeight);
    setSizeGripEnabled(false);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel->setGeometry(kPanel);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setGeometry(kProgramIcon);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(kProgramIcon.size()));

    const auto makeLabel = [this](const char* name, const QString& caption, const QRect& place) {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QString::fromLatin1(name));
        label->setGeometry(place);
        label->setWordWrap(true);
        return label;
    };
    ProductName = makeLabel("ProductName", QStringLiteral("Veltrona"), kProductName);
    // A copy of the dialog's font, so setFont above has to come first for the bold caption to keep
    // its family and size.
    QFont bold = font();
    bold.setBold(true);
    ProductName->setFont(bold);
    Version = makeLabel("Version", QStringLiteral("Version %1").arg(programVersion()), kVersion);
    Copyright = makeLabel("Copyright", QStringLiteral("The Veltrona developers"), kCopyright);

    OKButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton),
                               QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(kOKButton);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the screen: the client area's centre on the screen's.
    if (QScreen* screen = parent != nullptr ? parent->screen() : QApplication::primaryScreen()) {
        // geometry() leaves out the title bar and frame, and setFixedSize has already given it the
        // final size. If no screen is found, the box is left where it is.
        QRect client = geometry();
        client.moveCenter(screen->availableGeometry().center());
        setGeometry(client);
    }
}

}  // namespace veltrona
