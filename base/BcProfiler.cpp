/*
 * Construction reads the shared timer once; other members keep their defaults.
 */
#include "base/BcProfiler.h"

#include "base/BcTimer.h"

BcProfiler::BcProfiler() : m_startTimeMs(BcTimer::instance()->milliseconds()) {}
