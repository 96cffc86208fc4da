/*
 * Judges a match from the picture and the game states left after each frame, and adds what fails
 * to the tour's findings. frame() is the way in: it waits until the match runs with no loading
 * screen, then hands the match to the checks that fit its current state. Some checks decide on a
 * single frame, while others need counters kept from frame to frame, such as the one-colour runs,
 * the length of the aim and the frames each player was seen. finish() reads the walk-on counters,
 * so it belongs after the last frame(). Rectangles are kept in 640 x 480 screen units and scaled
 * to the frame's real size only when pixels are read.
 */
#include "tests/tools/content/MatchWatch.h"

#include "base/BcMatrix4.h"
#include "game/match/ComputerThrower.h"
#include "game/frontend/ZezovTopState.h"
#include "game/match/GameIntroState.h"
#include "game/match/GameOverState.h"
#include "game/match/GamePlayState.h"
#include "game/match/MatchCamera.h"
#include "game/match/MatchCameraSet.h"
#include "game/match/ZezovGameState.h"
#include "game/match/ZezovPlayer.h"
#include "scene/GsCamera.h"
#include "scene/GsScreenRecorder.h"
#include "sys/gpu/HeadlessPresenter.h"
#include "tests/tools/content/ScreenTour.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{

// The rows of the score panel a turn marker stands on, by player (y of the screen).
constexpr float kRowTop[2] = {405.0f, 431.0f};
// The first row's bottom equals the second row's top. The test in checkTurnMarker takes the top in
// and leaves the bottom out, so a middle at exactly 431 belongs to the second player alone.
constexpr float kRowBottom[2] = {431.0f, 457.0f};
// How far a player's box reaches around its position (centimetres; y up from the feet).
constexpr float kHalfWidth = 35.0f;
constexpr float kHeight = 185.0f;
// A player less than this many pixels on screen is not seen.
constexpr int kSeenArea = 400;

// Rounds to a whole number for the findings' text, so a share of 0.036 given as 3.6 reads "4". The
// checks compare the unrounded values.
std::string number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

// The board's light beds as the venue's lights show them: a warm cream.
bool lightBed(uint32_t argb)
{
    const int r = static_cast<int>((argb >> 16) & 0xFF), g = static_cast<int>((argb >> 8) & 0xFF),
              b = static_cast<int>(argb & 0xFF);
    // The gap between red and blue is what makes the colour warm: (220, 200, 150) passes with a
    // gap of 70, while pure white has a gap of 0 and fails, however bright it is.
    return r > 150 && g > 130 && b > 80 && r - b > 30 && r >= g;
}

bool nearWhite(uint32_t argb)
{
    return ((argb >> 16) & 0xFF) > 200 && ((argb >> 8) & 0xFF) > 200 && (argb & 0xFF) > 200;
}

} // namespace

// The tour is held by reference, so it must outlive the watch.
MatchWatch::MatchWatch(ScreenTour& tour, const std::string& screen) : m_tour(tour), m_screen(screen)
{
}

// Sorts the sampled pixels into 32768 colour bins and divides the fullest bin by the number of
// samples. With no frame to read, or a rectangle that holds no sample, the share is 0.
double MatchWatch::oneColourShare(ScreenTour& tour, int x0, int y0, int x1, int y1)
{
    const sys::HeadlessPresenter* shown = tour.shown();
    if (!shown || shown->frame().empty())
        return 0.0;
    // The clamps below keep the scaled edges within the frame, so a rectangle reaching past the
    // screen reads no pixel outside it.
    const int width = static_cast<int>(shown->width()), height = static_cast<int>(shown->height());
    // The rectangle is in the 640 x 480 screen; the frame may be another size.
    const auto sx = [&](int x) { return std::clamp(x * width / 640, 0, width); };
    const auto sy = [&](int y) { return std::clamp(y * height / 480, 0, height); };
    // One bin for each 15-bit colour, which is why the key below can index it without a check.
    std::vector<uint32_t> counts(1u << 15, 0);
    uint32_t total = 0, most = 0;
    for (int y = sy(y0); y < sy(y1); y += 2)
        for (int x = sx(x0); x < sx(x1); x += 2)
        {
            const uint32_t c = shown->pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            // Keeps the top five bits of red, green and blue and drops alpha, so slight shading
            // still counts as one colour. For 0xFF102030 the parts are 2, 4 and 6, and the key is
            // 2 * 1024 + 4 * 32 + 6 = 2182.
            const uint32_t key =
                ((c >> 19) & 0x1F) << 10 | ((c >> 11) & 0x1F) << 5 | ((c >> 3) & 0x1F);
            most = std::max(most, ++counts[key]);
            ++total;
        }
    return total == 0 ? 0.0 : static_cast<double>(most) / total;
}

