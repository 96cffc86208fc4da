# How a unity build batches each folder's sources (see zezov_unity_sources).
# Written by scripts/unity-groups.py: run it again after adding or changing a source (the test
# run fails while this file is not what the script writes).
#
# A source of a batch reads what the sources before it declared, defined and set, and the
# batch instantiates its templates at its end. A source joins a batch only when all it brings
# at namespace scope and in the preprocessor is of a kind the script proves harmless to the
# others; two sources are kept apart when either could change what the other means (a name its
# code may look up, a function argument-dependent lookup may find, a class it only declares
# completed, a macro left defined). The script's opening comment has the rule; every source is
# also parsed on its own, so that none compiles only in its batch.
# ZEZOV_UNITY_SET<k>_<folder> lists sources that are batched only with the other sources of
# their set, and no two sources of one set are so related. Sources on no list are batched
# together. ZEZOV_UNITY_SETS_<folder> names the folder's sets.
#
# ZEZOV_UNITY_ALONE_<folder> lists sources that are compiled on their own: those the rule keeps
# alone (--explain says why), and a few whatever they hold. sys/gpu keeps its span kernels
# alone: they are the slowest files of the project to compile, and alone they compile side by
# side with the rest. The party tests' sweep thrower and table check stay alone too: the
# content tests compile them as well, and a source in a batch is not compiled on its own in
# any program of its folder. The X11 watch of the window and its test include Xlib, whose
# macros must reach no other source.

set(ZEZOV_UNITY_SETS_base 1 2)
set(ZEZOV_UNITY_SET1_base BcBox.cpp BcCombiGraph.cpp BcConsole.cpp BcConsoleRegistry.cpp
    BcDisplaySystem.cpp BcEvaluatorLibrary.cpp BcEvaluatorOwner.cpp BcEvaluatorOwnerGroup.cpp
    BcFile.cpp BcGraphFactory.cpp BcImage.cpp BcImageResample.cpp BcImageTga.cpp BcImageTim.cpp
    BcLog.cpp BcMatrix4.cpp BcPooledString.cpp BcStringPool.cpp BcVenueBudget.cpp)
set(ZEZOV_UNITY_SET2_base BcColourQuantiser.cpp BcDisplacementMap.cpp BcEvaluator.cpp
    BcImageTim2.cpp BcTokeniser.cpp BcVector3.cpp)
set(ZEZOV_UNITY_SETS_game_frontend 1 2 3 4 5 6 7 8 9 10 11 12)
set(ZEZOV_UNITY_SET1_game_frontend EditorModel.cpp MemcardScreen.cpp PlayerSelectMenuState.cpp
    SaveLoadState.cpp ZezovMenuState.cpp)
set(ZEZOV_UNITY_SET2_game_frontend PartyMenuState.cpp TrophyState.cpp ZezovTopState.cpp)
set(ZEZOV_UNITY_SET3_game_frontend LanguageSelectMenuState.cpp QuickGameMenuState.cpp)
set(ZEZOV_UNITY_SET4_game_frontend VenueSelectMenuState.cpp)
set(ZEZOV_UNITY_SET5_game_frontend PartyConfigMenu.cpp StartWaitState.cpp)
set(ZEZOV_UNITY_SET6_game_frontend CreditsState.cpp SoundOptionsMenuState.cpp)
set(ZEZOV_UNITY_SET7_game_frontend ConfirmState.cpp NewOrLoadMenuState.cpp)
set(ZEZOV_UNITY_SET8_game_frontend PlayerMenuState.cpp)
set(ZEZOV_UNITY_SET9_game_frontend TournamentMenuState.cpp)
set(ZEZOV_UNITY_SET10_game_frontend ControlOptionsMenuState.cpp MainMenuState.cpp)
set(ZEZOV_UNITY_SET11_game_frontend FrontEndState.cpp PlayerNumMenuState.cpp)
set(ZEZOV_UNITY_SET12_game_frontend OptionsMenuState.cpp)
set(ZEZOV_UNITY_SETS_game_match 1 2 3 4)
set(ZEZOV_UNITY_SET1_game_match CareerState.cpp Dartboard.cpp GamePauseState.cpp
    TournamentScreenState.cpp TournamentState.cpp ZezovGameState.cpp ZezovHud.cpp)
