#include "game/frontend/PlayerMenuState.h"

#include "game/frontend/EditorModel.h"
#include "game/frontend/FrontEndState.h"
#include "game/match/PlayerProfile.h"
#include "models/GsAnimStateList.h"
#include "models/GsBonedMesh.h"
#include "render/RcShaderGroup.h"
#include "render/RcSkinnedModel.h"
#include "objects/StaticCamera.h"
#include "tests/game/frontend/EditorFigureSupport.h"
#include "tests/game/frontend/MenuTestSupport.h"
#include "world/GsObjectRegistry.h"

#include <string>
#include <vector>

namespace
{

// A front end that notes the id named when each menu finishes; a mode start goes back to
// the main menu instead.
class RecordingFrontEnd : public FrontEndState
{
public:
    using FrontEndState::FrontEndState;
    // One entry per finished menu, in order; after leave() the last entry is the destination the
    // editor chose.
    std::vector<int32_t> named;

protected:
    void onChildFinished(BcState* child, int32_t slotKind) override
    {
        named.push_back(currentMenu);
        if (currentMenu >= kStartCareer)
            setNextMenu(kMainMenu);
        FrontEndState::onChildFinished(child, slotKind);
    }
};

// The player editor over the front end with the figure's files written, a recording music
// output and the edit camera point among the static camera's points.
class PlayerMenuTest : public MenuTest
{
protected:
    PlayerMenuTest()
    {
        editortest::writeFigure([&](const std::string& path, const std::string& bytes)
                                { write(path, bytes); });
        StaticCamera::destroyInstance();
        PlayerMenuState::resetMusicPreview();
        loadTop();
        drawMoviesFirst = false;
        top->languageChosen = 1;
        frontEnd = new RecordingFrontEnd(
            [this](int32_t id) -> BcState*
            {
                // The editor gets a callback that notes track numbers in place of a real music
                // output, so previews can be checked as a plain list.
                if (id == FrontEndState::kPlayerEditMenu)
                    return new PlayerMenuState([this](int32_t track) { tracks.push_back(track); });
                return new StandInMenu();
            });
        root = frontEnd;
    }
    ~PlayerMenuTest() override
    {
        // The front end goes while this fixture's members still exist, because its factory and the
        // editor's music callback refer to them. The null keeps a stale pointer from staying
        // behind in root.
        BcState::destroy(root);
        root = nullptr;
        StaticCamera::destroyInstance();
        PlayerMenuState::resetMusicPreview();
    }

    PlayerMenuState* editor() const
    {
        BcState* child = frontEnd->currentChild();
        return child && child->isKindOf(PlayerMenuState::staticClassId())
                   ? static_cast<PlayerMenuState*>(child)
                   : nullptr;
    }
    bool editorOpen() const
    {
        return editor() && editor()->flashMenu &&
               editor()->flashMenu->inputState() == GsFlashMenu::kAcceptingInput;
    }
    // Opens the editor from the main menu (a stand-in).
    void open()
    {
        ASSERT_TRUE(tickUntil([&] { return frontEnd->currentChild() != nullptr && !editor(); }));
        // The level's points, once the front end has loaded its level.
        if (!editPoint())
            for (const char* name : {kMainPoint, PlayerMenuState::kCameraPoint})
            {
                GsCameraPoint point;
                // The name goes through the registry just as in editPoint(); a raw name here could
                // fail to match the one looked up there. On a second open() in one test the points
                // are found and not added again.
                point.name = GsObjectRegistry::instance()->objectName(BcString(name));
                point.position = std::string(name) == kMainPoint ? kMainPosition : kEditPosition;
                point.range = 1000.0f;
                StaticCamera::instance()->setPoints(point);
            }
        frontEnd->setNextMenu(FrontEndState::kMainMenu);
        frontEnd->setNextMenu(FrontEndState::kPlayerEditMenu);
        frontEnd->currentChild()->requestLeave();
        ASSERT_TRUE(tickUntil([&] { return editorOpen(); }));
    }
    // Moves the highlight down to `option`.
    void highlight(uint32_t option)
    {
        // Moves down only, so an earlier option is reached by wrapping past the last one. From
        // option 1 to the name, the first of six, takes five presses, within the limit of eight.
        for (int i = 0; i < 8 && editor()->flashMenu->currentOption() != option; ++i)
            tick(kKeyDown);
        ASSERT_EQ(editor()->flashMenu->currentOption(), option);
    }
    // Waits until the editor has gone; the ids named meanwhile.
    void leave()
    {
        ASSERT_TRUE(tickUntil([&] { return editor() == nullptr; }));
    }
    const GsCameraPoint* editPoint()
    {
        return StaticCamera::instance()->findPoint(
            GsObjectRegistry::instance()->objectName(BcString(PlayerMenuState::kCameraPoint)));
    }

