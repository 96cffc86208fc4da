/*
 * Asks whether to format the card, formats it and reports the outcome, one step per update. Steps
 * 0 to 3 are question, format, pause and hand-over to the prepare screen; kFailedStep shows the
 * failure until select. Updates spent waiting for the card do not advance the steps.
 */
#include "game/frontend/MemcardFormatScreen.h"

#include "game/frontend/MemcardFileLayer.h"
#include "platform/OsMemorycardPs2.h"

MemcardFormatScreen::MemcardFormatScreen(MemcardSettings& settings) : MemcardScreen(kId, settings)
{
}

void MemcardFormatScreen::reset()
{
    setupTexts();
    m_step = 0;
    showChoices();
}

void MemcardFormatScreen::setupTexts()
{
    setTexts(kNotReadyText, kPrepareQuestionText);
}

void MemcardFormatScreen::setupFormattingTexts()
{
    setTexts(kPreparingText, kPreparingWaitText);
}

void MemcardFormatScreen::setupFormattedTexts()
{
    setTexts(kReadyText, kContinueText);
}

void MemcardFormatScreen::setupFailedTexts()
{
    setTexts(kPrepareFailedText, kContinueText);
}

int32_t MemcardFormatScreen::update(const OsMemorycardInfo& status, int32_t busy)
{
    if (isWaiting(status, busy))
    {
        if (hasNoCard(status))
            m_step = kFailedStep;
        return id();
    }
    // A card lost before the answer goes to the general no-card screen, later to this screen's own
    // failure text. The failed step is let through so that select is still read without a card.
    if (hasNoCard(status) && m_step != kFailedStep)
    {
        if (m_step == 0)
            return kNoCardScreen;
        m_step = kFailedStep;
        return id();
    }
    switch (m_step)
    {
    case 0:
        return question();
    case 1:
        if (!m_settings.files->format())
        {
            m_step = kFailedStep;
            return id();
        }
        m_counter = kFormatFrames;
        m_step = 2;
        return id();
    case 2:
        // The counter falls from 50 to 0 over 50 updates; the ready text is set on the last, and
        // the next one leaves.
        if (m_counter > 0)
            --m_counter;
        if (m_counter == 0)
        {
            setupFormattedTexts();
            m_step = 3;
        }
        return id();
    case 3:
        return kPrepareScreen;
    default:
        setupFailedTexts();
        return selectPressed() ? kEnd : id();
    }
}

int32_t MemcardFormatScreen::question()
{
    choiceInput();
    if (cancelPressed())
        return kEnd;
    if (!selectPressed())
        return id();
    const int32_t chosen = m_settings.selection;
    m_settings.selection = MemcardSettings::kHidden;
    if (chosen == MemcardSettings::kRight)
    {
        // The format waits for step 1, so the preparing text can be drawn before the call.
        setupFormattingTexts();
        m_step = 1;
        return id();
    }
    return kSaveFailedScreen;
}