set(ZEZOV_UNITY_SET2_game_match GameOverState.cpp TournamentDisplayState.cpp)
set(ZEZOV_UNITY_SET3_game_match CareerDisplayState.cpp GamePlayState.cpp)
set(ZEZOV_UNITY_SET4_game_match PauseMenuState.cpp TournamentWinLoseState.cpp)
set(ZEZOV_UNITY_SETS_game_party 1 2 3)
set(ZEZOV_UNITY_SET1_game_party PartyBoardDisplay.cpp PartyGameState.cpp PartyGameStateBoard.cpp
    PartyInstructionsMenuState.cpp PartyOverState.cpp PartyPauseState.cpp)
set(ZEZOV_UNITY_SET2_game_party PartyIntroState.cpp PartyPlayState.cpp PartyPlayerThrow.cpp)
set(ZEZOV_UNITY_SET3_game_party PartyPlayer.cpp)
set(ZEZOV_UNITY_SETS_models 1 2 3)
set(ZEZOV_UNITY_SET1_models GsAnim.cpp GsBonedMeshInstance.cpp GsParticle.cpp GsParticleDef.cpp
    GsParticleElementFactory_Chain.cpp GsParticleElementFactory_CollideSound.cpp
    GsParticleElementFactory_EmitParticle.cpp GsParticleElementFactory_Mesh.cpp
    GsParticleElementFactory_WobbleScreen.cpp GsParticleElement_Chain.cpp
    GsParticleElement_Light.cpp GsParticleElement_Mesh.cpp GsParticleEmitterDef.cpp
    GsParticleEmitterDefEmit.cpp GsParticleEmitterInstance.cpp GsParticleGroup.cpp
    GsParticleScriptReader.cpp)
set(ZEZOV_UNITY_SET2_models GsBonedMeshConfig.cpp GsParticleElementFactory.cpp)
set(ZEZOV_UNITY_SET3_models GsAnimLibrary.cpp)
set(ZEZOV_UNITY_SETS_objects 1 2 3 4 5 6 7)
set(ZEZOV_UNITY_SET1_objects Atmosphere.cpp GsCamera_Tracking.cpp GsObjectDescription_Atmosphere.cpp
    GsObjectDescription_BonePos.cpp GsObjectDescription_Offset.cpp
    GsObjectDescription_PlayerStub.cpp GsObjectDescription_Trigger_AxisBox.cpp
    GsObjectDescription_Trigger_DamageBox.cpp GsObjectDescription_WorldPos.cpp GsPathPointObject.cpp
    Offset.cpp PlayerStub.cpp Trigger_AxisBox.cpp Trigger_DamageBox.cpp WorldPos.cpp)
set(ZEZOV_UNITY_SET2_objects DynamicOmniLight.cpp DynamicPlaneLight.cpp GsCameraManager.cpp
    GsCameraObject.cpp GsMusicManager.cpp GsObjectDescription_DynamicOmniLight.cpp
    GsObjectDescription_DynamicPlaneLight.cpp GsObjectDescription_SoundFX.cpp
    GsObjectDescription_SoundTrack.cpp SoundFX.cpp)
set(ZEZOV_UNITY_SET3_objects AtmosphereBlims.cpp Cloth.cpp ClothStrand.cpp Corona.cpp
    GsObjectDescription_AnimatingModel.cpp GsObjectDescription_AtmosphereBlims.cpp
    GsObjectDescription_Cloth.cpp GsObjectDescription_ClothObstruction.cpp
    GsObjectDescription_Corona.cpp GsObjectDescription_Lensflare.cpp
    GsObjectDescription_Lightning.cpp GsObjectDescription_PickupContainer.cpp GsSoundObject.cpp
    Lensflare.cpp Lightning.cpp SoundTrack.cpp)
set(ZEZOV_UNITY_SET4_objects AnimatingModel.cpp BonePos.cpp BrushSoundListener.cpp
    GsActiveCamera.cpp GsBrushManager.cpp GsObjectCollisionShape.cpp
    GsObjectDescription_BrushInfo.cpp GsObjectDescription_ParticleEmitter.cpp GsRenderBrush.cpp)
set(ZEZOV_UNITY_SET5_objects Brush.cpp GsObjectDescription_Brush.cpp
    GsObjectDescription_CollisionHull.cpp ParticleEmitter.cpp)
