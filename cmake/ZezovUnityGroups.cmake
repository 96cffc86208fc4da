# How a unity build batches each folder's sources (see zezov_unity_sources).
# Written by scripts/unity-groups.py: run it again after adding or changing a source (the test
# run fails while this file is not what the script writes).
#
# Names with internal linkage (anonymous namespaces, static functions, file-level constants)
# must differ between the sources of one batch, and no source of a batch may name what another
# defines that way: a call to the engine's function could otherwise reach the file-local one.
# Two sources so related go into different sets: ZEZOV_UNITY_SET<k>_<folder> lists sources
# that are batched only with the other sources of their set, and no two sources of one set are
# so related. Sources on no list are batched together. ZEZOV_UNITY_SETS_<folder> names the
# folder's sets.
#
# ZEZOV_UNITY_ALONE_<folder> lists sources that are compiled on their own. sys/gpu keeps its
# span kernels alone: they are the slowest files of the project to compile, and alone they
# compile side by side with the rest. The party tests' sweep thrower and table check stay
# alone too: the content tests compile them as well, and a source in a batch is not compiled
# on its own in any program of its folder. The X11 watch of the window and its test include
# Xlib, whose macros must reach no other source.

set(ZEZOV_UNITY_SETS_base 1 2 3)
set(ZEZOV_UNITY_SET1_base BcColourQuantiser.cpp BcCombiGraph.cpp BcDisplacementMap.cpp
    BcEvaluator.cpp BcEvaluatorLibrary.cpp BcGraph.cpp BcGraphFactory.cpp BcGraphSequence.cpp
    BcImage.cpp BcImageBmp.cpp BcImageFiles.cpp BcImagePcx.cpp BcImageResample.cpp BcKeywords.cpp
    BcTokeniser.cpp BcValueEvaluator.cpp BcVariant.cpp BcVector3.cpp)
set(ZEZOV_UNITY_SET2_base BcBox.cpp BcConsole.cpp BcConsoleRegistry.cpp BcDisplaySystem.cpp
    BcImageTga.cpp BcImageTim.cpp BcString.cpp)
set(ZEZOV_UNITY_SET3_base BcImageTim2.cpp)
set(ZEZOV_UNITY_SETS_game_frontend 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15)
set(ZEZOV_UNITY_SET1_game_frontend ConfirmState.cpp MemcardDialog.cpp SaveLoadState.cpp
    ZezovTopState.cpp)
set(ZEZOV_UNITY_SET2_game_frontend CareerMenuState.cpp LanguageSelectMenuState.cpp MenuSlide.cpp
    NameEntryMenuState.cpp OptionsPageMenuState.cpp)
set(ZEZOV_UNITY_SET3_game_frontend PlayerSelectMenuState.cpp ZezovMenuState.cpp)
set(ZEZOV_UNITY_SET4_game_frontend PartyMenuState.cpp TrophyState.cpp)
set(ZEZOV_UNITY_SET5_game_frontend FrontEndState.cpp)
set(ZEZOV_UNITY_SET6_game_frontend PartyConfigMenu.cpp)
set(ZEZOV_UNITY_SET7_game_frontend VenueSelectMenuState.cpp)
set(ZEZOV_UNITY_SET8_game_frontend NewOrLoadMenuState.cpp)
set(ZEZOV_UNITY_SET9_game_frontend PlayerMenuState.cpp)
set(ZEZOV_UNITY_SET10_game_frontend QuickGameMenuState.cpp)
set(ZEZOV_UNITY_SET11_game_frontend CreditsState.cpp SoundOptionsMenuState.cpp)
set(ZEZOV_UNITY_SET12_game_frontend TournamentMenuState.cpp)
set(ZEZOV_UNITY_SET13_game_frontend ControlOptionsMenuState.cpp MainMenuState.cpp)
set(ZEZOV_UNITY_SET14_game_frontend PlayerNumMenuState.cpp)
set(ZEZOV_UNITY_SET15_game_frontend OptionsMenuState.cpp)
set(ZEZOV_UNITY_SETS_game_match 1 2 3 4)
set(ZEZOV_UNITY_SET1_game_match ComputerThrower.cpp Dart.cpp GameOverState.cpp HumanThrower.cpp
    MatchFactory.cpp QuickGameDisplayState.cpp QuickGameState.cpp QuickMatchState.cpp
    ZezovGameState.cpp ZezovPlayer.cpp)
