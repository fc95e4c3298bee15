// Every global manager of the game, defined here in construction order (render device, mesh
// container, audio manager, light manager, landscape, sun light, game session, grass and tree field, creature manager,
// blood drops, flame particles, flame emitters, projectiles, item manager, game screen, screen
// effects, game menu, belt; then the plain records: pack manager, language table, game timer, scene
// director). Keep that order when adding one.
#include "app/globals.h"

#include "app/game_timer.h"
#include "audio/audio_manager.h"
#include "creatures/alive_object_manager.h"
#include "items/arrow_manager.h"
#include "items/belt.h"
#include "items/item_manager.h"
#include "render/d3d_render.h"
#include "render/mesh_container.h"
#include "resources/language_table.h"
#include "resources/pack_manager.h"
#include "session/game_session.h"
#include "ui/game_screen.h"
#include "world/blood_manager.h"
#include "world/flame_system.h"
#include "world/landscape.h"

CD3DRender g_Render;
CMeshContainer g_MeshContainer;
CAudioManager g_AudioManager;
CLandscape g_Landscape;
CGameSession g_GameSession;
CAliveObjectManager g_AliveObjectManager;
CBloodManager g_BloodManager;
CFlameSystem g_FlameSystem;
CArrowManager g_ArrowManager;
CItemManager g_ItemManager;
CGameScreen g_GameScreen;
CBelt g_Belt;
CPackManager g_PackManager;
CLanguageTable g_LanguageTable;
CGameTimer g_GameTimer;