    // Where the view stands now.
    static BcVector3 viewPosition()
    {
        // The position is read straight from row 3 of the matrix.
        const BcVector4& row = StaticCamera::instance()->viewMatrix()[3];
        return {row.x, row.y, row.z};
    }
    static void expectAt(const BcVector3& actual, const BcVector3& expected)
    {
        EXPECT_FLOAT_EQ(actual.x, expected.x);
        EXPECT_FLOAT_EQ(actual.y, expected.y);
        EXPECT_FLOAT_EQ(actual.z, expected.z);
    }

    static constexpr const char* kMainPoint = "FrontEndMain@z1";
    // The two positions differ in all three coordinates, so comparing the view with one of them
    // cannot pass by chance at the other.
    static constexpr BcVector3 kMainPosition{0.0f, 150.0f, -350.0f};
    static constexpr BcVector3 kEditPosition{95.0f, 95.0f, -330.0f};

    RecordingFrontEnd* frontEnd = nullptr;
    std::vector<int32_t> tracks;
};

TEST_F(PlayerMenuTest, OpensOnTheFigureAtTheEditPointWithTheMenuTextsAndLetsGoOnLeaving)
{
    top->profiles[0]->setName("Robin");
    top->profiles[0]->setOptionWord2(1); // the throwing style in force: "Pro Aim"
    open();
    PlayerMenuState* m = editor();
    ASSERT_NE(m->models[0], nullptr);
    // The editor uses the front end's own model rather than one of its own, which is why the
    // figure can still be inspected after the editor has gone.
    EXPECT_EQ(m->models[0], frontEnd->editorModels[0]);
    EXPECT_TRUE(m->models[0]->shown());
    EXPECT_FALSE(m->models[1]->shown());
    ASSERT_NE(editPoint(), nullptr);
    EXPECT_EQ(editPoint()->active, 1);
    EXPECT_EQ(StaticCamera::instance()->changeMode, 1);
    expectAt(viewPosition(), kEditPosition);

    EXPECT_STREQ(m->title.c_str(), "L1-31");
    // The first row is the profile's name in capitals. The fifth is "L1-190" because the option
    // was set to 1 above; with 0 it would be "L1-191".
    const std::vector<std::string> items{"ROBIN", "L1-55", "L1-56", "L1-57", "L1-190", "L1-58"};
    const std::vector<std::string> descriptions{"L1-96", "L1-97", "L1-98",
                                                "L1-99", "L1-192", "L1-100"};
    ASSERT_EQ(m->itemTexts.size(), items.size());
    ASSERT_EQ(m->descriptions.size(), descriptions.size());
    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_STREQ(m->itemTexts[i].c_str(), items[i].c_str());
        EXPECT_STREQ(m->descriptions[i].c_str(), descriptions[i].c_str());
    }
    EXPECT_STREQ(m->extraLine.c_str(), "L1-183");
    EXPECT_EQ(m->showExtraLine, 1);

    // Drops whatever was played so far, so that the check below sees just what leaving plays:
    // track 0, the front-end theme, once.
    tracks.clear();
    tick(kKeyCancel);
    leave();
    EXPECT_EQ(frontEnd->named.back(), FrontEndState::kMainMenu);
    EXPECT_FALSE(frontEnd->editorModels[0]->shown());
    EXPECT_EQ(editPoint()->active, 0);
    EXPECT_EQ(StaticCamera::instance()->changeMode, 0);
    EXPECT_EQ(tracks, std::vector<int32_t>{0});
    // The menus that follow look from where the front end looked before: not at the stage.
    ASSERT_NE(StaticCamera::instance()->currentPoint(), nullptr);
    EXPECT_STREQ(StaticCamera::instance()->currentPoint()->name.c_str(), kMainPoint);
    expectAt(viewPosition(), kMainPosition);
}

