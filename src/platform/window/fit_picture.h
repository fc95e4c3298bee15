// Where the back buffer's picture goes on a window of another size: the largest centred rectangle of
// the picture's shape, so a full-screen window of another shape shows it between black bars instead
// of stretched. The present and the mouse share it, so a click lands where the picture shows it.
#pragma once

namespace platform {

struct WindowRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const WindowRect&) const = default;
};

// The whole window when either size is empty or the shapes differ by less than two pixels of bar.
WindowRect FitPicture(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

} // namespace platform
