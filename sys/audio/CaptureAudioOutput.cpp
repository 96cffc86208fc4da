#include "sys/audio/CaptureAudioOutput.h"

#include "sys/audio/AudioMixer.h"
#include "sys/audio/AudioTypes.h"
#include "sys/os/SysLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sys
{
namespace
{

void putWord(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

CaptureAudioOutput::CaptureAudioOutput(uint32_t rate, bool followClock, std::string wavPath)
    : m_rate(rate), m_followClock(followClock), m_wavPath(std::move(wavPath)), m_pacer(rate)
{
}

int CaptureAudioOutput::start(AudioMixer* mixer)
{
    m_mixer = mixer;
    m_pacer.start();
    return kAudioOk;
}

void CaptureAudioOutput::stop()
{
    m_mixer = nullptr;
    errno = 0;
    // Said whatever the log's setting: the capture is what such a run was made for.
    if (!m_wavPath.empty() && !writeWav(m_wavPath))
        noticeLine("The captured sound could not be written to \"%s\": %s.", m_wavPath.c_str(),
                   errno ? std::strerror(errno) : "too long for a WAV file");
}

std::string CaptureAudioOutput::description() const
{
    if (m_wavPath.empty())
        return "capture (the mix is kept in memory)";
    return "capture (the mix is written to \"" + m_wavPath + "\" at the end)";
}

void CaptureAudioOutput::catchUp()
{
    if (m_followClock)
        advance(m_pacer.takeDue());
}

void CaptureAudioOutput::advance(uint32_t frames)
{
    if (!m_mixer || frames == 0)
        return;
    const size_t at = m_samples.size();
    m_samples.resize(at + size_t{frames} * 2);
    m_mixer->render(m_samples.data() + at, frames);
}

bool CaptureAudioOutput::writeWav(const std::string& path) const
{
    const uint64_t dataBytes = m_samples.size() * sizeof(int16_t);
    if (dataBytes > 0xFFFFFFFFu - 36)
        return false;
    std::string header = "RIFF";
    putWord(header, static_cast<uint32_t>(36 + dataBytes), 4);
    header += "WAVEfmt ";
    putWord(header, 16, 4);
    putWord(header, kAudioFormatPcm, 2);
    putWord(header, kAudioOutputChannels, 2);
    putWord(header, m_rate, 4);
    putWord(header, m_rate * 4, 4);
    putWord(header, 4, 2);
    putWord(header, 16, 2);
    header += "data";
    putWord(header, static_cast<uint32_t>(dataBytes), 4);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Samples are stored little-endian, as the machine holds them here.
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    ok = ok && (dataBytes == 0 ||
                std::fwrite(m_samples.data(), 1, dataBytes, file) == dataBytes);
    return std::fclose(file) == 0 && ok;
}

} // namespace sys
