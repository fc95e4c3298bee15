// Where a world point shows on the 800 x 600 virtual screen, seen through the main camera as a state
// line reports it (its "camera" eye and target), so that an end-to-end test can click on the ground
// at a world point the way a player would.
#pragma once

#include "math/vector.h"

class JsonValue;

struct ScreenPoint {
    int x = 0, y = 0;
    bool onScreen = false; // in front of the eye and inside the virtual screen
};

ScreenPoint ScreenPointOf(const JsonValue& stateLine, const Vector3& world);