set(ZEZOV_UNITY_SET2_game_match CareerState.cpp Commentator.cpp GamePauseState.cpp QuickMatch.cpp
    ReplayState.cpp TournamentState.cpp ZezovHud.cpp)
set(ZEZOV_UNITY_SET3_game_match GamePlayState.cpp PauseMenuState.cpp TournamentDisplayState.cpp)
set(ZEZOV_UNITY_SET4_game_match GameIntroState.cpp TournamentWinLoseState.cpp)
set(ZEZOV_UNITY_SETS_game_party 1 2)
set(ZEZOV_UNITY_SET1_game_party PartyIntroState.cpp PartyPauseMenuState.cpp PartyPlayer.cpp
    PartyPlayerThrow.cpp)
set(ZEZOV_UNITY_SET2_game_party PartyPauseState.cpp PartyPlayState.cpp)
set(ZEZOV_UNITY_SETS_models 1 2)
set(ZEZOV_UNITY_SET1_models GsParticle.cpp GsParticleDef.cpp GsParticleElement.cpp
    GsParticleElementFactory.cpp GsParticleElementFactory_Chain.cpp
    GsParticleElementFactory_CollideSound.cpp GsParticleElementFactory_EmitParticle.cpp
    GsParticleElementFactory_ImpactMark.cpp GsParticleElementFactory_Light.cpp
    GsParticleElementFactory_LineSprite.cpp GsParticleElementFactory_Mesh.cpp
    GsParticleElementFactory_Sprite.cpp GsParticleElementFactory_WobbleScreen.cpp
    GsParticleElement_Chain.cpp GsParticleElement_EmitParticle.cpp GsParticleElement_Light.cpp
    GsParticleElement_LineSprite.cpp GsParticleElement_Mesh.cpp GsParticleElement_WobbleScreen.cpp
    GsParticleEmitterDef.cpp GsParticleEmitterInstance.cpp GsParticleGroup.cpp
    GsParticleScriptReader.cpp)
set(ZEZOV_UNITY_SET2_models GsAnim.cpp GsParticleElement_CollideSound.cpp
    GsParticleElement_ImpactMark.cpp GsParticleElement_Sprite.cpp GsParticleEmitterDefEmit.cpp)
set(ZEZOV_UNITY_SETS_objects 1)
set(ZEZOV_UNITY_SET1_objects AnimatingModel.cpp Atmosphere.cpp Brush.cpp ClothStrand.cpp Corona.cpp
    CoronaDefinition.cpp DynamicOmniLight.cpp GsObjectDescription_Corona.cpp GsRenderBrush.cpp
    GsSoundObject.cpp SoundTrack.cpp)
set(ZEZOV_UNITY_SETS_platform 1)
set(ZEZOV_UNITY_SET1_platform BcInputEvent.cpp OsActionMap.cpp OsJoystick.cpp OsMain.cpp OsMouse.cpp)
set(ZEZOV_UNITY_SETS_render 1 2)
set(ZEZOV_UNITY_SET1_render RcCoreCommand.cpp RcDevice.cpp RcDeviceCalls.cpp RcRenderer.cpp
    RcRendererDraws.cpp RcShader.cpp RcShaderConfig.cpp RcShaderLayerUpdate.cpp RcShaderManager.cpp
    RcShaderProperties.cpp RcSkinnedModel.cpp RcTexture.cpp)
