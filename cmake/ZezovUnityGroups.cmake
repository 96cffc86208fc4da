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

set(ZEZOV_UNITY_SETS_base 1 2 3)
set(ZEZOV_UNITY_SET1_base BcBox.cpp BcColourQuantiser.cpp BcGraph.cpp BcGraphSequence.cpp
    BcImage.cpp BcImageResample.cpp BcImageTga.cpp BcImageTim.cpp BcMatrix4.cpp BcString.cpp
    BcValueEvaluator.cpp)
set(ZEZOV_UNITY_SET2_base BcCombiGraph.cpp BcConsoleRegistry.cpp BcDisplaySystem.cpp
    BcEvaluatorLibrary.cpp BcEvaluatorOwner.cpp BcEvaluatorOwnerGroup.cpp BcFile.cpp
    BcGraphFactory.cpp BcImageTim2.cpp BcLog.cpp BcPooledString.cpp BcStringPool.cpp BcVector3.cpp
    BcVenueBudget.cpp)
set(ZEZOV_UNITY_SET3_base BcConsole.cpp BcDisplacementMap.cpp BcEvaluator.cpp)
set(ZEZOV_UNITY_SETS_game_frontend 1 2 3 4 5 6 7 8 9 10 11 12)
set(ZEZOV_UNITY_SET1_game_frontend EditorModel.cpp MemcardScreen.cpp PlayerSelectMenuState.cpp
    SaveLoadState.cpp ZezovMenuState.cpp)
set(ZEZOV_UNITY_SET2_game_frontend PartyMenuState.cpp TrophyState.cpp ZezovTopState.cpp)
set(ZEZOV_UNITY_SET3_game_frontend QuickGameMenuState.cpp)
set(ZEZOV_UNITY_SET4_game_frontend VenueSelectMenuState.cpp)
set(ZEZOV_UNITY_SET5_game_frontend PartyConfigMenu.cpp StartWaitState.cpp)
set(ZEZOV_UNITY_SET6_game_frontend CreditsState.cpp SoundOptionsMenuState.cpp)
set(ZEZOV_UNITY_SET7_game_frontend ConfirmState.cpp NewOrLoadMenuState.cpp)
set(ZEZOV_UNITY_SET8_game_frontend PlayerMenuState.cpp)
set(ZEZOV_UNITY_SET9_game_frontend TournamentMenuState.cpp)
set(ZEZOV_UNITY_SET10_game_frontend ControlOptionsMenuState.cpp MainMenuState.cpp)
set(ZEZOV_UNITY_SET11_game_frontend FrontEndState.cpp PlayerNumMenuState.cpp)
set(ZEZOV_UNITY_SET12_game_frontend OptionsMenuState.cpp)
set(ZEZOV_UNITY_SETS_game_match 1 2 3)
set(ZEZOV_UNITY_SET1_game_match ComputerThrower.cpp Dartboard.cpp GameOverState.cpp
    TournamentDisplayState.cpp ZezovPlayer.cpp)
set(ZEZOV_UNITY_SET2_game_match CareerDisplayState.cpp GamePlayState.cpp)
set(ZEZOV_UNITY_SET3_game_match GameIntroState.cpp PauseMenuState.cpp TournamentWinLoseState.cpp)
set(ZEZOV_UNITY_SETS_game_party 1 2)
set(ZEZOV_UNITY_SET1_game_party PartyGameStateBoard.cpp PartyIntroState.cpp PartyOverState.cpp
    PartyPlayState.cpp PartyPlayerRules.cpp PartyPlayerThrow.cpp)
set(ZEZOV_UNITY_SET2_game_party PartyInstructionsMenuState.cpp PartyPlayer.cpp)
set(ZEZOV_UNITY_SETS_models 1 2 3)
set(ZEZOV_UNITY_SET1_models GsAnimLibrary.cpp GsAnimPlayer.cpp GsAnimRequest.cpp GsAnimSet.cpp
    GsAnimatedValue.cpp GsBone.cpp GsBoneSoundListener.cpp GsBonedMesh.cpp GsBonedMeshConfig.cpp
    GsBonedMeshInstance.cpp GsBonedMeshInstanceEvents.cpp GsBonedMeshRequest.cpp
    GsLoopSoundListener.cpp GsMeshResource.cpp GsModelInstance.cpp GsParticle.cpp
    GsParticleElement.cpp GsParticleElementFactory_ImpactMark.cpp GsParticleElementFactory_Light.cpp
    GsParticleElementFactory_LineSprite.cpp GsParticleElementFactory_Sprite.cpp
    GsParticleElement_CollideSound.cpp GsParticleElement_EmitParticle.cpp
    GsParticleElement_Light.cpp GsParticleElement_LineSprite.cpp GsParticleElement_Sprite.cpp
    GsParticleElement_WobbleScreen.cpp GsParticleGroupList.cpp GsParticleGroupManager.cpp
    GsSemaphoreInfo.cpp GsSkeleton.cpp)
