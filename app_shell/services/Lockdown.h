#pragma once

namespace colorwood {

// Kiosk mode, for a tablet or laptop handed to a child: the app covers the screen and cannot
// be closed or left without a grown-up. Closing the window (its close button or the window
// manager's request, in any scene) and Escape at the home screen open the parental gate with
// quitting as its action; only a right answer quits, and quitting saves what is open first
// (every screen hears OnApplicationQuit). Outside kiosk mode a close request quits at once.
class Lockdown {
public:
    static bool kiosk();
    // The program sets it once from its launch options, before the first scene.
    static void SetKiosk(bool on);

    // Opens the parental gate of the live overlay with quitting as the action. Returns false
    // (logged) when there is no gate to ask, in which case the app stays open, or while the
    // gate is already asking.
    static bool AskToQuit();
};

}  // namespace colorwood