// Turns the current camera's viewports, given as fractions of the screen, into 640 x 480
// rectangles. A viewport at x 0.5 with width 0.5 becomes 320 to 640. The result is empty when
// there is no camera set or no current view.
std::vector<MatchWatch::View> MatchWatch::views(const ZezovGameState& match) const
{
    std::vector<View> result;
    const MatchCamera* view =
        match.cameras ? match.cameras->view(match.cameras->currentView) : nullptr;
    if (!view)
        return result;
    for (const RcViewport& viewport : view->viewports)
        result.push_back({static_cast<int>(viewport.position.x * 640.0f),
                          static_cast<int>(viewport.position.y * 480.0f),
                          static_cast<int>((viewport.position.x + viewport.size.x) * 640.0f),
                          static_cast<int>((viewport.position.y + viewport.size.y) * 480.0f)});
    return result;
}

void MatchWatch::frame()
{
    auto* match = dynamic_cast<ZezovGameState*>(ScreenTour::state("ZezovGameState"));
    const ZezovTopState* top = ZezovTopState::game();
    // Frames before the match runs or under the loading screen are not judged. Dropping the runs
    // keeps one-colour frames from before the gap from adding to those after it.
    if (!match || match->stage() != BcState::kRunning || (top && top->loadingScreen))
    {
        m_oneColourRun.clear();
        return;
    }
    auto* over = dynamic_cast<GameOverState*>(ScreenTour::state("GameOverState"));
    const bool paused = ScreenTour::state("GamePauseState") != nullptr;
    // The result table is left out from the moment its statistics start; the victory scene before
    // that is still judged.
    if (!paused && !(over && over->statsStarted))
        checkViews(*match);
    else
        m_oneColourRun.clear();

    if (auto* intro = dynamic_cast<GameIntroState*>(ScreenTour::state("GameIntroState"));
        intro && intro->stage != GameIntroState::kDone)
    {
        // Counts the frames in which the walk-ons were judged, the total that finish() reports the
        // seen frames against.
        ++m_walkOnFrames;
        for (int player = 0; player < 2; ++player)
            checkWalkOn(*match, player);
    }

    auto* play = dynamic_cast<GamePlayState*>(ScreenTour::state("GamePlayState"));
    // -1 stands for no play or a pause, so a pause breaks off the aim count and the aim must last
    // its full number of frames again.
    const int phase = play && !paused ? play->phase : -1;
    // Comparing with the phase of the frame before counts the entry into collecting, not each
    // frame spent in it.
    if (phase == GamePlayState::kCollect && m_lastPhase != GamePlayState::kCollect)
        ++m_collections;
    m_aimFrames = phase == GamePlayState::kAim ? m_aimFrames + 1 : 0;
    m_lastPhase = phase;
    // Equality, not "at least", lets an unbroken aim be judged once, on its 20th frame. A shorter
    // aim is not judged at all.
    if (m_aimFrames == kMarkerFrames)
    {
        checkTurnMarker(*match);
        // Any value but 1 selects player 0, which keeps the index within the two players.
        const ZezovPlayer* thrower = match->players[match->currentPlayer == 1 ? 1 : 0];
        // The board view is judged only when the thrower of the player whose turn it is is the
        // computer's own object, so a human's aim is passed over.
        if (top && top->computerThrower && thrower &&
            thrower->thrower == top->computerThrower.get())
            checkComputerBoardView(*match);
    }
}

