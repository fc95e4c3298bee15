#include "support/screen_point.h"

#include "math/matrix.h"
#include "math/viewport.h"
#include "session/game_session.h"
#include "support/json_value.h"

#include <cmath>

namespace {

Vector3 VectorOf(const JsonValue& v) {
    return {static_cast<float>(v[0].Number()), static_cast<float>(v[1].Number()), static_cast<float>(v[2].Number())};
}

} // namespace

ScreenPoint ScreenPointOf(const JsonValue& stateLine, const Vector3& world) {
    const Vector3 eye = VectorOf(stateLine["camera"]["eye"]), target = VectorOf(stateLine["camera"]["target"]);
    const Matrix view = MatrixLookAtLH(eye, target, {0, 1, 0});
    const Matrix projection = MatrixPerspectiveFovLH(CGameSession::kMainFieldOfView, CGameSession::kMainAspect,
                                                     CGameSession::kNearDistance, CGameSession::kFarDistance);
    const Viewport screen{0, 0, 800, 600, 0, 1};
    const Vector3 p = Vec3Project(world, screen, projection, view, MatrixIdentity());
    ScreenPoint point;
    point.x = static_cast<int>(std::lround(p.x));
    point.y = static_cast<int>(std::lround(p.y));
    point.onScreen =
        TransformCoord(world, view).z > 0.0f && point.x >= 0 && point.x < 800 && point.y >= 0 && point.y < 600;
    return point;
}