set(ZEZOV_UNITY_SET2_models GsParticleDef.cpp GsParticleElementFactory.cpp
    GsParticleElementFactory_Chain.cpp GsParticleElementFactory_CollideSound.cpp
    GsParticleElementFactory_EmitParticle.cpp GsParticleElementFactory_Mesh.cpp
    GsParticleElementFactory_WobbleScreen.cpp GsParticleElement_Chain.cpp
    GsParticleElement_ImpactMark.cpp GsParticleElement_Mesh.cpp GsParticleEmitterDef.cpp
    GsParticleEmitterInstance.cpp GsParticleGroup.cpp GsParticleScriptReader.cpp)
set(ZEZOV_UNITY_SET3_models GsAnim.cpp GsParticleEmitterDefEmit.cpp)
set(ZEZOV_UNITY_SETS_objects 1 2)
set(ZEZOV_UNITY_SET1_objects Atmosphere.cpp AtmosphereBlims.cpp BonePos.cpp Brush.cpp
    BrushSoundListener.cpp Cloth.cpp ClothGrid.cpp DynamicOmniLight.cpp DynamicPlaneLight.cpp
    GsActiveCamera.cpp GsBrushManager.cpp GsCameraManager.cpp GsCameraObject.cpp
    GsCamera_Tracking.cpp GsEditorObjectTypes.cpp GsMusicManager.cpp GsObjectCollisionShape.cpp
    GsObjectDescription_AnimatingModel.cpp GsObjectDescription_Atmosphere.cpp
    GsObjectDescription_AtmosphereBlims.cpp GsObjectDescription_BonePos.cpp
    GsObjectDescription_BoxMoveTest.cpp GsObjectDescription_Brush.cpp
    GsObjectDescription_BrushInfo.cpp GsObjectDescription_Cloth.cpp
    GsObjectDescription_ClothObstruction.cpp GsObjectDescription_CollisionHull.cpp
    GsObjectDescription_Corona.cpp GsObjectDescription_DynamicOmniLight.cpp
    GsObjectDescription_DynamicPlaneLight.cpp GsObjectDescription_Lensflare.cpp
    GsObjectDescription_Lightning.cpp GsObjectDescription_MessageDispatcher.cpp
    GsObjectDescription_Offset.cpp GsObjectDescription_ParticleEmitter.cpp
    GsObjectDescription_Path.cpp GsObjectDescription_PickupContainer.cpp
    GsObjectDescription_PlayerStub.cpp GsObjectDescription_Portal.cpp
    GsObjectDescription_SoundFX.cpp GsObjectDescription_SoundTrack.cpp
    GsObjectDescription_StaticCamera.cpp GsObjectDescription_Trigger_AxisBox.cpp
    GsObjectDescription_Trigger_DamageBox.cpp GsObjectDescription_WorldPos.cpp GsPathPointObject.cpp
    GsRenderBrush.cpp Lensflare.cpp Lightning.cpp MessageDispatcher.cpp Offset.cpp
    ParticleEmitter.cpp Path.cpp PickupContainer.cpp PlayerStub.cpp Portal.cpp SoundFX.cpp
    Trigger_AxisBox.cpp Trigger_DamageBox.cpp WorldPos.cpp)
set(ZEZOV_UNITY_SET2_objects ClothStrand.cpp Corona.cpp GsSoundObject.cpp SoundTrack.cpp
    StaticCamera.cpp)
set(ZEZOV_UNITY_SETS_platform 1 2 3)
set(ZEZOV_UNITY_SET1_platform OsCore.cpp OsInputManager.cpp OsKeyboard.cpp OsTopState.cpp)
set(ZEZOV_UNITY_SET2_platform OsActionMap.cpp OsJoystick.cpp OsMain.cpp)
set(ZEZOV_UNITY_SET3_platform BcInputEvent.cpp OsMouse.cpp)
set(ZEZOV_UNITY_SETS_render 1 2 3 4)
set(ZEZOV_UNITY_SET1_render RcLayerContext.cpp RcModelBuild.cpp RcRendererPasses.cpp
    RcTextureManager.cpp)