// Samples the first view in two ways: the share of light-bed pixels, and the share of the most
// common colour. The two are reported separately, so one aim can add two findings.
void MatchWatch::checkComputerBoardView(const ZezovGameState& match)
{
    const std::vector<View> shown = views(match);
    const sys::HeadlessPresenter* frame = m_tour.shown();
    const ZezovTopState* top = ZezovTopState::game();
    if (!top || !top->computerThrower || shown.empty() || !frame || frame->frame().empty())
        return;
    const ComputerThrower& computer = *top->computerThrower;
    // A target number of 50 counts as a double whatever the multiplier says.
    const bool atDouble = computer.targetMultiplier == 2 || computer.targetNumber == 50;
    ++m_computerAims;
    m_computerDoubles += atDouble;
    // The label is "D20" for double 20 and "D50" for the 50; other multipliers get no prefix.
    const std::string aim = std::string(atDouble ? "D" : "") + std::to_string(computer.targetNumber);
    // The board view above the HUD's panels.
    const View board{shown[0].x0, shown[0].y0, shown[0].x1, std::min(shown[0].y1, 370)};
    const int width = static_cast<int>(frame->width()), height = static_cast<int>(frame->height());
    int light = 0, total = 0;
    for (int y = board.y0 * height / 480; y < board.y1 * height / 480; y += 2)
        for (int x = board.x0 * width / 640; x < board.x1 * width / 640; x += 2)
        {
            light += lightBed(frame->pixel(static_cast<uint32_t>(x), static_cast<uint32_t>(y)));
            ++total;
        }
    const double lightShare = total == 0 ? 0.0 : static_cast<double>(light) / total;
    const double oneColour = oneColourShare(m_tour, board.x0, board.y0, board.x1, board.y1);
    const std::string screen = m_tour.screenName(m_screen);
    if (lightShare < kLightBedShare)
        m_tour.findings().add(ScreenFindings::kComputerBoardView, screen,
                              "the computer aims at " + aim + ", the board's light beds take " +
                                  number(lightShare * 100.0) + "% of its view");
    if (oneColour >= kOneColourShare)
        m_tour.findings().add(ScreenFindings::kComputerBoardView, screen,
                              "the computer aims at " + aim + ", its view is " +
                                  number(oneColour * 100.0) + "% one colour");
}

// Keeps one run length for each part of the view, raised by a one-colour frame and set back to 0
// by any other.
void MatchWatch::checkViews(const ZezovGameState& match)
{
    const std::vector<View> shown = views(match);
    // Existing runs keep their counts when the number of parts changes; added parts start at 0.
    m_oneColourRun.resize(shown.size(), 0);
    const bool scorePanel = match.hud.scorePanelShowing();
    for (size_t i = 0; i < shown.size(); ++i)
    {
        View v = shown[i];
        // The score panel is no part of the view it covers.
        if (scorePanel)
            v.y1 = std::min(v.y1, kScorePanelTop);
        // Nothing of this part is left above the score panel, so there is no picture to judge.
        if (v.y1 <= v.y0)
            continue;
        const double share = oneColourShare(m_tour, v.x0, v.y0, v.x1, v.y1);
        m_oneColourRun[i] = share >= kOneColourShare ? m_oneColourRun[i] + 1 : 0;
        // Fires on the 16th one-colour frame in a row, the first beyond the 15 allowed. The run
        // then counts on past 16, so a long one is reported once.
        if (m_oneColourRun[i] == kOneColourFrames + 1)
        {
            const char* when = ScreenTour::state("GameIntroState")  ? "the walk-ons"
                               : ScreenTour::state("GameOverState") ? "the victory"
                                                                    : "the play";
            m_tour.findings().add(ScreenFindings::kOneColourView, m_tour.screenName(m_screen),
                                  std::string("during ") + when + ", view " +
                                      std::to_string(match.cameras->currentView) + " part " +
                                      std::to_string(i) + " (" + number(v.x0) + ", " +
                                      number(v.y0) + ")-(" + number(v.x1) + ", " + number(v.y1) +
                                      ") was " + number(share * 100.0) +
                                      "% one colour for a quarter of a second");
        }
    }
}