set(ZEZOV_UNITY_SET6_objects PickupContainer.cpp)
set(ZEZOV_UNITY_SET7_objects Path.cpp StaticCamera.cpp)
set(ZEZOV_UNITY_SETS_platform 1 2)
set(ZEZOV_UNITY_SET1_platform OsApplication.cpp OsCore.cpp OsInputManager.cpp OsTopState.cpp)
set(ZEZOV_UNITY_SET2_platform BcInputEvent.cpp OsActionMap.cpp OsJoystick.cpp OsMain.cpp OsMouse.cpp)
set(ZEZOV_UNITY_SETS_render 1 2 3 4)
set(ZEZOV_UNITY_SET1_render RcDevice.cpp RcDeviceCalls.cpp RcDeviceReset.cpp RcDeviceTargets.cpp
    RcDynamicVertexBuffer.cpp RcIndexBuffer.cpp RcModelBuild.cpp RcTextureManager.cpp
    RcVertexBuffer.cpp)
set(ZEZOV_UNITY_SET2_render RcRendererPasses.cpp RcRendererServices.cpp RcSkinnedModel.cpp)
set(ZEZOV_UNITY_SET3_render RcCoreCommand.cpp RcRendererDraws.cpp RcShader.cpp RcStateCache.cpp
    RcStaticModel.cpp RcTexture.cpp)
set(ZEZOV_UNITY_SET4_render RcRenderer.cpp)
set(ZEZOV_UNITY_SETS_scene 1 2)
set(ZEZOV_UNITY_SET1_scene GsBoxCollisionShape.cpp GsBrushRenderTypes.cpp GsCollisionOctreeNode.cpp
    GsCollisionQueries.cpp GsCullBox.cpp GsCullable.cpp GsDebugDraw.cpp GsFlashMenu.cpp
    GsFlashMovie.cpp GsLight.cpp GsMeshCollisionShape.cpp GsMeshCollisionShapeQueries.cpp
    GsScreenRecorder.cpp GsSphereCollisionShape.cpp GsVisManager.cpp GsVisTree.cpp GsVisZone.cpp
    GsWorldTriangle.cpp)
set(ZEZOV_UNITY_SET2_scene GsObjectCullable.cpp GsVisTreeNode.cpp)
set(ZEZOV_UNITY_SETS_sys_audio 1)
set(ZEZOV_UNITY_SET1_sys_audio SdlAudioOutput.cpp)
set(ZEZOV_UNITY_ALONE_sys_gpu GpuFixedFunction.cpp GpuFlatFill.cpp GpuLitEffect.cpp
    GpuPixelPipeline.cpp GpuRasteriser.cpp GpuRasteriserDrawing.cpp GpuRasteriserLines.cpp
    GpuRasteriserSetUp.cpp GpuSampler.cpp GpuSimdSampler8.cpp GpuSpanKernels.cpp
    GpuSpanKernelsModulated.cpp GpuSpanKernelsModulatedTwice.cpp GpuSpanKernelsSecondTexture.cpp
    GpuSpanKernelsTextured.cpp GpuSpanKernelsTexturedTwice.cpp GpuSpanKernelsUntextured.cpp
    GpuSurface.cpp GpuTexture.cpp GpuVertexDeclaration.cpp GpuWorkers.cpp VsMultiBonedLit.cpp)
set(ZEZOV_UNITY_SETS_sys_gpu 1)
set(ZEZOV_UNITY_SET1_sys_gpu GpuDevice.cpp GpuDeviceDraw.cpp GpuDeviceFlat.cpp GpuEffect.cpp
    GpuRasteriserClipping.cpp GpuRasteriserJobs.cpp GpuRasteriserTiles.cpp GpuSystem.cpp
    GpuVertexBuffer.cpp)
set(ZEZOV_UNITY_SETS_sys_os 1)
set(ZEZOV_UNITY_SET1_sys_os ScriptText.cpp UserLanguage.cpp)
set(ZEZOV_UNITY_ALONE_sys_window SdlX11Watch.cpp)
set(ZEZOV_UNITY_SETS_sys_window 1)
set(ZEZOV_UNITY_SET1_sys_window WindowScript.cpp)
set(ZEZOV_UNITY_SETS_tests_base 1 2)
set(ZEZOV_UNITY_SET1_tests_base BcBitMaskListSetTest.cpp BcConsoleTest.cpp BcDisplacementMapTest.cpp
    BcEvaluatorLibraryTest.cpp BcEvaluatorTest.cpp BcFileTest.cpp BcGraphFactoryTest.cpp
    BcGraphTest.cpp BcImageTest.cpp BcListTest.cpp BcMatrixTest.cpp BcTokeniserTest.cpp)