set(ZEZOV_UNITY_SET2_render RcDevice.cpp RcDeviceCalls.cpp RcDeviceReset.cpp RcDeviceTargets.cpp
    RcDynamicVertexBuffer.cpp RcIndexBuffer.cpp RcShader.cpp RcTexture.cpp RcVertexBuffer.cpp)
set(ZEZOV_UNITY_SET3_render RcCoreCommand.cpp RcRendererDraws.cpp RcRendererServices.cpp
    RcStateCache.cpp RcStaticModel.cpp)
set(ZEZOV_UNITY_SET4_render RcRenderer.cpp RcSkinnedModel.cpp)
set(ZEZOV_UNITY_SETS_scene 1 2)
set(ZEZOV_UNITY_SET1_scene GsAtmosphere.cpp GsAxialBillboard.cpp GsBillboard.cpp GsBitmapRequest.cpp
    GsBoxCollisionShape.cpp GsBrushCollisionTypes.cpp GsCollisionOctreeNode.cpp
    GsCollisionQueries.cpp GsCullBox.cpp GsCullable.cpp GsDebugDraw.cpp GsDecal.cpp
    GsFlashElement.cpp GsFlashMenu.cpp GsFlashMovie.cpp GsInstanceShaderList.cpp GsLight.cpp
    GsMeshCollisionShape.cpp GsMeshCollisionShapeQueries.cpp GsScreenRecorder.cpp
    GsScreenWobbleManager.cpp GsSphereCollisionShape.cpp GsVisManager.cpp GsVisTree.cpp
    GsVisWorld.cpp GsVisZone.cpp GsWorldTriangle.cpp)
set(ZEZOV_UNITY_SET2_scene GsBrushRenderTypes.cpp GsObjectCullable.cpp GsVisTreeNode.cpp)
set(ZEZOV_UNITY_SETS_sys_audio 1)
set(ZEZOV_UNITY_SET1_sys_audio SdlAudioOutput.cpp)
set(ZEZOV_UNITY_ALONE_sys_gpu GpuSpanKernelsModulated.cpp GpuSpanKernelsModulatedTwice.cpp
    GpuSpanKernelsSecondTexture.cpp GpuSpanKernelsTextured.cpp GpuSpanKernelsTexturedTwice.cpp
    GpuSpanKernelsUntextured.cpp)
set(ZEZOV_UNITY_SETS_sys_gpu 1 2)
set(ZEZOV_UNITY_SET1_sys_gpu GpuDevice.cpp GpuDeviceDraw.cpp GpuDeviceFlat.cpp GpuEffect.cpp
    GpuFlatFill.cpp GpuPixelPipeline.cpp GpuRasteriser.cpp GpuRasteriserClipping.cpp
    GpuRasteriserDrawing.cpp GpuRasteriserJobs.cpp GpuRasteriserLines.cpp GpuRasteriserTiles.cpp
    GpuSampler.cpp GpuSystem.cpp GpuVertexBuffer.cpp VsShadow.cpp)
set(ZEZOV_UNITY_SET2_sys_gpu GpuRasteriserSetUp.cpp GpuSimdSampler.cpp)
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
set(ZEZOV_UNITY_SETS_tests_game_frontend 1)
set(ZEZOV_UNITY_SET1_tests_game_frontend CareerMenuStateTest.cpp ConfirmStateTest.cpp
    CreditsStateTest.cpp EditorModelTest.cpp LanguageSelectMenuStateTest.cpp MainMenuStateTest.cpp
    MemcardDrawTest.cpp NameEntryMenuStateTest.cpp NewOrLoadMenuStateTest.cpp
    OptionsMenuStateTest.cpp PartyConfigMenuTest.cpp PartyMenuStateTest.cpp PlayerMenuStateTest.cpp
    PlayerSelectMenuStateTest.cpp QuickGameMenuStateTest.cpp StartWaitStateTest.cpp
    TournamentMenuStateTest.cpp TrophyStateTest.cpp VenueSelectMenuStateTest.cpp
    ZezovMenuStateTest.cpp)