set(ZEZOV_UNITY_SET2_render RcShaderLayer.cpp RcStateCache.cpp RcStaticModel.cpp)
set(ZEZOV_UNITY_SETS_scene 1 2)
set(ZEZOV_UNITY_SET1_scene GsBoxCollisionShape.cpp GsBrushRenderTypes.cpp GsBrushTypeTable.cpp
    GsCollisionOctreeNode.cpp GsCollisionQueries.cpp GsCullBox.cpp GsCullable.cpp GsDebugDraw.cpp
    GsFlashMenu.cpp GsFlashMovie.cpp GsFont.cpp GsFontManager.cpp GsLight.cpp
    GsMeshCollisionShape.cpp GsMeshCollisionShapeQueries.cpp GsScreenRecorder.cpp
    GsSphereCollisionShape.cpp GsVisManager.cpp GsVisTree.cpp GsVisZone.cpp GsWorldTriangle.cpp)
set(ZEZOV_UNITY_SET2_scene GsObjectCullable.cpp GsVisTreeNode.cpp)
set(ZEZOV_UNITY_ALONE_sys_gpu GpuSpanKernelsModulated.cpp GpuSpanKernelsModulatedTwice.cpp
    GpuSpanKernelsSecondTexture.cpp GpuSpanKernelsTextured.cpp GpuSpanKernelsTexturedTwice.cpp
    GpuSpanKernelsUntextured.cpp)
set(ZEZOV_UNITY_SETS_sys_gpu 1)
set(ZEZOV_UNITY_SET1_sys_gpu GpuRasteriserSetUp.cpp GpuSimdSampler.cpp GpuSimdSampler8.cpp
    GpuSpanKernels.cpp GpuSurface.cpp GpuVertexBuffer.cpp VsMultiBonedLit.cpp)
set(ZEZOV_UNITY_SETS_sys_os 1)
set(ZEZOV_UNITY_SET1_sys_os UserLanguage.cpp)
set(ZEZOV_UNITY_ALONE_sys_window SdlX11Watch.cpp)
set(ZEZOV_UNITY_SETS_sys_window 1)
set(ZEZOV_UNITY_SET1_sys_window WindowScript.cpp)
set(ZEZOV_UNITY_SETS_tests_base 1 2)
set(ZEZOV_UNITY_SET1_tests_base BcFileTest.cpp BcImageTest.cpp BcListTest.cpp BcMatrixTest.cpp
    BcTokeniserTest.cpp)
set(ZEZOV_UNITY_SET2_tests_base BcImageBmpTest.cpp BcImagePcxTest.cpp BcImageTgaTest.cpp
    BcImageTim2Test.cpp BcImageTimTest.cpp BcQuaternionTest.cpp BcResourceManagerTest.cpp)
set(ZEZOV_UNITY_SETS_tests_game_frontend 1)
set(ZEZOV_UNITY_SET1_tests_game_frontend NewOrLoadMenuStateTest.cpp SaveLoadStateTest.cpp)
set(ZEZOV_UNITY_SETS_tests_game_match 1 2 3 4 5)
set(ZEZOV_UNITY_SET1_tests_game_match CareerDataTest.cpp CommentatorScriptTest.cpp
    GameIntroStateTest.cpp GameOverStateTest.cpp HumanThrowerTest.cpp MatchCameraTest.cpp
    PlayerProfileTest.cpp QuickGameStateTest.cpp QuickMatchTest.cpp ReplayStateTest.cpp
    SaveBodyTest.cpp ZezovHudTest.cpp ZezovPlayerTest.cpp)
set(ZEZOV_UNITY_SET2_tests_game_match AimFrameTest.cpp AnnouncerTest.cpp DartSoundTest.cpp
    DartTest.cpp GamePlayStateTest.cpp MatchCameraFrameTest.cpp PlayerCrosshairTest.cpp)
set(ZEZOV_UNITY_SET3_tests_game_match CommentatorEventTest.cpp ComputerThrowerTest.cpp
    CrowdAmbienceTest.cpp ModeFlowTest.cpp PauseStateTest.cpp)
set(ZEZOV_UNITY_SET4_tests_game_match PlayerCharacterTest.cpp)
set(ZEZOV_UNITY_SET5_tests_game_match PlayerHeartbeatTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_game_party SweepThrower.cpp TableStateCheck.cpp)
set(ZEZOV_UNITY_SETS_tests_game_party 1 2)
set(ZEZOV_UNITY_SET1_tests_game_party PartyBoardDisplayTest.cpp PartyGameTableTest.cpp
    PartyPlayRenderTest.cpp PartyPlayStateTest.cpp)
