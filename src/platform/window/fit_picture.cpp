#include "platform/window/fit_picture.h"

namespace platform {

WindowRect FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight) {
    WindowRect rect{0, 0, windowWidth, windowHeight};
    if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return rect;
    const long long wide = static_cast<long long>(windowWidth) * pictureHeight;
    const long long tall = static_cast<long long>(windowHeight) * pictureWidth;
    // A bar less than two pixels wide would be a black line: the picture fills the window instead.
    if (wide > tall) { // bars left and right
        const int width = static_cast<int>((tall + pictureHeight / 2) / pictureHeight);
        if (windowWidth - width >= 2) rect = {(windowWidth - width) / 2, 0, width, windowHeight};
    } else if (tall > wide) { // bars above and below
        const int height = static_cast<int>((wide + pictureWidth / 2) / pictureWidth);
        if (windowHeight - height >= 2) rect = {0, (windowHeight - height) / 2, windowWidth, height};
    }
    return rect;
}

} // namespace platform
