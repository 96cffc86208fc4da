#pragma once

#include "base/BcObject.h"
#include "base/BcString.h"
#include "scene/GsFontPrintState.h"
#include "scene/GsSprite.h"

#include <array>
#include <cstdint>
#include <memory>

class GsBitmap;
class GsFlashMovie;
class GsFont;
class PlayerProfile;

// The match's overlay: the score panel (names, sets, legs, remaining scores and the turn
// marker), the checkout panel with a suggested finish for each player, and a statistics slide
// that shows either the high-visit counts or the averages of both players. The panels are
// flash movies; the texts are printed over them every frame with the menu font. The match
// owns the HUD; the play state sets its values and decides when panels show. Main thread only.
class ZezovHud : public BcObject
{
    BC_DECLARE_CLASS(ZezovHud, BcObject)

public:
    // The highest remaining score that has a suggested finish.
    static constexpr int32_t kHighestCheckout = 170;
    // What `statisticsShown` holds.
    static constexpr int32_t kNoStatistics = 0;
    static constexpr int32_t kCountsSlide = 1;
    static constexpr int32_t kAveragesSlide = 2;
    static constexpr int32_t kCheckoutShowing = 3;

    static constexpr const char* kFontPath = "scripts/fonts/ariel_12_bold_pc.font";
    // The smaller font a text that does not fit its place on a row is printed in.
    static constexpr const char* kSmallFontPath = "scripts/fonts/ariel_10_bold.font";
    static constexpr const char* kWhiteBitmap = "Shaders/HUD/White.shader";

    // Both scores 0, every sets and legs text "0", player 0's turn, nothing loaded.
    ZezovHud();
    ~ZezovHud() override;

    // Loads the font, asks for the white bitmap (filled by the next resource pass) and makes
    // the movies; the score panel and the sets column follow the current round's sets to win
    // (one set: "setlegs_red_2" without the sets column; more: "setlegs_red_3" with it).
    virtual void load();
    // Prints the texts of the panels that show and the turn marker; every frame, after the
    // movies have been drawn.
    virtual void update();

    void setName(int32_t player, const BcString& name);
    void setScore(int32_t player, int32_t score);
    void setSets(int32_t player, int32_t value);
    void setLegs(int32_t player, int32_t value);
    // Moves the arrow to the player's row; the turn it already has replays nothing.
    void setTurn(int32_t player);
    // The profiles whose statistics the slides show; not owned, may be null.
    void setProfiles(const PlayerProfile* first, const PlayerProfile* second);

    // Starts or stops the score panel and the checkout panel (the latter only starts while a
    // suggestion is available); off also stops the statistics slides.
    void showPanels(int32_t on);
    // On: one of the two slides at random, unless a slide or the checkout panel shows.
    void showStatistics(int32_t on);
    // Stops every panel at once; the score and checkout panels that were showing come back
    // from their start labels the next time they are shown.
    void hideAll();
    // Builds both players' suggestions from their scores and shows the checkout panel when
    // one of them has a suggestion, else hides it.
    void checkoutText();

    // The three dart scores of the suggested finish from `score`: a treble (or 0), a single
    // or treble (or 0) and the finishing double (50 for the bull). All zero outside 2..170
    // and for the scores that have no finish in three darts.
    static std::array<int32_t, 3> checkoutDarts(int32_t score);
    // The printed suggestion for `score` ("T20 T20 BULL"; an empty part keeps its space, as
    // in "  D20"), or empty when there is none.
    static BcString checkoutTextFor(int32_t score);

    // The pen's advance over `text` in `font` (one line).
    static float textWidth(const GsFont& font, const char* text);
    // The longest start of `text` that, followed by a full stop, is at most `width` wide in
    // `font`; the text itself when it fits whole.
    static BcString shortenedToWidth(const GsFont& font, const char* text, float width);

    // What the panels show, for the play state and the tests.
    int32_t turn() const { return m_turn; }
    int32_t checkoutAvailable() const { return m_checkoutAvailable; }
    int32_t setsShown() const { return m_setsShown; }
    int32_t statisticsShown() const { return m_statisticsShown; }
    const BcString& checkoutTextOf(int32_t player) const { return m_checkoutTexts[index(player)]; }
    const BcString& scoreTextOf(int32_t player) const { return m_scoreTexts[index(player)]; }
    const BcString& nameOf(int32_t player) const { return m_names[index(player)]; }
    bool scorePanelShowing() const;
    bool checkoutPanelShowing() const;
    bool statisticsPanelShowing() const;
    GsFlashMovie* scorePanel() const { return m_scorePanel.get(); }
    GsFlashMovie* checkoutPanel() const { return m_checkoutPanel.get(); }
    GsFlashMovie* statisticsPanel() const { return m_statisticsPanel.get(); }
    GsFlashMovie* arrow() const { return m_arrow.get(); }

private:
    static int32_t index(int32_t player) { return player == 1 ? 1 : 0; }

    void startScorePanel();
    void startCheckoutPanel();
    void startStatisticsSlide(int32_t slide);
    void stopPanel(GsFlashMovie* movie);
    void stopCheckoutPanel();
    void stopStatistics();
    void playArrow();

    void printScorePanel();
    void printStatistics();
    void drawTurnMarker();
    void printText(float x, float y, int32_t flags, const char* text);
    // Prints `text` left-aligned at (x, y) so that it ends by `end`: in the menu font when it
    // fits, else in the small font, else shortened in the small font.
    void printFitted(float x, float y, float end, const char* text);

    GsFont* m_font = nullptr;
    GsFont* m_smallFont = nullptr;
    GsFontPrintState m_printState;
    int32_t m_checkoutAvailable = 0;
    int32_t m_checkoutWasHidden = 0;
    int32_t m_scoreWasHidden = 0;
    std::unique_ptr<GsFlashMovie> m_scorePanel;
    std::unique_ptr<GsFlashMovie> m_checkoutPanel;
    std::unique_ptr<GsFlashMovie> m_statisticsPanel;
    std::unique_ptr<GsFlashMovie> m_arrow;
    GsBitmap* m_whiteBitmap = nullptr;
    GsSprite m_turnMarker;
    int32_t m_turn = 0;
    BcString m_names[2];
    BcString m_scoreTexts[2];
    int32_t m_scores[2] = {0, 0};
    BcString m_setsTexts[2];
    BcString m_legsTexts[2];
    BcString m_checkoutTexts[2];
    int32_t m_setsShown = 0;
    int32_t m_statisticsShown = kNoStatistics;
    const PlayerProfile* m_profiles[2] = {nullptr, nullptr};
};