set(ZEZOV_UNITY_SET2_tests_base BcImageBmpTest.cpp BcImagePcxTest.cpp BcImageTgaTest.cpp
    BcImageTim2Test.cpp BcImageTimTest.cpp BcMissingAssetReportTest.cpp BcQuaternionTest.cpp)
set(ZEZOV_UNITY_SETS_tests_game_frontend 1 2 3 4)
set(ZEZOV_UNITY_SET1_tests_game_frontend MemcardDrawTest.cpp)
set(ZEZOV_UNITY_SET2_tests_game_frontend ConfirmStateTest.cpp StartWaitStateTest.cpp
    ZezovMenuStateTest.cpp)
set(ZEZOV_UNITY_SET3_tests_game_frontend FrontEndStateTest.cpp MemcardDialogTest.cpp
    MenuSlideTest.cpp PartySettingsTest.cpp SaveLoadStateTest.cpp StringTableTest.cpp
    ZezovTopStateTest.cpp)
set(ZEZOV_UNITY_SET4_tests_game_frontend CareerMenuStateTest.cpp CreditsStateTest.cpp
    LanguageSelectMenuStateTest.cpp MainMenuStateTest.cpp NameEntryMenuStateTest.cpp
    NewOrLoadMenuStateTest.cpp OptionsMenuStateTest.cpp PartyConfigMenuTest.cpp
    PartyMenuStateTest.cpp PlayerMenuStateTest.cpp PlayerSelectMenuStateTest.cpp
    QuickGameMenuStateTest.cpp TournamentMenuStateTest.cpp TrophyStateTest.cpp
    VenueSelectMenuStateTest.cpp)
set(ZEZOV_UNITY_SETS_tests_game_match 1 2 3 4 5 6 7 8 9)
set(ZEZOV_UNITY_SET1_tests_game_match AimFrameTest.cpp MatchCameraFrameTest.cpp)
set(ZEZOV_UNITY_SET2_tests_game_match ModeFlowTest.cpp PauseStateTest.cpp)
set(ZEZOV_UNITY_SET3_tests_game_match PlayerHeartbeatTest.cpp ZezovHudTest.cpp)
set(ZEZOV_UNITY_SET4_tests_game_match PlayerCharacterTest.cpp PlayerCrosshairTest.cpp)
set(ZEZOV_UNITY_SET5_tests_game_match AnnouncerTest.cpp CareerDataTest.cpp CommentatorScriptTest.cpp
    DartTest.cpp GamePlayStateTest.cpp PlayerProfileTest.cpp SaveBodyTest.cpp TournamentTest.cpp)
set(ZEZOV_UNITY_SET6_tests_game_match CrowdAmbienceTest.cpp DartSoundTest.cpp
    QuickMatchProgramTest.cpp)
set(ZEZOV_UNITY_SET7_tests_game_match CommentatorEventTest.cpp MusicPlayerTest.cpp
    QuickMatchTest.cpp ReplayStateTest.cpp)
set(ZEZOV_UNITY_SET8_tests_game_match ComputerThrowerTest.cpp GameIntroStateTest.cpp
    GameOverStateTest.cpp HumanThrowerTest.cpp MatchCameraTest.cpp QuickGameStateTest.cpp)
set(ZEZOV_UNITY_SET9_tests_game_match ZezovPlayerTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_game_party SweepThrower.cpp TableStateCheck.cpp)
set(ZEZOV_UNITY_SETS_tests_game_party 1 2 3 4 5)
set(ZEZOV_UNITY_SET1_tests_game_party PartyGameLoadTest.cpp PartyThrowTest.cpp)
set(ZEZOV_UNITY_SET2_tests_game_party PartyGameStateTest.cpp PartyGameTableTest.cpp)
set(ZEZOV_UNITY_SET3_tests_game_party PartyGameFrameTest.cpp PartyHudTest.cpp
    PartyThrowFrameTest.cpp)
