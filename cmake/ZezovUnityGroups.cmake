# How a unity build batches each folder's sources (see zezov_unity_sources).
# Written by scripts/unity-groups.py: run it again after adding a source that breaks a batch.
#
# Names with internal linkage (anonymous namespaces, static functions, file-level constants)
# must differ between the sources of one batch. Where two sources of a folder define the same
# such name, one of them goes into a set apart: ZEZOV_UNITY_SET<k>_<folder> lists sources that
# are batched only with the other sources of their set, and no two sources of one set share
# an internal name. Sources on no list are batched together. ZEZOV_UNITY_SETS_<folder> names
# the folder's sets.
#
# ZEZOV_UNITY_ALONE_<folder> lists sources that are compiled on their own. sys/gpu keeps its
# span kernels alone: they are the slowest files of the project to compile, and alone they
# compile side by side with the rest. The party tests' sweep thrower and table check stay
# alone too: the content tests compile them as well, and a source in a batch is not compiled
# on its own in any program of its folder. The X11 watch of the window and its test include
# Xlib, whose macros must reach no other source.

set(ZEZOV_UNITY_SETS_base 1 2)
set(ZEZOV_UNITY_SET1_base BcImageTga.cpp BcImageTim.cpp BcString.cpp)
set(ZEZOV_UNITY_SET2_base BcImageTim2.cpp BcTokeniser.cpp)
set(ZEZOV_UNITY_SETS_game_frontend 1 2 3 4 5 6 7 8 9 10)
set(ZEZOV_UNITY_SET1_game_frontend ConfirmState.cpp NewOrLoadMenuState.cpp)
set(ZEZOV_UNITY_SET2_game_frontend LanguageSelectMenuState.cpp QuickGameMenuState.cpp
    ZezovMenuState.cpp)
set(ZEZOV_UNITY_SET3_game_frontend StartWaitState.cpp TournamentMenuState.cpp)
set(ZEZOV_UNITY_SET4_game_frontend VenueSelectMenuState.cpp)
set(ZEZOV_UNITY_SET5_game_frontend NameEntryMenuState.cpp SoundOptionsMenuState.cpp)
set(ZEZOV_UNITY_SET6_game_frontend PartyMenuState.cpp PlayerNumMenuState.cpp)
set(ZEZOV_UNITY_SET7_game_frontend ControlOptionsMenuState.cpp MainMenuState.cpp)
set(ZEZOV_UNITY_SET8_game_frontend OptionsMenuState.cpp PartyConfigMenu.cpp)
set(ZEZOV_UNITY_SET9_game_frontend CreditsState.cpp)
set(ZEZOV_UNITY_SET10_game_frontend PlayerMenuState.cpp)
set(ZEZOV_UNITY_SETS_game_match 1 2 3)
set(ZEZOV_UNITY_SET1_game_match CareerDisplayState.cpp Dartboard.cpp GameOverState.cpp
    GamePlayState.cpp)
set(ZEZOV_UNITY_SET2_game_match PauseMenuState.cpp TournamentDisplayState.cpp)
set(ZEZOV_UNITY_SET3_game_match TournamentWinLoseState.cpp)
set(ZEZOV_UNITY_SETS_game_party 1)
set(ZEZOV_UNITY_SET1_game_party PartyIntroState.cpp PartyPlayer.cpp)
set(ZEZOV_UNITY_SETS_models 1)
set(ZEZOV_UNITY_SET1_models GsBonedMesh.cpp GsParticleElement_ImpactMark.cpp
    GsParticleElement_Sprite.cpp GsSemaphoreList.cpp)
set(ZEZOV_UNITY_SETS_objects 1)
set(ZEZOV_UNITY_SET1_objects ClothStrand.cpp PickupContainer.cpp)
set(ZEZOV_UNITY_SETS_render 1)
set(ZEZOV_UNITY_SET1_render RcRendererPasses.cpp RcShaderLayer.cpp RcStateCache.cpp
    RcStaticModel.cpp)
set(ZEZOV_UNITY_SETS_scene 1)
set(ZEZOV_UNITY_SET1_scene GsBrushRenderTypes.cpp GsObjectCullable.cpp GsVisTreeNode.cpp)
set(ZEZOV_UNITY_ALONE_sys_gpu GpuSpanKernelsModulated.cpp GpuSpanKernelsModulatedTwice.cpp
    GpuSpanKernelsSecondTexture.cpp GpuSpanKernelsTextured.cpp GpuSpanKernelsTexturedTwice.cpp
    GpuSpanKernelsUntextured.cpp)