// Projects the eight corners of the player's box through each camera of the current view, takes
// the screen rectangle around them and asks whether its pixels are more than one flat colour.
void MatchWatch::checkWalkOn(const ZezovGameState& match, int walking)
{
    const ZezovPlayer* player = match.players[walking];
    const MatchCamera* view =
        match.cameras ? match.cameras->view(match.cameras->currentView) : nullptr;
    if (!player || !view)
        return;
    const BcVector3 at = player->position();
    for (size_t i = 0; i < view->cameras.size() && i < view->viewports.size(); ++i)
    {
        const GsCamera& camera = view->cameras[i];
        const RcViewport& viewport = view->viewports[i];
        // Points are row vectors here, so the world-to-camera step stands on the left and the
        // projection on the right.
        const BcMatrix4 toScreen = camera.transform().inverse().multiply(camera.projection());
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        bool inFront = true;
        for (int corner = 0; corner < 8; ++corner)
        {
            // The three bits of the corner number pick the side in x, y and z: corner 5 (binary
            // 101) is +x, feet, +z.
            const float p[3] = {at.x + ((corner & 1) ? kHalfWidth : -kHalfWidth),
                                at.y + ((corner & 2) ? kHeight : 0.0f),
                                at.z + ((corner & 4) ? kHalfWidth : -kHalfWidth)};
            const auto column = [&](float BcVector4::*c)
            {
                return p[0] * (toScreen[0].*c) + p[1] * (toScreen[1].*c) + p[2] * (toScreen[2].*c) +
                       (toScreen[3].*c);
            };
            const float w = column(&BcVector4::w);
            // A corner at or behind the camera has no usable place on screen after dividing by w,
            // so this camera is given up for the frame.
            if (w <= 0.0f)
            {
                inFront = false;
                break;
            }
            // Maps -1..1 to the viewport and then to pixels: with position 0.5, size 0.5 and x / w
            // = 0 this gives (0.5 + 0.25) * 640 = 480. In y the sign is turned, as screen y grows
            // downwards.
            const float x = (viewport.position.x +
                             (column(&BcVector4::x) / w + 1.0f) * 0.5f * viewport.size.x) *
                            640.0f;
            const float y = (viewport.position.y +
                             (1.0f - column(&BcVector4::y) / w) * 0.5f * viewport.size.y) *
                            480.0f;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        if (!inFront)
            continue;
        // Cuts the box to its viewport, so that pixels of the other half of a split view cannot
        // make the player count as seen.
        const int x0 = static_cast<int>(std::max(left, viewport.position.x * 640.0f));
        const int x1 =
            static_cast<int>(std::min(right, (viewport.position.x + viewport.size.x) * 640.0f));
        const int y0 = static_cast<int>(std::max(top, viewport.position.y * 480.0f));
        const int y1 =
            static_cast<int>(std::min(bottom, (viewport.position.y + viewport.size.y) * 480.0f));
        if (x1 <= x0 || y1 <= y0 || (x1 - x0) * (y1 - y0) < kSeenArea)
            continue;
        if (oneColourShare(m_tour, x0, y0, x1, y1) < kOneColourShare)
        {
            // Returning here counts a player at most once a frame, even when both halves of a
            // split view show them.
            ++m_seenFrames[walking];
            return;
        }
    }
}

// Finds the arrow and the square among the quads recorded by the tour, compares their middles with
// the row of the player to throw, then reads the frame's pixel at the square's centre. A recorded
// square can still be covered by something else, which only the pixel shows.
void MatchWatch::checkTurnMarker(const ZezovGameState& match)
{
    if (!match.hud.scorePanelShowing())
        return;
    ++m_markersChecked;
    m_tour.visit(m_screen + ", aiming");
    const int turn = match.currentPlayer == 1 ? 1 : 0;
    const GsScreenRecorder::Quad* arrow = nullptr;
    const GsScreenRecorder::Quad* square = nullptr;
    // The search runs to the end of the list, so the last matching quad is the one judged.
    for (const GsScreenRecorder::Quad& quad : m_tour.recorder().quads())
    {
        if (quad.kind == GsScreenRecorder::QuadKind::panel && quad.owner == "arrow")
            arrow = &quad;
        if (quad.kind == GsScreenRecorder::QuadKind::sprite &&
            quad.owner.find("HUD/White") != std::string::npos)
            square = &quad;
    }
    const std::string screen = m_tour.screenName(m_screen);
    const std::string thrower = "player " + std::to_string(turn + 1) + " throws";
    const auto onRow = [&](const GsScreenRecorder::Quad& quad)
    {
        const float middle = (quad.rect.top + quad.rect.bottom) * 0.5f;
        return middle >= kRowTop[turn] && middle < kRowBottom[turn];
    };
    if (!arrow)
        m_tour.findings().add(ScreenFindings::kTurnMarker, screen,
                              thrower + ", no turn arrow shown");
    else if (!onRow(*arrow))
        m_tour.findings().add(ScreenFindings::kTurnMarker, screen,
                              thrower + ", the arrow points at y " +
                                  number((arrow->rect.top + arrow->rect.bottom) * 0.5f));
    if (!square)
    {
        m_tour.findings().add(ScreenFindings::kTurnMarker, screen,
                              thrower + ", no turn square drawn");
        // The pixel test below needs the square's place, so it ends here without one.
        return;
    }
    if (!onRow(*square))
        m_tour.findings().add(ScreenFindings::kTurnMarker, screen,
                              thrower + ", the square stands at y " +
                                  number((square->rect.top + square->rect.bottom) * 0.5f));
    const sys::HeadlessPresenter* shown = m_tour.shown();
    if (shown && !shown->frame().empty())
    {
        const auto x = static_cast<uint32_t>((square->rect.left + square->rect.right) * 0.5f *
                                             static_cast<float>(shown->width()) / 640.0f);
        const auto y = static_cast<uint32_t>((square->rect.top + square->rect.bottom) * 0.5f *
                                             static_cast<float>(shown->height()) / 480.0f);
        // A centre outside the frame is not tested. The colour is printed in decimal without
        // alpha: pure red, 0xFF0000, reads 16711680.
        if (x < shown->width() && y < shown->height() && !nearWhite(shown->pixel(x, y)))
            m_tour.findings().add(ScreenFindings::kTurnMarker, screen,
                                  thrower + ", the turn square is hidden (the frame shows " +
                                      number(shown->pixel(x, y) & 0xFFFFFF) + " there)");
    }
}

void MatchWatch::finish()
{
    // Without walk-on frames both seen counts are 0, and the players would be reported for a scene
    // that was not watched.
    if (m_walkOnFrames == 0)
        return;
    for (int player = 0; player < 2; ++player)
        if (m_seenFrames[player] < kWalkOnSeenFrames)
            m_tour.findings().add(ScreenFindings::kPlayersVisible, m_tour.screenName(m_screen),
                                  "player " + std::to_string(player + 1) + " was seen in " +
                                      std::to_string(m_seenFrames[player]) + " of the " +
                                      std::to_string(m_walkOnFrames) + " walk-on frames");
}
