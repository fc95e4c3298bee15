// The game's one-instance managers. Every instance is defined in globals.cpp, in the order in which
// they must be constructed; nothing else constructs one. Include the class header as well to use one.
#pragma once

class CD3DRender;
extern CD3DRender g_Render;
class CMeshContainer;
extern CMeshContainer g_MeshContainer;
class CAudioManager;
extern CAudioManager g_AudioManager;
class CLandscape;
extern CLandscape g_Landscape;
class CGameSession;
extern CGameSession g_GameSession;
class CBloodManager;
extern CBloodManager g_BloodManager;
class CFlameSystem;
extern CFlameSystem g_FlameSystem;
class CArrowManager;
extern CArrowManager g_ArrowManager;
class CItemManager;
extern CItemManager g_ItemManager;
class CGameScreen;
extern CGameScreen g_GameScreen;
class CBelt;
extern CBelt g_Belt;
class CPackManager;
extern CPackManager g_PackManager;
class CLanguageTable;
extern CLanguageTable g_LanguageTable;
class CGameTimer;
extern CGameTimer g_GameTimer;