TEST_F(PlayerMenuTest, AppearanceStopsAtItsEndsAndTheMusicWrapsTheOtherWay)
{
    open();
    EditorModel* model = editor()->models[0];
    struct Step
    {
        uint32_t option;
        uint32_t key;
        int32_t face, shirt, music;
    };
    // Each row gives the state after its key, building on the row before. Face stops at 0 and 3
    // and shirt at 0, but the music runs round four choices with left counting up: right from 0
    // gives 3, left from 0 gives 1, and left from 3 gives 0.
    const Step steps[] = {
        {1, kKeyLeft, 0, 0, 0},  {1, kKeyRight, 1, 0, 0}, {1, kKeyRight, 2, 0, 0},
        {1, kKeyRight, 3, 0, 0}, {1, kKeyRight, 3, 0, 0}, {1, kKeyLeft, 2, 0, 0},
        {2, kKeyRight, 2, 1, 0}, {2, kKeyLeft, 2, 0, 0},  {2, kKeyLeft, 2, 0, 0},
        {3, kKeyRight, 2, 0, 3}, {3, kKeyLeft, 2, 0, 0},  {3, kKeyLeft, 2, 0, 1},
        {3, kKeyLeft, 2, 0, 2},  {3, kKeyLeft, 2, 0, 3},  {3, kKeyLeft, 2, 0, 0},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(testing::Message() << "option " << s.option << " key " << s.key);
        highlight(s.option);
        tick(s.key);
        EXPECT_EQ(model->secondCodeIndex, s.face);
        EXPECT_EQ(model->thirdCodeIndex, s.shirt);
        EXPECT_EQ(editor()->musicChoice, s.music);
        // The figure wears the set of its indices.
        EXPECT_EQ(model->mesh->skinnedModel(0)->sectionShader(0),
                  model->codeShaders[model->secondCodeIndex][model->thirdCodeIndex]->shaderAt(0));
    }
}

TEST_F(PlayerMenuTest, TheMusicOptionPreviewsTheChosenTrackUntilTheHighlightLeaves)
{
    open();
    highlight(2);
    EXPECT_TRUE(tracks.empty());
    tick(kKeyDown); // onto the music: track 1 (choice 0)
    tick();
    tick();
    // Three ticks on the option start the track once, not once per tick. Track 0 is the theme, so
    // a choice plays the track one higher: choice 0 plays track 1.
    EXPECT_EQ(tracks, std::vector<int32_t>{1});
    tick(kKeyLeft); // choice 1: its preview at the next tick
    tick();
    EXPECT_EQ(tracks, (std::vector<int32_t>{1, 2}));
    tick(kKeyRight);
    tick();
    EXPECT_EQ(tracks, (std::vector<int32_t>{1, 2, 1}));
    tick(kKeyDown); // away: the front-end theme, once
    tick();
    tick();
    EXPECT_EQ(tracks, (std::vector<int32_t>{1, 2, 1, 0}));
    // 0 means that no preview is running, the theme having taken over.
    EXPECT_EQ(PlayerMenuState::previewPlaying(), 0);
}

TEST_F(PlayerMenuTest, LeavingDuringAPreviewLetsTheNextEditorPreviewAgain)
{
    open();
    highlight(PlayerMenuState::kMusicOption);
    // The preview starts on a tick after the highlight arrives; without this one the cancel could
    // come before any track was noted.
    tick();
    tick(kKeyCancel);
    leave();
    // The editor left on the theme.
    EXPECT_EQ(tracks, (std::vector<int32_t>{1, 0}));
    // This state outlives the editor, so it has to be back at 0 for the new editor below to play
    // track 1 a second time.
    EXPECT_EQ(PlayerMenuState::previewPlaying(), 0);
    open();
    highlight(PlayerMenuState::kMusicOption);
    tick();
    EXPECT_EQ(tracks, (std::vector<int32_t>{1, 0, 1}));
}

TEST_F(PlayerMenuTest, TheControlOptionFlipsTheProfilesOptionAndItsLabel)
{
    open();
    highlight(PlayerMenuState::kControlOption);
    // The profile starts at 0, so the three selects give 1, 0 and 1; the third shows that the
    // option flips back and forth and does not stop.
    for (int32_t expected : {1, 0, 1})
    {
        tick(kKeySelect);
        EXPECT_EQ(top->profiles[0]->optionWord2(), expected);
        EXPECT_STREQ(editor()->itemTexts[PlayerMenuState::kControlOption].c_str(),
                     expected == 1 ? "L1-190" : "L1-191");
        // A select on this row must leave the editor open, unlike one on the name or done rows.
        EXPECT_EQ(editor()->stage(), BcState::kRunning);
    }
}