set(ZEZOV_UNITY_SET4_tests_game_party PartyPlayerTest.cpp PartyRandomGamesTest.cpp)
set(ZEZOV_UNITY_SET5_tests_game_party PartyBoardDisplayTest.cpp PartyChainTest.cpp
    PartyPauseStateTest.cpp PartyPlayRenderTest.cpp)
set(ZEZOV_UNITY_SETS_tests_models 1 2 3 4 5 6 7 8)
set(ZEZOV_UNITY_SET1_tests_models GsParticleEventElementTest.cpp)
set(ZEZOV_UNITY_SET2_tests_models AnimWritersTest.cpp GsAnimTest.cpp)
set(ZEZOV_UNITY_SET3_tests_models GsAnimPlayerTest.cpp GsAnimRequestTest.cpp)
set(ZEZOV_UNITY_SET4_tests_models GsSemaphoreTest.cpp)
set(ZEZOV_UNITY_SET5_tests_models GsParticleGroupManagerTest.cpp GsParticleScriptTest.cpp
    GsParticleTest.cpp GsSkeletonTest.cpp)
set(ZEZOV_UNITY_SET6_tests_models GsParticleBoundsTest.cpp GsParticleEmitterInstanceTest.cpp)
set(ZEZOV_UNITY_SET7_tests_models GsBonedMeshEventsTest.cpp GsBonedMeshFrameTest.cpp
    GsBonedMeshInstanceTest.cpp GsBonedMeshTest.cpp GsParticleEmitterOnModelTest.cpp
    ParticleFrameTest.cpp)
set(ZEZOV_UNITY_SET8_tests_models GsParticleElementTest.cpp)
set(ZEZOV_UNITY_SETS_tests_objects 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15)
set(ZEZOV_UNITY_SET1_tests_objects MessageDispatcherTest.cpp)
set(ZEZOV_UNITY_SET2_tests_objects PathTest.cpp)
set(ZEZOV_UNITY_SET3_tests_objects PortalTest.cpp)
set(ZEZOV_UNITY_SET4_tests_objects PositionMarkerTest.cpp)
set(ZEZOV_UNITY_SET5_tests_objects SoundObjectTest.cpp)
set(ZEZOV_UNITY_SET6_tests_objects BrushFrameTest.cpp RenderBrushTest.cpp)
set(ZEZOV_UNITY_SET7_tests_objects BrushSoundTest.cpp BrushTest.cpp)
set(ZEZOV_UNITY_SET8_tests_objects ClothTest.cpp LightObjectTest.cpp)
set(ZEZOV_UNITY_SET9_tests_objects CollisionShapeTest.cpp)
set(ZEZOV_UNITY_SET10_tests_objects ObjectDescriptionTest.cpp)
set(ZEZOV_UNITY_SET11_tests_objects ObjectFrameTest.cpp)
set(ZEZOV_UNITY_SET12_tests_objects CameraFrameTest.cpp VenueFrameTest.cpp)
set(ZEZOV_UNITY_SET13_tests_objects CameraManagerTest.cpp TrackingCameraTest.cpp TriggerTest.cpp)
set(ZEZOV_UNITY_SET14_tests_objects ClothFrameTest.cpp LightObjectFrameTest.cpp)
set(ZEZOV_UNITY_SET15_tests_objects AnimatingModelTest.cpp AtmosphereTest.cpp DynamicLightTest.cpp
    ModelObjectTest.cpp ParticleEmitterTest.cpp)
set(ZEZOV_UNITY_SETS_tests_platform 1 2)
set(ZEZOV_UNITY_SET1_tests_platform OsCoreTest.cpp OsJoystickTest.cpp OsKeyboardTest.cpp
    OsTopStateTest.cpp)
set(ZEZOV_UNITY_SET2_tests_platform OsMemorycardPs2Test.cpp)
set(ZEZOV_UNITY_SETS_tests_render 1 2 3)
set(ZEZOV_UNITY_SET1_tests_render RcModelTest.cpp RcTextureTest.cpp)
set(ZEZOV_UNITY_SET2_tests_render RcPassesTest.cpp)
set(ZEZOV_UNITY_SET3_tests_render RcSectionDrawTest.cpp)
set(ZEZOV_UNITY_SETS_tests_scene 1 2 3 4 5 6 7 8)
set(ZEZOV_UNITY_SET1_tests_scene GsFontTest.cpp)
set(ZEZOV_UNITY_SET2_tests_scene FlashWriterTest.cpp GsSpriteSettingsTest.cpp)
set(ZEZOV_UNITY_SET3_tests_scene GsBrushTypesTest.cpp GsMeshCollisionShapeTest.cpp
    GsScreenWobbleTest.cpp)