set(ZEZOV_UNITY_SET2_tests_game_party PartyChainTest.cpp PartyPauseStateTest.cpp)
set(ZEZOV_UNITY_SETS_tests_models 1 2 3)
set(ZEZOV_UNITY_SET1_tests_models GsAnimTest.cpp GsParticleScriptTest.cpp GsParticleTest.cpp)
set(ZEZOV_UNITY_SET2_tests_models GsBonedMeshInstanceTest.cpp GsBonedMeshTest.cpp
    GsParticleEmitterInstanceTest.cpp GsParticleEventElementTest.cpp)
set(ZEZOV_UNITY_SET3_tests_models GsSkeletonTest.cpp)
set(ZEZOV_UNITY_SETS_tests_objects 1 2 3)
set(ZEZOV_UNITY_SET1_tests_objects AnimatingModelTest.cpp AtmosphereTest.cpp BrushFrameTest.cpp
    ClothFrameTest.cpp CollisionShapeTest.cpp DynamicLightTest.cpp LightObjectFrameTest.cpp
    ModelObjectTest.cpp ParticleEmitterTest.cpp PositionMarkerTest.cpp RenderBrushTest.cpp
    VenueFrameTest.cpp)
set(ZEZOV_UNITY_SET2_tests_objects CameraFrameTest.cpp ObjectDescriptionTest.cpp PathTest.cpp)
set(ZEZOV_UNITY_SET3_tests_objects ObjectFrameTest.cpp PortalTest.cpp)
set(ZEZOV_UNITY_SETS_tests_platform 1)
set(ZEZOV_UNITY_SET1_tests_platform OsJoystickTest.cpp OsKeyboardTest.cpp)
set(ZEZOV_UNITY_SETS_tests_render 1 2 3)
set(ZEZOV_UNITY_SET1_tests_render RcModelTest.cpp RcTextureTest.cpp)
set(ZEZOV_UNITY_SET2_tests_render RcPassesTest.cpp)
set(ZEZOV_UNITY_SET3_tests_render RcSectionDrawTest.cpp)
set(ZEZOV_UNITY_SETS_tests_scene 1 2 3 4)
set(ZEZOV_UNITY_SET1_tests_scene GsBeamTest.cpp GsCameraTest.cpp GsCollisionShapeTest.cpp
    GsDecalTest.cpp GsFlashMovieTest.cpp GsLightTest.cpp GsScreenRecorderTest.cpp GsVisWorldTest.cpp)
set(ZEZOV_UNITY_SET2_tests_scene GsFlashMenuTest.cpp GsVisFrameTest.cpp GsVisManagerTest.cpp
    GsVisZoneTest.cpp)
set(ZEZOV_UNITY_SET3_tests_scene GsFontTest.cpp)
set(ZEZOV_UNITY_SET4_tests_scene GsSpriteTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sound 1)
set(ZEZOV_UNITY_SET1_tests_sound SndAudioScriptTest.cpp SndLipSyncTest.cpp SndSoundQueueTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sys_gpu 1 2)
set(ZEZOV_UNITY_SET1_tests_sys_gpu GpuColourTest.cpp GpuEffectTest.cpp GpuFlatFillTest.cpp
    GpuPixelTest.cpp GpuSurfaceTest.cpp GpuWorkersTest.cpp)
set(ZEZOV_UNITY_SET2_tests_sys_gpu GpuFixedFunctionTest.cpp GpuRasterTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sys_os 1)
set(ZEZOV_UNITY_SET1_tests_sys_os PathResolverTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_sys_window SdlX11WatchTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sys_window 1)
set(ZEZOV_UNITY_SET1_tests_sys_window WindowBackendTest.cpp)
set(ZEZOV_UNITY_SETS_tests_tools_content 1 2 3 4 5 6 7 8)
set(ZEZOV_UNITY_SET1_tests_tools_content ContentFrontEndLayersRunTest.cpp ContentGeneratorTest.cpp
    ContentMatchMixTest.cpp ContentWindowCloseRunTest.cpp)
