// The main window's Colors, Info and About commands.
#include <QAction>

#include "model/TInfoWindow.h"
#include "settings/TColorWindow.h"
#include "view/Renderer.h"
#include "view/TAboutBox.h"
#include "view/TForm1.h"

namespace veltrona {

// Connects the three menu actions to their handlers; a second call would run each handler twice
// per click.
void TForm1::connectSettings() {
    connect(Colors1, &QAction::triggered, this, [this] { Colors1Click(); });
    connect(Info1, &QAction::triggered, this, [this] { Info1Click(); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(); });
}

void TForm1::Colors1Click() {
    TColorWindow window(state().colors, this);
    window.exec();
    // exec() returns once the window is closed, so only then is the answer known. Without
    // acceptance the drawing is left alone.
    if (!window.ColorsAccepted()) return;
    // Redraw first, so that the refresh shows the new colours.
    RedrawWorkSpace(state());
    refreshSurface();
}

void TForm1::Info1Click() {
    TInfoWindow window(state(), this);
    window.exec();
}

void TForm1::About1Click() {
    TAboutBox window(this);
    window.exec();
}

}  // namespace veltrona