set(ZEZOV_UNITY_SETS_tests_game_match 1 2 3 4 5 6 7)
set(ZEZOV_UNITY_SET1_tests_game_match MatchCameraFrameTest.cpp ModeFlowTest.cpp PauseStateTest.cpp)
set(ZEZOV_UNITY_SET2_tests_game_match AimFrameTest.cpp PlayerHeartbeatTest.cpp)
set(ZEZOV_UNITY_SET3_tests_game_match PlayerCharacterTest.cpp PlayerCrosshairTest.cpp
    ZezovHudTest.cpp)
set(ZEZOV_UNITY_SET4_tests_game_match AnnouncerTest.cpp CareerDataTest.cpp DartSoundTest.cpp
    DartTest.cpp GamePlayStateTest.cpp HumanThrowerTest.cpp MatchCameraTest.cpp
    PlayerProfileTest.cpp QuickGameStateTest.cpp SaveBodyTest.cpp TournamentTest.cpp)
set(ZEZOV_UNITY_SET5_tests_game_match CommentatorEventTest.cpp CommentatorScriptTest.cpp
    ComputerThrowerTest.cpp GameIntroStateTest.cpp GameOverStateTest.cpp QuickMatchTest.cpp
    ReplayStateTest.cpp)
set(ZEZOV_UNITY_SET6_tests_game_match CrowdAmbienceTest.cpp QuickMatchProgramTest.cpp
    ZezovPlayerTest.cpp)
set(ZEZOV_UNITY_SET7_tests_game_match MusicPlayerTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_game_party SweepThrower.cpp TableStateCheck.cpp)
set(ZEZOV_UNITY_SETS_tests_game_party 1 2 3 4)
set(ZEZOV_UNITY_SET1_tests_game_party PartyGameFrameTest.cpp PartyHudTest.cpp
    PartyThrowFrameTest.cpp)
set(ZEZOV_UNITY_SET2_tests_game_party PartyGameLoadTest.cpp PartyGameStateTest.cpp
    PartyGameTableTest.cpp)
set(ZEZOV_UNITY_SET3_tests_game_party PartyBoardDisplayTest.cpp PartyChainTest.cpp
    PartyPauseStateTest.cpp PartyPlayRenderTest.cpp)
set(ZEZOV_UNITY_SET4_tests_game_party PartyPlayerTest.cpp PartyRandomGamesTest.cpp
    PartyThrowTest.cpp)
set(ZEZOV_UNITY_SETS_tests_models 1 2 3 4 5)
set(ZEZOV_UNITY_SET1_tests_models GsBonedMeshEventsTest.cpp GsBonedMeshFrameTest.cpp
    GsBonedMeshInstanceTest.cpp GsBonedMeshTest.cpp GsParticleElementTest.cpp
    GsParticleEmitterOnModelTest.cpp ParticleFrameTest.cpp)
set(ZEZOV_UNITY_SET2_tests_models GsParticleEventElementTest.cpp)
set(ZEZOV_UNITY_SET3_tests_models GsAnimLibraryTest.cpp GsParticleBoundsTest.cpp
    GsParticleEmitterInstanceTest.cpp GsParticleScriptTest.cpp GsSkeletonTest.cpp)
set(ZEZOV_UNITY_SET4_tests_models GsAnimPlayerTest.cpp)
set(ZEZOV_UNITY_SET5_tests_models GsSemaphoreTest.cpp)
set(ZEZOV_UNITY_SETS_tests_objects 1 2 3 4 5 6)
set(ZEZOV_UNITY_SET1_tests_objects BrushTest.cpp CameraManagerTest.cpp ClothTest.cpp
    LightObjectTest.cpp MessageDispatcherTest.cpp PositionMarkerTest.cpp SoundObjectTest.cpp
    TrackingCameraTest.cpp TriggerTest.cpp)
set(ZEZOV_UNITY_SET2_tests_objects BrushSoundTest.cpp CameraObjectTest.cpp)
set(ZEZOV_UNITY_SET3_tests_objects PathTest.cpp)
set(ZEZOV_UNITY_SET4_tests_objects PortalTest.cpp)
set(ZEZOV_UNITY_SET5_tests_objects AnimatingModelTest.cpp AtmosphereTest.cpp DynamicLightTest.cpp
    ModelObjectTest.cpp ObjectFrameTest.cpp ParticleEmitterTest.cpp)