set(ZEZOV_UNITY_SET2_tests_tools_content ContentModeRunTest.cpp ContentPartyPictureOrderTest.cpp
    ScreenPictures.cpp)
set(ZEZOV_UNITY_SET3_tests_tools_content ContentPartyBoardRuleTest.cpp ContentScreenTourTest.cpp
    ContentStageViewRunTest.cpp)
set(ZEZOV_UNITY_SET4_tests_tools_content ContentQuickGameRunTest.cpp ContentSaveLoadRunTest.cpp
    InProcessGame.cpp)
set(ZEZOV_UNITY_SET5_tests_tools_content ContentPartyRulesRunTest.cpp ContentPartyRunTest.cpp
    ContentVenueShowRunTest.cpp)
set(ZEZOV_UNITY_SET6_tests_tools_content ContentFrontEndRunTest.cpp ContentMenuWalkTest.cpp)
set(ZEZOV_UNITY_SET7_tests_tools_content ContentCharactersTest.cpp ContentConsoleTest.cpp
    ContentHudFrameTest.cpp ContentMatchMoviesTest.cpp ContentMoviesTest.cpp
    ContentPartyPanelTest.cpp ContentReadBackTest.cpp ContentVenuesTest.cpp ScreenTour.cpp)
set(ZEZOV_UNITY_SET8_tests_tools_content ContentPartyPicturesTest.cpp)
set(ZEZOV_UNITY_SETS_tests_world 1 2)
set(ZEZOV_UNITY_SET1_tests_world GsCollisionBoxTreeTest.cpp GsGameSettingsTest.cpp
    GsSkyBoxSearchTest.cpp GsSweepAndPruneTest.cpp)
set(ZEZOV_UNITY_SET2_tests_world GsCategoryManagerTest.cpp GsDispatchRuntimeTest.cpp
    GsDispatchScriptTest.cpp GsDispatchSoundTest.cpp GsLevelTest.cpp GsMessageRegistrySoundTest.cpp
    GsMessageTargetTest.cpp GsMessageTest.cpp GsMovementTest.cpp GsScriptCommandTest.cpp
    GsScriptValueTest.cpp GsWorldObjectTest.cpp)
set(ZEZOV_UNITY_SETS_tools 1 2)
set(ZEZOV_UNITY_SET1_tools AudioScriptWriter.cpp BonedModelScriptWriter.cpp BonedModelWriter.cpp
    BrushTypesWriter.cpp DispatchScriptWriter.cpp ParticleScriptWriter.cpp VenueWriter.cpp
    WavWriter.cpp)
set(ZEZOV_UNITY_SET2_tools FlashWriter.cpp ShaderScriptWriter.cpp)
set(ZEZOV_UNITY_SETS_tools_content 1 2 3 4 5 6)
set(ZEZOV_UNITY_SET1_tools_content ContentCommentary.cpp ContentMovieArt.cpp
    ContentPartyPictures.cpp ContentSettings.cpp ContentSounds.cpp ContentText.cpp)
set(ZEZOV_UNITY_SET2_tools_content ContentBoard.cpp ContentFonts.cpp ContentGenerator.cpp
    ContentLevels.cpp ContentMenuText.cpp ContentPanels.cpp)
set(ZEZOV_UNITY_SET3_tools_content ContentPartyMovies.cpp ContentVenues.cpp)
set(ZEZOV_UNITY_SET4_tools_content ContentMovie.cpp ContentVenueDressing.cpp)
set(ZEZOV_UNITY_SET5_tools_content ContentMovies.cpp)
set(ZEZOV_UNITY_SET6_tools_content ContentCharacters.cpp ContentMatchMovies.cpp)
set(ZEZOV_UNITY_SETS_world 1)
set(ZEZOV_UNITY_SET1_world GsCollisionBroadPhase.cpp GsCollisionEndPointList.cpp
    GsCollisionVolume.cpp GsGameSettings.cpp GsIndexedStringPool.cpp GsLevel.cpp
    GsMessageDefinition.cpp GsMessageRegistry.cpp GsMessageTarget.cpp GsModelObject.cpp
    GsWorldObject.cpp GsZone.cpp)
