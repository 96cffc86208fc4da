#pragma once

namespace sys
{

// While it lives, the ALSA library that SDL's audio loads prints none of its own error
// lines. Opening SDL audio on a machine without a sound card makes ALSA write a dozen lines
// ("cannot find card '0'", "Unknown PCM default") to standard error before SDL reports the
// failure; the caller reports that failure in one line of its own instead. Without the
// library (SDL built without ALSA, or no ALSA on the machine) it does nothing.
class SdlAlsaErrorSilencer
{
public:
    SdlAlsaErrorSilencer();
    // Puts ALSA's own error printer back.
    ~SdlAlsaErrorSilencer();
    SdlAlsaErrorSilencer(const SdlAlsaErrorSilencer&) = delete;
    SdlAlsaErrorSilencer& operator=(const SdlAlsaErrorSilencer&) = delete;

    // True when the library was found and its error printer replaced.
    bool active() const { return m_setHandler != nullptr; }

private:
    void* m_library = nullptr;
    void* m_setHandler = nullptr; // the library's snd_lib_error_set_handler
};

} // namespace sys