set(ZEZOV_UNITY_SET6_tests_objects CameraFrameTest.cpp ObjectDescriptionTest.cpp)
set(ZEZOV_UNITY_SETS_tests_platform 1)
set(ZEZOV_UNITY_SET1_tests_platform EngineFixture.cpp OsCoreTest.cpp OsJoystickTest.cpp
    OsKeyboardTest.cpp)
set(ZEZOV_UNITY_SETS_tests_render 1 2 3)
set(ZEZOV_UNITY_SET1_tests_render RcModelTest.cpp RcTextureTest.cpp)
set(ZEZOV_UNITY_SET2_tests_render RcPassesTest.cpp)
set(ZEZOV_UNITY_SET3_tests_render RcSectionDrawTest.cpp)
set(ZEZOV_UNITY_SETS_tests_scene 1 2 3 4 5 6 7)
set(ZEZOV_UNITY_SET1_tests_scene FlashWriterTest.cpp GsSpriteSettingsTest.cpp)
set(ZEZOV_UNITY_SET2_tests_scene GsBrushTypesTest.cpp GsMeshCollisionShapeTest.cpp
    GsScreenWobbleTest.cpp)
set(ZEZOV_UNITY_SET3_tests_scene GsBeamTest.cpp GsDecalTest.cpp GsFlashMenuTest.cpp GsLightTest.cpp)
set(ZEZOV_UNITY_SET4_tests_scene GsCameraTest.cpp GsCollisionShapeTest.cpp GsVisWorldTest.cpp)
set(ZEZOV_UNITY_SET5_tests_scene GsFlashMovieTest.cpp GsScreenRecorderTest.cpp GsSpriteTest.cpp)
set(ZEZOV_UNITY_SET6_tests_scene GsVisFrameTest.cpp)
set(ZEZOV_UNITY_SET7_tests_scene GsVisManagerTest.cpp GsVisZoneTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sound 1)
set(ZEZOV_UNITY_SET1_tests_sound SndAudioScriptTest.cpp SndLipSyncTest.cpp SndSoundQueueTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sys_gpu 1 2 3)
set(ZEZOV_UNITY_SET1_tests_sys_gpu GpuColourTest.cpp GpuFixedFunctionTest.cpp GpuSurfaceTest.cpp
    GpuWorkersTest.cpp)
set(ZEZOV_UNITY_SET2_tests_sys_gpu GpuEffectTest.cpp GpuFlatFillTest.cpp GpuPixelTest.cpp)
set(ZEZOV_UNITY_SET3_tests_sys_gpu GpuRasterTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sys_os 1)
set(ZEZOV_UNITY_SET1_tests_sys_os PathResolverTest.cpp)
set(ZEZOV_UNITY_ALONE_tests_sys_window SdlX11WatchTest.cpp)
set(ZEZOV_UNITY_SETS_tests_sys_window 1)
set(ZEZOV_UNITY_SET1_tests_sys_window HeadlessWindowTest.cpp SdlWindowTest.cpp)
set(ZEZOV_UNITY_SETS_tests_tools_content 1 2 3 4 5 6 7 8 9 10 11 12 13 14)
set(ZEZOV_UNITY_SET1_tests_tools_content ContentVenueShowRunTest.cpp FlareOrder.cpp FramePicture.cpp
    ScreenWords.cpp Sha256.cpp)
set(ZEZOV_UNITY_SET2_tests_tools_content ContentPartyPictureOrderTest.cpp InProcessGame.cpp
    ScreenTextRules.cpp)
set(ZEZOV_UNITY_SET3_tests_tools_content ReferenceFrames.cpp ReferenceFramesTest.cpp
    ScreenTourSteps.cpp)
set(ZEZOV_UNITY_SET4_tests_tools_content ContentGeneratorTest.cpp ContentModeRunTest.cpp
    ContentSoundLevelsTest.cpp ContentTextTest.cpp)
set(ZEZOV_UNITY_SET5_tests_tools_content MatchWatch.cpp ScreenPictures.cpp)
set(ZEZOV_UNITY_SET6_tests_tools_content ContentFrontEndLayersRunTest.cpp ContentMenuWalkTest.cpp
    ContentWindowCloseRunTest.cpp)
set(ZEZOV_UNITY_SET7_tests_tools_content ContentScreenTourEndsTest.cpp WinnerShown.cpp)
set(ZEZOV_UNITY_SET8_tests_tools_content ContentMatchMixTest.cpp ContentPartyBoardRuleTest.cpp
    ContentScreenTourChainTest.cpp)