set(ZEZOV_UNITY_SET4_tests_scene GsBeamTest.cpp GsDecalTest.cpp GsFlashMenuTest.cpp GsLightTest.cpp)
set(ZEZOV_UNITY_SET5_tests_scene GsScreenRecorderTest.cpp GsSpriteTest.cpp)
set(ZEZOV_UNITY_SET6_tests_scene GsVisFrameTest.cpp)
set(ZEZOV_UNITY_SET7_tests_scene GsCameraTest.cpp GsCollisionShapeTest.cpp GsVisWorldTest.cpp)
set(ZEZOV_UNITY_SET8_tests_scene GsVisManagerTest.cpp GsVisZoneTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sound 1)
set(ZEZOV_UNITY_SET1_tests_sound SndAudioScriptTest.cpp SndLipSyncTest.cpp SndSoundQueueTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_sys_gpu GpuPixelTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sys_gpu 1 2 3 4)
set(ZEZOV_UNITY_SET1_tests_sys_gpu GpuEffectTest.cpp GpuSurfaceTest.cpp)
set(ZEZOV_UNITY_SET2_tests_sys_gpu GpuColourTest.cpp GpuDeviceTest.cpp GpuFlatFillTest.cpp)
set(ZEZOV_UNITY_SET3_tests_sys_gpu GpuFixedFunctionTest.cpp GpuWorkersTest.cpp)
set(ZEZOV_UNITY_SET4_tests_sys_gpu GpuRasterTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sys_os 1)
set(ZEZOV_UNITY_SET1_tests_sys_os PathResolverTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_sys_window SdlX11WatchTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sys_window 1)
set(ZEZOV_UNITY_SET1_tests_sys_window HeadlessWindowTest.cpp SdlWindowTest.cpp)
set(ZEZOV_UNITY_SETS_tests_tools_content 1 2 3 4 5 6 7 8 9 10 11 12 13 14)
set(ZEZOV_UNITY_SET1_tests_tools_content ContentVenueShowRunTest.cpp FlareOrder.cpp FramePicture.cpp
    MatchWatch.cpp ScreenWords.cpp Sha256.cpp)
set(ZEZOV_UNITY_SET2_tests_tools_content ContentFrontEndLayersRunTest.cpp ContentGeneratorTest.cpp
    ContentMenuWalkTest.cpp ContentSoundLevelsTest.cpp ContentTextTest.cpp)
set(ZEZOV_UNITY_SET3_tests_tools_content ContentWindowCloseRunTest.cpp InProcessGame.cpp
    ScreenLooks.cpp)
set(ZEZOV_UNITY_SET4_tests_tools_content ContentPartyBoardRuleTest.cpp ContentScreenTourEndsTest.cpp
    WinnerShown.cpp)
set(ZEZOV_UNITY_SET5_tests_tools_content ContentModeRunTest.cpp ScreenTextRules.cpp)
set(ZEZOV_UNITY_SET6_tests_tools_content ContentCommentaryTest.cpp ContentPartyRulesRunTest.cpp
    ContentQuickGameRunTest.cpp ContentSaveLoadRunTest.cpp)
set(ZEZOV_UNITY_SET7_tests_tools_content ContentFrontEndRunTest.cpp ContentStageViewRunTest.cpp)
set(ZEZOV_UNITY_SET8_tests_tools_content ContentMatchMixTest.cpp ContentPartyPictureOrderTest.cpp
    ScreenPictures.cpp)
set(ZEZOV_UNITY_SET9_tests_tools_content ContentScreenTourChainTest.cpp)
set(ZEZOV_UNITY_SET10_tests_tools_content ContentScreenTourTest.cpp)
set(ZEZOV_UNITY_SET11_tests_tools_content ReferenceFrames.cpp ReferenceFramesTest.cpp
    ScreenTourSteps.cpp)
