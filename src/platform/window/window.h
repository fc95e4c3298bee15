// The game window and everything the desktop provides around it: the one SDL window (an OpenGL
// window for the render device), the event pump translated into window messages, the system cursor,
// the display modes, message boxes and opening a web address with the desktop.
// One window per process, created once and never destroyed: it goes away with the process (closing
// SDL would unload the graphics driver while its allocations are still live). Single thread: the
// window procedure runs only inside PumpMessages (and never inside a message box).
// Headless runs (SetHeadless, or SDL's offscreen/dummy video driver) never wait: message boxes go
// to stderr and nothing is opened on the desktop.
#pragma once

#include "platform/window/window_messages.h"

#include <vector>

namespace platform {

// Headless: must be set before the first video call (it selects SDL's offscreen driver).
void SetHeadless(bool headless);
bool IsHeadless();

struct DisplayMode {
    int width = 0;
    int height = 0;
    constexpr bool operator==(const DisplayMode&) const = default;
};

// The display's modes, ascending by width then height, one entry per size. When the driver
// reports none (the offscreen driver) a fixed list of common modes from 640 x 480 to 1920 x 1080.
std::vector<DisplayMode> ListDisplayModes();
// What ListDisplayModes offers for the sizes a driver `reported`. A display that reports only sizes
// larger than the game's 800 x 600 screen (a virtual display, or a panel that lists its own size
// alone) is offered the common modes within `desktop` too: the game never switches the monitor's
// mode (a full-screen window is desktop-sized and scales the picture onto it, a windowed game is a
// borderless window of the size), so every size within the desktop plays, and a software renderer
// needs a small one.
std::vector<DisplayMode> OfferedDisplayModes(std::vector<DisplayMode> reported, DisplayMode desktop);
// The desktop's current mode; 1024 x 768 when the driver reports none.
DisplayMode DesktopDisplayMode();

// Creates the window with an OpenGL 3.3 core context configuration (24-bit depth, 8-bit stencil,
// double buffer): a borderless window of width x height when windowed, full-screen desktop
// otherwise. The title is cp1251. Returns false (with SDL's reason on stderr) on failure.
bool CreateGameWindow(int width, int height, bool windowed, const char* titleCp1251);
bool HasGameWindow();
// The client size becomes width x height (the render device chose another mode after creation): a
// windowed window takes that size; a full-screen one keeps the desktop's and reads as that size.
void ResizeGameWindow(int width, int height);

// Mouse positions in messages are in client pixels of the size given at creation (or by
// ResizeGameWindow), whatever size the desktop made the window, read through the picture's place in
// it (FitPicture), so a full-screen desktop window reads like the selected mode.
using WindowProcedure = void (*)(const WindowMessage& message);
// Delivers every pending desktop event, then every posted message, to the procedure. Returns the
// number delivered. A desktop key or button released in the pump that pressed it is released at
// the start of the next pump instead, so that whoever polls between the two sees it pressed.
int PumpMessages(WindowProcedure procedure);
// Queues a message for the next PumpMessages, after the desktop's events (scripted input).
void PostWindowMessage(const WindowMessage& message);
// Stops delivering input (keys, characters, mouse); the close message still arrives.
void DisableWindowInput();

void ShowSystemCursor(bool show);
// Moves the system mouse to client pixel (x, y), where the picture shows it in the window.
void WarpMouse(int x, int y);

// Message box styles.
enum : unsigned { MB_OK = 0x00, MB_ICONERROR = 0x10, MB_ICONWARNING = 0x30 };
// Modal box with an OK button over the game window (when there is one); texts are cp1251.
// Returns 1 when the box was shown and closed (and in headless runs), 0 when it could not be shown.
int ShowMessageBox(const char* textCp1251, const char* captionCp1251, unsigned style);

// Hands an http or https address to the desktop's opener (xdg-open) as one argument, without a
// shell; waits only for the opener, which returns once it has handed the address on. Returns false
// for any other address, in headless runs and when the opener fails.
bool OpenWebAddress(const char* url);

} // namespace platform
