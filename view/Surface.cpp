#include "view/Surface.h"

#include "platform/Color.h"

#include <algorithm>
#include <cstring>

namespace veltrona {

namespace {
QImage emptySurface() {
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(ResolveColor(kButtonFaceColor));
    return image;
}
}  // namespace

Surface::Surface()
    : image(emptySurface()),
      window(image, {0, 0}, image.size()),
      workSpace(image, layout.workSpace.topLeft(), layout.workSpace.size()),
      horzPos(image, layout.horzPos.topLeft(), layout.horzPos.size()),
      vertPos(image, layout.vertPos.topLeft(), layout.vertPos.size()) {}

void Surface::setClientSize(QSize size) {
    if (size == image.size()) return;
    QImage grown(size.expandedTo({1, 1}), QImage::Format_RGB32);
    grown.fill(ResolveColor(kButtonFaceColor));
    const int w = std::min(grown.width(), image.width());
    const int h = std::min(grown.height(), image.height());
    for (int y = 0; y < h; ++y) {
        std::memcpy(grown.scanLine(y), image.constScanLine(y), static_cast<std::size_t>(w) * 4);
    }
    image = std::move(grown);
    window.setGeometry({0, 0}, image.size());
    setLayout(layout);
}

void Surface::setLayout(const SurfaceLayout& newLayout) {
    layout = newLayout;
    workSpace.setGeometry(layout.workSpace.topLeft(), layout.workSpace.size());
    horzPos.setGeometry(layout.horzPos.topLeft(), layout.horzPos.size());
    vertPos.setGeometry(layout.vertPos.topLeft(), layout.vertPos.size());
}

}  // namespace veltrona