set(ZEZOV_UNITY_SET9_tests_tools_content ContentScreenTourTest.cpp ScreenLooks.cpp)
set(ZEZOV_UNITY_SET10_tests_tools_content ContentCommentaryTest.cpp ContentPartyRulesRunTest.cpp
    ContentQuickGameRunTest.cpp ContentSaveLoadRunTest.cpp)
set(ZEZOV_UNITY_SET11_tests_tools_content ContentFrontEndRunTest.cpp ContentStageViewRunTest.cpp)
set(ZEZOV_UNITY_SET12_tests_tools_content ContentCharactersTest.cpp ContentConsoleTest.cpp
    ContentHudFrameTest.cpp ContentMatchMoviesTest.cpp ContentMenuTextTest.cpp ContentMoviesTest.cpp
    ContentPartyPanelTest.cpp ContentVenuesTest.cpp ScreenTour.cpp)
set(ZEZOV_UNITY_SET13_tests_tools_content ContentPartyPicturesTest.cpp ContentReadBackTest.cpp
    ContentScreenLayerTest.cpp)
set(ZEZOV_UNITY_SET14_tests_tools_content ContentMemoryRunTest.cpp)
set(ZEZOV_UNITY_SETS_tests_world 1 2 3 4)
set(ZEZOV_UNITY_SET1_tests_world GsCollisionBroadPhaseTest.cpp GsCollisionEndPointListTest.cpp
    GsProximitySetTest.cpp)
set(ZEZOV_UNITY_SET2_tests_world GsMessageRegistrySoundTest.cpp GsSkyBoxSearchTest.cpp
    GsSweepAndPruneTest.cpp)
set(ZEZOV_UNITY_SET3_tests_world GsCategoryManagerTest.cpp GsDispatchRuntimeTest.cpp
    GsDispatchScriptTest.cpp GsMessageTargetTest.cpp GsMessageTest.cpp GsMovementTest.cpp
    GsScriptCommandTest.cpp GsScriptValueTest.cpp GsWorldObjectTest.cpp)
set(ZEZOV_UNITY_SET4_tests_world GsLevelTest.cpp)
set(ZEZOV_UNITY_SETS_tools 1 2)
set(ZEZOV_UNITY_SET1_tools AudioScriptWriter.cpp BonedModelScriptWriter.cpp BonedModelWriter.cpp
    BrushTypesWriter.cpp CollisionMeshBuilder.cpp CraftedLevels.cpp CraftedParticleScripts.cpp
    DispatchScriptWriter.cpp FontWriter.cpp ParticleScriptWriter.cpp SphereFileWriter.cpp
    VenueWriter.cpp WavWriter.cpp)
set(ZEZOV_UNITY_SET2_tools FlashWriter.cpp ShaderScriptWriter.cpp)
set(ZEZOV_UNITY_SETS_tools_content 1 2 3 4 5 6)
set(ZEZOV_UNITY_SET1_tools_content ContentLettering.cpp ContentLevels.cpp ContentMovies.cpp
    ContentOutput.cpp ContentPartyPictures.cpp ContentSettings.cpp ContentText.cpp
    ContentVenueShapes.cpp crafted_levels.cpp)
set(ZEZOV_UNITY_SET2_tools_content ContentBoard.cpp ContentFonts.cpp ContentPanels.cpp)
set(ZEZOV_UNITY_SET3_tools_content ContentCharacters.cpp ContentCommentary.cpp ContentLevel.cpp
    ContentMovieArt.cpp ContentSounds.cpp ContentSpeech.cpp)
set(ZEZOV_UNITY_SET4_tools_content ContentMatchMovies.cpp ContentPartyMovies.cpp ContentPictures.cpp)
set(ZEZOV_UNITY_SET5_tools_content ContentMovie.cpp ContentVenueDressing.cpp)
set(ZEZOV_UNITY_SET6_tools_content ContentSynth.cpp)
set(ZEZOV_UNITY_SETS_world 1)
set(ZEZOV_UNITY_SET1_world GsCollisionBroadPhase.cpp GsCollisionEndPointList.cpp
    GsCollisionVolume.cpp GsGameSettings.cpp GsIndexedStringPool.cpp GsLevel.cpp
    GsMessageDefinition.cpp GsMessageRegistry.cpp GsMessageTarget.cpp GsModelObject.cpp
    GsWorldObject.cpp GsZone.cpp)
