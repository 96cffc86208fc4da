#include "sys/audio/SdlAlsaErrorSilencer.h"

#include <dlfcn.h>

namespace sys
{
namespace
{

// ALSA's error handler: file, line, function, error number, printf format and its values.
using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(ErrorHandler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void setHandler(void* function, ErrorHandler handler)
{
    reinterpret_cast<SetHandler>(function)(handler);
}

} // namespace

SdlAlsaErrorSilencer::SdlAlsaErrorSilencer()
{
    // The library SDL loads by this name is the same instance in the process, so a handler
    // set here is the one SDL's calls meet.
    m_library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!m_library)
        return;
    m_setHandler = ::dlsym(m_library, "snd_lib_error_set_handler");
    if (m_setHandler)
        setHandler(m_setHandler, &ignoreAlsaError);
}

SdlAlsaErrorSilencer::~SdlAlsaErrorSilencer()
{
    // A null handler restores ALSA's default printer.
    if (m_setHandler)
        setHandler(m_setHandler, nullptr);
    if (m_library)
        ::dlclose(m_library);
}

} // namespace sys