set(ZEZOV_UNITY_SET12_tests_tools_content ContentConsoleTest.cpp ContentMatchMoviesTest.cpp
    ContentMenuTextTest.cpp ContentPartyPanelTest.cpp ContentPartyPicturesTest.cpp
    ContentScreenLayerTest.cpp ScreenTour.cpp)
set(ZEZOV_UNITY_SET13_tests_tools_content ContentCharactersTest.cpp ContentHudFrameTest.cpp
    ContentMoviesTest.cpp ContentReadBackTest.cpp ContentVenuesTest.cpp)
set(ZEZOV_UNITY_SET14_tests_tools_content ContentMemoryRunTest.cpp)
set(ZEZOV_UNITY_SETS_tests_world 1 2 3 4 5 6 7)
set(ZEZOV_UNITY_SET1_tests_world GsCollisionBroadPhaseTest.cpp GsCollisionEndPointListTest.cpp
    GsProximitySetTest.cpp)
set(ZEZOV_UNITY_SET2_tests_world GsLevelTest.cpp GsMessageRegistrySoundTest.cpp
    GsSkyBoxSearchTest.cpp)
set(ZEZOV_UNITY_SET3_tests_world GsCategoryManagerTest.cpp GsDispatchScriptTest.cpp)
set(ZEZOV_UNITY_SET4_tests_world GsMovementTest.cpp)
set(ZEZOV_UNITY_SET5_tests_world GsSweepAndPruneTest.cpp)
set(ZEZOV_UNITY_SET6_tests_world GsDispatchRuntimeTest.cpp GsMessageTargetTest.cpp GsMessageTest.cpp)
set(ZEZOV_UNITY_SET7_tests_world GsScriptCommandTest.cpp GsScriptValueTest.cpp GsWorldObjectTest.cpp)
set(ZEZOV_UNITY_SETS_tools 1 2)
set(ZEZOV_UNITY_SET1_tools AnimWriter.cpp AudioScriptWriter.cpp BonedModelScriptWriter.cpp
    BrushTypesWriter.cpp CraftedParticleScripts.cpp DispatchScriptWriter.cpp
    ParticleScriptWriter.cpp VenueWriter.cpp WavWriter.cpp)
set(ZEZOV_UNITY_SET2_tools FlashWriter.cpp ShaderScriptWriter.cpp)
set(ZEZOV_UNITY_SETS_tools_content 1 2 3 4 5 6)
set(ZEZOV_UNITY_SET1_tools_content ContentMovie.cpp ContentPartyPictures.cpp ContentSettings.cpp
    ContentVenueDressing.cpp)
set(ZEZOV_UNITY_SET2_tools_content ContentFonts.cpp ContentPanels.cpp ContentText.cpp
    crafted_levels.cpp)
set(ZEZOV_UNITY_SET3_tools_content ContentMenuText.cpp ContentMovies.cpp ContentVenues.cpp)
set(ZEZOV_UNITY_SET4_tools_content ContentMatchMovies.cpp ContentPartyMovies.cpp ContentPictures.cpp)
set(ZEZOV_UNITY_SET5_tools_content ContentCharacters.cpp ContentCommentary.cpp ContentSounds.cpp
    ContentSpeech.cpp)
set(ZEZOV_UNITY_SET6_tools_content ContentSynth.cpp)
set(ZEZOV_UNITY_ALONE_world GsCollisionBroadPhase.cpp)
set(ZEZOV_UNITY_SETS_world 1 2 3 4)
set(ZEZOV_UNITY_SET1_world GsCollisionEndPointList.cpp GsCollisionVolume.cpp
    GsDispatchDefinition.cpp GsGameSettings.cpp GsIndexedStringPool.cpp GsLevel.cpp
    GsMessageRegistry.cpp GsMessage_Play3d.cpp GsObjectDescription.cpp GsWorldObjectManager.cpp
    GsZoneObject.cpp GsZoneTrackingManager.cpp)
set(ZEZOV_UNITY_SET2_world GsMessageTarget.cpp)
set(ZEZOV_UNITY_SET3_world GsVisibleObject.cpp GsWorldObject.cpp)
set(ZEZOV_UNITY_SET4_world GsModelObject.cpp GsSkyBoxSearch.cpp GsZone.cpp)