set(ZEZOV_UNITY_SETS_sys_gpu 1)
set(ZEZOV_UNITY_SET1_sys_gpu GpuSurface.cpp GpuVertexBuffer.cpp VsShadow.cpp)
set(ZEZOV_UNITY_SETS_sys_os 1)
set(ZEZOV_UNITY_SET1_sys_os UserLanguage.cpp)
set(ZEZOV_UNITY_ALONE_sys_window SdlX11Watch.cpp)
set(ZEZOV_UNITY_SETS_tests_base 1 2)
set(ZEZOV_UNITY_SET1_tests_base BcFileTest.cpp BcImageTest.cpp BcMatrixTest.cpp)
set(ZEZOV_UNITY_SET2_tests_base BcQuaternionTest.cpp)
set(ZEZOV_UNITY_SETS_tests_game_match 1 2 3)
set(ZEZOV_UNITY_SET1_tests_game_match GamePlayStateTest.cpp MusicPlayerTest.cpp ReplayStateTest.cpp)
set(ZEZOV_UNITY_SET2_tests_game_match PlayerCharacterTest.cpp ZezovPlayerTest.cpp)
set(ZEZOV_UNITY_SET3_tests_game_match CommentatorEventTest.cpp ComputerThrowerTest.cpp
    PlayerHeartbeatTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_game_party SweepThrower.cpp TableStateCheck.cpp)
set(ZEZOV_UNITY_SETS_tests_models 1 2 3)
set(ZEZOV_UNITY_SET1_tests_models GsAnimTest.cpp GsParticleEventElementTest.cpp)
set(ZEZOV_UNITY_SET2_tests_models GsBonedMeshInstanceTest.cpp)
set(ZEZOV_UNITY_SET3_tests_models GsSkeletonTest.cpp)
set(ZEZOV_UNITY_SETS_tests_objects 1 2)
set(ZEZOV_UNITY_SET1_tests_objects CameraFrameTest.cpp PathTest.cpp)
set(ZEZOV_UNITY_SET2_tests_objects PositionMarkerTest.cpp)
set(ZEZOV_UNITY_SETS_tests_platform 1)
set(ZEZOV_UNITY_SET1_tests_platform OsJoystickTest.cpp)
set(ZEZOV_UNITY_SETS_tests_render 1 2 3)
set(ZEZOV_UNITY_SET1_tests_render RcModelTest.cpp)
set(ZEZOV_UNITY_SET2_tests_render RcPassesTest.cpp)
set(ZEZOV_UNITY_SET3_tests_render RcSectionDrawTest.cpp)
set(ZEZOV_UNITY_SETS_tests_scene 1 2 3)
set(ZEZOV_UNITY_SET1_tests_scene GsFontTest.cpp GsVisWorldTest.cpp)
set(ZEZOV_UNITY_SET2_tests_scene GsSpriteTest.cpp)
set(ZEZOV_UNITY_SET3_tests_scene GsVisFrameTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sys_gpu 1)
set(ZEZOV_UNITY_SET1_tests_sys_gpu GpuSpecialisedTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_sys_window SdlX11WatchTest.cpp)
set(ZEZOV_UNITY_SETS_tests_tools_content 1 2 3)
set(ZEZOV_UNITY_SET1_tests_tools_content ContentFrontEndLayersRunTest.cpp ContentFrontEndRunTest.cpp
    ContentMenuWalkTest.cpp ContentModeRunTest.cpp ContentPartyBoardRuleTest.cpp)
set(ZEZOV_UNITY_SET2_tests_tools_content ContentMatchMixTest.cpp ContentStageViewRunTest.cpp
    ScreenTextRules.cpp)
set(ZEZOV_UNITY_SET3_tests_tools_content ContentPartyRulesRunTest.cpp ContentVenueShowRunTest.cpp)
set(ZEZOV_UNITY_SETS_tests_world 1)
set(ZEZOV_UNITY_SET1_tests_world GsCollisionEndPointListTest.cpp)
set(ZEZOV_UNITY_SETS_tools 1 2)
set(ZEZOV_UNITY_SET1_tools BonedModelWriter.cpp CommentatorScriptWriter.cpp WavWriter.cpp)
set(ZEZOV_UNITY_SET2_tools FlashWriter.cpp ShaderScriptWriter.cpp)
set(ZEZOV_UNITY_SETS_tools_content 1 2)
set(ZEZOV_UNITY_SET1_tools_content ContentCharacters.cpp ContentMovie.cpp ContentMovieArt.cpp
    ContentMovies.cpp ContentPartyPictures.cpp ContentText.cpp)
set(ZEZOV_UNITY_SET2_tools_content ContentPartyMovies.cpp ContentVenues.cpp)
set(ZEZOV_UNITY_SETS_world 1 2)
set(ZEZOV_UNITY_SET1_world GsCollisionBroadPhase.cpp GsSweepAndPrune.cpp)
set(ZEZOV_UNITY_SET2_world GsWorldObject.cpp)
