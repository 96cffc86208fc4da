#include "sys/audio/CaptureAudioOutput.h"

#include "sys/audio/AudioMixer.h"
#include "sys/audio/AudioTypes.h"
#include "sys/os/SysLog.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys
{
namespace
{

void putWord(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Whether the file can be written where it is asked for, without touching it: an existing
// file must be writable, a new one needs a folder it can be made in. 0, or the reason as an
// errno value.
int writeProblem(const std::string& path)
{
    struct stat info;
    if (::stat(path.c_str(), &info) == 0)
    {
        if (S_ISDIR(info.st_mode))
            return EISDIR;
        return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
    }
    if (errno != ENOENT)
        return errno;
    const size_t slash = path.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    if (::stat(folder.c_str(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ENOTDIR;
    return ::access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

} // namespace

CaptureAudioOutput::CaptureAudioOutput(uint32_t rate, bool followClock, std::string wavPath)
    : m_rate(rate), m_followClock(followClock), m_wavPath(std::move(wavPath)), m_pacer(rate)
{
}

int CaptureAudioOutput::start(AudioMixer* mixer)
{
    // A file that cannot be written is said now, not after a long run made for it; the run
    // goes on mixing as it would, and the end does not say it again.
    if (!m_wavPath.empty())
        if (const int problem = writeProblem(m_wavPath))
        {
            noticeLine("The sound capture cannot be written to \"%s\": %s; the run goes on, "
                       "and nothing is written.",
                       m_wavPath.c_str(), std::strerror(problem));
            m_wavPath.clear();
        }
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
