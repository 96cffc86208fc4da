#include "sound/SndSoundQueue.h"

#include "base/BcFrameClock.h"
#include "sound/SndSFXManager.h"

// Hears the cue that plays: it moves the queue on when the cue ends, however it ends.
class SndSoundQueue::PlayingListener : public SndVoiceListener
{
public:
    explicit PlayingListener(SndSoundQueue& queue) : m_queue(queue) {}

    void started(int) override { m_queue.cueStarted(); }
    void update(int) override { m_queue.cueTicked(); }
    void stopped(int) override { m_queue.cueEnded(); }
    void finished(int) override { m_queue.cueEnded(); }
    void lastNotification(int) override { m_queue.cueEnded(); }

private:
    SndSoundQueue& m_queue;
};

// Counts the preparations of start(1, ...) down.
class SndSoundQueue::PreparingListener : public SndVoiceListener
{
public:
    explicit PreparingListener(SndSoundQueue& queue) : m_queue(queue) {}

    void started(int) override {}
    void update(int) override {}
    void stopped(int) override {}
    void finished(int) override {}
    void prepared(int) override { m_queue.cuePrepared(); }
    void lastNotification(int) override { m_queue.preparationsAbandoned(); }

    int32_t pending = 0;

private:
    SndSoundQueue& m_queue;
};

SndSoundQueue::SndSoundQueue()
    : m_playingListener(std::make_unique<PlayingListener>(*this)),
      m_preparingListener(std::make_unique<PreparingListener>(*this))
{
}

SndSoundQueue::~SndSoundQueue() = default;

int32_t SndSoundQueue::pendingPreparations() const
{
    return m_preparingListener->pending;
}

void SndSoundQueue::push(const BcString& bank, const BcString& sound, int prepareNow)
{
    m_cues.emplace_back(bank, sound);
    if (prepareNow == 1)
        SndSFXManager::instance()->prepareSound(bank, sound, nullptr);
}

void SndSoundQueue::start(int prepareAll, float delaySeconds)
{
    m_delay = delaySeconds;
    if (prepareAll != 1)
    {
        if (m_delay > 0.0f)
            m_armed = 1;
        else
            playNext();
        return;
    }
    if (m_cues.empty())
        return;
    // Preparations are reported while they are made; the queue starts after the loop,
    // whether or not every cue could be prepared.
    m_preparingListener->pending = static_cast<int32_t>(m_cues.size());
    m_preparingAll = true;
    for (const std::pair<BcString, BcString>& cue : m_cues)
        SndSFXManager::instance()->prepareSound(cue.first, cue.second, m_preparingListener.get());
    m_preparingAll = false;
    m_preparingListener->pending = 0;
    playNext();
}

void SndSoundQueue::update()
{
    if (!m_armed)
        return;
    // The countdown runs in unscaled time; while the game is paused (scale 0) the real
    // frame time counts.
    const BcFrameClock* clock = BcFrameClock::instance();
    const float scale = clock->timeScale();
    m_delay -= scale > 0.0f ? clock->deltaSeconds() / scale : clock->rawDeltaMs() / 1000.0f;
    if (m_delay < 0.0f)
    {
        m_armed = 0;
        playNext();
    }
}

void SndSoundQueue::playNext()
{
    for (;;)
    {
        if (m_cues.empty())
        {
            m_active = 0;
            return;
        }
        m_active = 1;
        if (m_busy)
            return;
        if (m_giveWayTo && m_giveWayTo->isSpeaking())
        {
            // The other voice has the floor: try again in the next update.
            m_armed = 1;
            m_delay = 0.0f;
            return;
        }
        m_busy = 1;
        const std::pair<BcString, BcString> cue = m_cues.front();
        m_cues.pop_front();
        m_cueStarted = false;
        m_starting = true;
        SndSFXManager::instance()->playSound(cue.first, cue.second, m_playingListener.get());
        m_starting = false;
        if (m_cueStarted)
            return;
        // Nothing of the cue started, so nothing will report its end: go on to the next.
        m_busy = 0;
    }
}

void SndSoundQueue::clear()
{
    m_cues.clear();
    m_active = 0;
}

void SndSoundQueue::cueStarted()
{
    m_cueStarted = true;
}

void SndSoundQueue::cueTicked()
{
    m_busy = 1;
}

void SndSoundQueue::cueEnded()
{
    if (m_starting)
        return;
    m_busy = 0;
    playNext();
}

void SndSoundQueue::cuePrepared()
{
    PreparingListener& listener = *m_preparingListener;
    if (listener.pending <= 0)
        return;
    if (--listener.pending == 0 && !m_preparingAll)
        playNext();
}

void SndSoundQueue::preparationsAbandoned()
{
    m_preparingListener->pending = 0;
    clear();
}
