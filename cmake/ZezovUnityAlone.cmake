# Sources compiled alone in a unity build (see zezov_unity_sources), folder by folder.
#
# Names with internal linkage (anonymous namespaces, static functions, file-level constants)
# must differ between the sources of one batch. Each source below defines such a name that
# another source of its folder defines too, so it is compiled on its own. A new source that
# breaks a batch with a "redefinition" error goes on its folder's list, or its internal name
# gets one of its own.
# sys/gpu also keeps its span kernels alone: they are the slowest files of the project to
# compile, and alone they compile side by side with the rest. The party tests' sweep thrower
# and table check stay alone too: the content tests compile them as well, and a source in a
# batch is not compiled on its own in any program of its folder.

set(ZEZOV_UNITY_ALONE_base BcFile.cpp BcImageBmp.cpp BcImagePcx.cpp BcImageTim.cpp BcString.cpp)
set(ZEZOV_UNITY_ALONE_game_frontend ConfirmState.cpp ControlOptionsMenuState.cpp CreditsState.cpp
    LanguageSelectMenuState.cpp MainMenuState.cpp NameEntryMenuState.cpp NewOrLoadMenuState.cpp
    PartyConfigMenu.cpp PartyMenuState.cpp PlayerNumMenuState.cpp PlayerSelectMenuState.cpp
    QuickGameMenuState.cpp SoundOptionsMenuState.cpp TournamentMenuState.cpp TrophyState.cpp
    VenueSelectMenuState.cpp)
set(ZEZOV_UNITY_ALONE_game_match CareerDisplayState.cpp Dart.cpp GameIntroState.cpp
    GamePlayState.cpp TournamentDisplayState.cpp ZezovHud.cpp)
set(ZEZOV_UNITY_ALONE_game_party PartyGameState.cpp)
set(ZEZOV_UNITY_ALONE_models GsAnim.cpp GsParticle.cpp GsParticleElement_Mesh.cpp)
set(ZEZOV_UNITY_ALONE_objects AnimatingModel.cpp ClothGrid.cpp)
set(ZEZOV_UNITY_ALONE_render RcDeviceCalls.cpp RcRendererDraws.cpp RcShader.cpp RcSkinnedModel.cpp)
set(ZEZOV_UNITY_ALONE_scene GsBrushCollisionTypes.cpp GsLight.cpp GsMeshCollisionShapeQueries.cpp)
set(ZEZOV_UNITY_ALONE_sys_gpu GpuDevice.cpp GpuIndexBuffer.cpp GpuSpanKernelsModulated.cpp
    GpuSpanKernelsModulatedTwice.cpp GpuSpanKernelsSecondTexture.cpp GpuSpanKernelsTextured.cpp
    GpuSpanKernelsTexturedTwice.cpp GpuSpanKernelsUntextured.cpp VsMultiBonedLit.cpp)
set(ZEZOV_UNITY_ALONE_sys_os PathResolver.cpp)
set(ZEZOV_UNITY_ALONE_tests_base BcArchiveTest.cpp BcBoxTest.cpp BcColourQuantiserTest.cpp
    BcImageBmpTest.cpp BcImagePcxTest.cpp BcImageTgaTest.cpp BcImageTim2Test.cpp BcMatrixTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_game_frontend ConfirmStateTest.cpp CreditsStateTest.cpp
    MainMenuStateTest.cpp NameEntryMenuStateTest.cpp PartyConfigMenuTest.cpp PartyMenuStateTest.cpp
    PlayerMenuStateTest.cpp VenueSelectMenuStateTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_game_match AnnouncerTest.cpp DartTest.cpp DartboardTest.cpp
    GamePlayStateTest.cpp ModeFlowTest.cpp MusicPlayerTest.cpp PauseStateTest.cpp
    PlayerCharacterTest.cpp ZezovPlayerTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_game_party PartyBoardDisplayTest.cpp PartyChainTest.cpp
    PartyGameFrameTest.cpp PartyGameStateTest.cpp PartyGameTableTest.cpp PartyHudTest.cpp
    PartyPauseStateTest.cpp PartyPlayRenderTest.cpp PartyPlayStateTest.cpp PartyPlayerTest.cpp
    PartyRandomGamesTest.cpp SweepThrower.cpp TableStateCheck.cpp)
set(ZEZOV_UNITY_ALONE_tests_models AnimWritersTest.cpp GsAnimLibraryTest.cpp GsAnimPlayerTest.cpp
    GsAnimRequestTest.cpp GsAnimTest.cpp GsBonedMeshInstanceTest.cpp GsParticleElementTest.cpp
    GsParticleEmitterInstanceTest.cpp GsParticleEventElementTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_objects BrushFrameTest.cpp CameraObjectTest.cpp PathTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_platform OsApplicationTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_render RcFrameTest.cpp RcModelTest.cpp RcPassesTest.cpp
    RcRendererTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_scene GsBeamTest.cpp GsFlashMenuTest.cpp GsFontTest.cpp
    GsMeshCollisionShapeTest.cpp GsSpriteTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_sound SndAudioScriptTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_sys_gpu GpuFlatFillTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_tools_content ContentCharactersTest.cpp ContentFrontEndLayersRunTest.cpp
    ContentFrontEndRunTest.cpp ContentGeneratorTest.cpp ContentMenuWalkTest.cpp
    ContentModeRunTest.cpp ContentPartyBoardRuleTest.cpp ContentPartyPicturesTest.cpp
    ContentPartyRulesRunTest.cpp ContentPartyRunTest.cpp ContentQuickGameRunTest.cpp
    ContentSaveLoadRunTest.cpp ContentVenueShowRunTest.cpp ContentWindowCloseRunTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_world GsCollisionBoxTreeTest.cpp)
set(ZEZOV_UNITY_ALONE_tools AnimWriter.cpp AudioScriptWriter.cpp BonedModelWriter.cpp
    CommentatorScriptWriter.cpp GeometryWriter.cpp)
set(ZEZOV_UNITY_ALONE_tools_content ContentBoard.cpp ContentCharacters.cpp ContentMatchMovies.cpp
    ContentMenuText.cpp ContentMovieArt.cpp ContentMovies.cpp ContentPanels.cpp
    ContentVenueDressing.cpp)
set(ZEZOV_UNITY_ALONE_world GsCollisionBoxTree.cpp GsSkyBoxSearch.cpp GsSweepAndPrune.cpp)