// The row names the style in force whenever the editor opens: after the style was changed
// and the name entry visited (a new editor each time), and for either style.
TEST_F(PlayerMenuTest, TheControlRowNamesTheStyleInForceWhenTheEditorOpensAgain)
{
    open();
    // The starting case: an untouched profile holds 0, which the row names with "L1-191".
    EXPECT_STREQ(editor()->itemTexts[PlayerMenuState::kControlOption].c_str(), "L1-191");
    for (int32_t expected : {1, 0, 1})
    {
        SCOPED_TRACE(expected);
        highlight(PlayerMenuState::kControlOption);
        tick(kKeySelect);
        ASSERT_EQ(top->profiles[0]->optionWord2(), expected);
        highlight(PlayerMenuState::kNameOption);
        tick(kKeySelect);
        leave();
        ASSERT_EQ(frontEnd->named.back(), FrontEndState::kNameEntryMenu);
        frontEnd->setNextMenu(FrontEndState::kPlayerEditMenu);
        frontEnd->dropMenuHistory();
        frontEnd->currentChild()->requestLeave();
        ASSERT_TRUE(tickUntil([&] { return editorOpen(); }));
        EXPECT_EQ(top->profiles[0]->optionWord2(), expected);
        EXPECT_STREQ(editor()->itemTexts[PlayerMenuState::kControlOption].c_str(),
                     expected == 1 ? "L1-190" : "L1-191");
    }
}

TEST_F(PlayerMenuTest, DoneWritesBothProfilesAndGoesOnByTheMode)
{
    struct Case
    {
        int32_t gameType;
        int32_t next;
    };
    // Both cases run in one test, which works because the career start is redirected to the main
    // menu, from where open() can begin again.
    for (const Case& c : {Case{ZezovTopState::kTournamentGame, FrontEndState::kTournamentMenu},
                          Case{ZezovTopState::kCareerGame, FrontEndState::kStartCareer}})
    {
        SCOPED_TRACE(c.gameType);
        top->gameType = c.gameType;
        // The second profile gets a look that differs from the expected "Human_1_1_1", so the
        // check fails if the editor leaves that profile alone.
        top->profiles[1]->setShaderName("Human_4_4_4");
        open();
        highlight(1);
        tick(kKeyRight);
        tick(kKeyRight);
        highlight(2);
        tick(kKeyRight);
        tick(kKeyRight);
        tick(kKeyRight);
        highlight(3);
        tick(kKeyLeft);
        tick(kKeyLeft);
        highlight(PlayerMenuState::kDoneOption);
        tick(kKeySelect);
        leave();
        ASSERT_FALSE(frontEnd->named.empty());
        EXPECT_EQ(frontEnd->named.back(), c.next);
        // The last two numbers are the indices plus one: two presses right on the face give 2 and
        // so 3, three on the shirt give 3 and so 4.
        EXPECT_STREQ(top->profiles[0]->shaderName().c_str(), "Human_1_3_4");
        EXPECT_STREQ(top->profiles[1]->shaderName().c_str(), "Human_1_1_1");
        // Two presses left from choice 0 give 2, and both profiles get it. The second case yields
        // 2 again, so each new editor starts its music choice at 0.
        EXPECT_EQ(top->profiles[0]->optionWord1(), 2);
        EXPECT_EQ(top->profiles[1]->optionWord1(), 2);
        // The next editor starts from the look kept on the figure.
        frontEnd->editorModels[0]->setSecondCodeIndex(0);
        frontEnd->editorModels[0]->setThirdCodeIndex(0);
    }
}

TEST_F(PlayerMenuTest, BackFromTheNameEntryTheSameFigureIsShownAgain)
{
    open();
    EditorModel* model = editor()->models[0];
    highlight(1);
    tick(kKeyRight);
    for (int visit = 0; visit < 3; ++visit)
    {
        SCOPED_TRACE(visit);
        // Kept as a raw pointer just to compare identity: the figure must come back with the same
        // mesh instance, not a rebuilt one.
        GsBonedMeshInstance* instance = model->meshInstance.get();
        ASSERT_NE(instance, nullptr);
        highlight(PlayerMenuState::kNameOption);
        tick(kKeySelect);
        leave();
        EXPECT_EQ(frontEnd->named.back(), FrontEndState::kNameEntryMenu);
        EXPECT_FALSE(model->shown());
        // The name entry hands back to the editor.
        frontEnd->setNextMenu(FrontEndState::kPlayerEditMenu);
        frontEnd->dropMenuHistory();
        frontEnd->currentChild()->requestLeave();
        ASSERT_TRUE(tickUntil([&] { return editorOpen(); }));
        EXPECT_TRUE(model->shown());
        EXPECT_EQ(model->meshInstance.get(), instance);
        // Still one state after every visit, so showing the figure again does not append another
        // to its list.
        EXPECT_EQ(model->stateList->count(), 1);
        // The face picked before the first visit is kept on the model, while the music choice
        // below belongs to the editor and is 0 in each new one.
        EXPECT_EQ(model->secondCodeIndex, 1);
        EXPECT_EQ(editor()->musicChoice, 0);
    }
}

} // namespace
